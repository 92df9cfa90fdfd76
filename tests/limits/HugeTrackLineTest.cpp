// Track files of any size are replayed in bounded memory: whatever the file,
// the peak resident size during a replay stays within 16 MiB of the program
// at rest, and afterwards within 256 pages (1 MiB of 4 KiB pages) of it. A
// line whose outcome is decided early is read no further; a valid line is
// read to its end. This program holds only these tests, so that the peaks
// are their own.
#include "Board.h"
#include "CaseName.h"
#include "CommandMessage.h"
#include "MapLoader.h"
#include "ProcessMeter.h"
#include "RaceState.h"
#include "ScratchDir.h"
#include "ThreadClock.h"
#include "TrackReplay.h"
#include "VectorMoveList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
constexpr std::uint64_t GiB = 1024 * MiB;

constexpr std::uint64_t MaxPeakGrowthKiB = 16 * MiB / KiB;
// Resident memory moves in pages of the running system (4 KiB on amd64,
// 64 KiB on Debian's ppc64el kernels): a replay may leave a few pages of
// allocator state behind, never the file's bytes (256 MiB and more here).
constexpr std::uint64_t MaxRestGrowthPages = 256;
// A decided line is given up after its first read or so. Bytes, not time,
// so that a slow or busy machine passes.
constexpr std::uint64_t MaxBytesReadWhenDecided = 1 * MiB;
// A guard against work beyond linear in the file, in processor seconds,
// generous enough for a debug build under AddressSanitizer or qemu-user.
constexpr double MaxSeconds = 30.0;

using Run = ScratchDir::Run;

Run text(std::string s)
{
    return Run{std::move(s)};
}

Run repeated(char byte, std::uint64_t count)
{
    return Run{"", byte, count};
}

const std::string Ellipsis = "\xe2\x80\xa6";

std::string invalid(const std::string& text)
{
    return "'" + text + "' is not a valid integer value";
}

struct HugeTrack {
    const char* name;
    std::vector<Run> (*runs)();
    std::vector<std::string> listed;
    std::string message; // "" when the replay succeeds
    bool decidedEarly;
};

void PrintTo(const HugeTrack& track, std::ostream* os)
{
    *os << track.name;
}

// 99 lines of 8 MiB, each the move (1, 0): position k is (k (k + 1) / 2, 1).
std::vector<Run> ninetyNineLines()
{
    std::vector<Run> runs;
    for (int k = 0; k < 99; ++k) {
        runs.push_back(text("1,"));
        runs.push_back(repeated('\0', 8 * MiB - 5));
        runs.push_back(text(" 0\n"));
    }
    return runs;
}

std::vector<std::string> triangularMoves()
{
    std::vector<std::string> lines;
    for (int k = 1; k <= 99; ++k)
        lines.push_back(std::to_string(k * (k + 1) / 2) + " , 2");
    return lines;
}

// One line of each kind the table holds, small: a move with dropped bytes
// across a read, a field of leading zeros, a field decided at its first byte.
std::vector<Run> warmUpRuns()
{
    return {text("1,"),  repeated('\0', 100 * KiB), text(" 0\n1, "), repeated('0', 300),
            text("1\n"), repeated('\0', 300)};
}

class HugeTrackTest : public testing::TestWithParam<HugeTrack> {};

TEST_P(HugeTrackTest, IsReplayedInBoundedMemory)
{
    const HugeTrack& c = GetParam();
    ScratchDir dir;
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    VectorMoveList moves;
    // Three rows, start at (0, 1).
    const std::string map = dir.write("map.txt", "...\nS..\n...\n");
    const std::string track = dir.writeRuns("track.txt", c.runs());
    if (track.empty())
        GTEST_SKIP() << "the file system refused to make the file";
    const std::uint64_t size = std::filesystem::file_size(track);
    // The process's first replay pays once for what any first use costs
    // (code paged in, an emulator's translations, the allocator's arenas):
    // seen as 2.4 MiB held under qemu-user. A small replay of each kind of
    // line beforehand keeps that out of what this file's replay holds.
    race::loadMap(*state, board, map);
    VectorMoveList warmUpMoves;
    commandMessage(
        [&] { race::replayTrack(*state, board, warmUpMoves, dir.writeRuns("warm-up.txt", warmUpRuns())); });
    race::loadMap(*state, board, map);
    const std::uint64_t maxRestGrowthKiB =
        MaxRestGrowthPages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) / KiB;

    ASSERT_TRUE(ProcessMeter::resetPeak()) << "the kernel does not let the peak be reset";
    const auto restBefore = ProcessMeter::residentKiB();
    const auto readBefore = ProcessMeter::bytesRead();
    ASSERT_TRUE(restBefore && readBefore);
    const auto started = threadCpuTime();
    const std::string message = commandMessage([&] { race::replayTrack(*state, board, moves, track); });
    const auto seconds = (threadCpuTime() - started).count();
    const auto peak = ProcessMeter::peakResidentKiB();
    const auto readAfter = ProcessMeter::bytesRead();
    const auto restAfter = ProcessMeter::residentKiB();
    ASSERT_TRUE(peak && readAfter && restAfter);

    EXPECT_EQ(message, c.message.empty() ? "(no error)" : c.message);
    EXPECT_EQ(moves.lines, c.listed);
    const std::uint64_t peakGrowthKiB = *peak > *restBefore ? *peak - *restBefore : 0;
    const std::uint64_t read = *readAfter - *readBefore;
    RecordProperty("file_MiB", static_cast<int>(size / MiB));
    RecordProperty("peak_growth_KiB", static_cast<int>(peakGrowthKiB));
    RecordProperty("read_KiB", static_cast<int>(read / KiB));
    RecordProperty("seconds", std::to_string(seconds));
    std::printf(
        "%s: %llu MiB file, peak %llu KiB above rest (limit %llu KiB), rest %lld KiB after (limit %llu "
        "KiB), %llu KiB read, %.3f s\n",
        c.name, static_cast<unsigned long long>(size / MiB), static_cast<unsigned long long>(peakGrowthKiB),
        static_cast<unsigned long long>(MaxPeakGrowthKiB),
        static_cast<long long>(*restAfter) - static_cast<long long>(*restBefore),
        static_cast<unsigned long long>(maxRestGrowthKiB), static_cast<unsigned long long>(read / KiB),
        seconds);
    EXPECT_LE(peakGrowthKiB, MaxPeakGrowthKiB);
    EXPECT_LE(*restAfter, *restBefore + maxRestGrowthKiB) << "memory held after the replay";
    if (c.decidedEarly) {
        EXPECT_LE(read, MaxBytesReadWhenDecided);
    } else {
        EXPECT_GE(read, size) << "a valid line is read to its end";
        EXPECT_LT(seconds, MaxSeconds);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HugeTrackTest,
    testing::Values(
        // 1 GiB of NUL bytes: one line whose first field is lost at its first byte.
        HugeTrack{"nul_bytes_1GiB",
                  [] { return std::vector<Run>{repeated('\0', GiB)}; },
                  {},
                  invalid(std::string(200, '\0') + Ellipsis),
                  true},
        // The same at 4 GiB, past what a 32-bit off_t holds: the same answer.
        HugeTrack{"nul_bytes_4GiB",
                  [] { return std::vector<Run>{repeated('\0', 4 * GiB)}; },
                  {},
                  invalid(std::string(200, '\0') + Ellipsis),
                  true},
        // A first move, then a first field of 256 MiB of "7", far beyond the 32-bit range.
        HugeTrack{"first_field_256MiB",
                  [] {
                      return std::vector<Run>{text("1, 0\n"), repeated('7', 256 * MiB)};
                  },
                  {"1 , 2"},
                  invalid(std::string(200, '7') + Ellipsis),
                  true},
        // A valid first field, then a second field of 256 MiB of NUL bytes.
        HugeTrack{"bad_second_field_256MiB",
                  [] {
                      return std::vector<Run>{text("1, "), repeated('\0', 256 * MiB), text("\n")};
                  },
                  {},
                  invalid(std::string(200, '\0') + Ellipsis),
                  true},
        // The move (1, 0) with 256 MiB of bytes dropped after its ",".
        HugeTrack{"valid_line_256MiB",
                  [] {
                      return std::vector<Run>{text("1,"), repeated('\0', 256 * MiB), text(" 0\n")};
                  },
                  {"1 , 2"},
                  "",
                  false},
        // The move (1, 1) whose second field is 256 MiB of leading zeros and a 1.
        HugeTrack{"second_field_256MiB",
                  [] {
                      return std::vector<Run>{text("1, "), repeated('0', 256 * MiB), text("1\n")};
                  },
                  {"1 , 1"},
                  "",
                  false},
        HugeTrack{"lines_99_of_8MiB", ninetyNineLines, triangularMoves(), "", false}),
    CaseName());

} // namespace
