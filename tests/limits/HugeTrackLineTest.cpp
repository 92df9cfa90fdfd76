// A track line of 256 MiB is read whole and reported as a bad field whose
// text is cut to 200 characters, with the peak memory below three times the
// line. This program holds this one test, so that the peak is its own.
#include "Board.h"
#include "CommandError.h"
#include "LineBuffer.h"
#include "MapLoader.h"
#include "MoveList.h"
#include "ProcessMeter.h"
#include "RaceState.h"
#include "ScratchDir.h"
#include "TrackReplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
constexpr std::uint64_t LineBytes = 256 * MiB;

// Below three times the line, in every build: the line is read into room
// made for it once, so not even AddressSanitizer's quarantine of freed
// blocks holds copies of it.
constexpr std::uint64_t MaxPeakGrowth = 3 * LineBytes;

class ListedMoves : public race::MoveList {
public:
    void append(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

TEST(HugeTrackLineTest, IsReportedCutShortWithBoundedMemory)
{
    ScratchDir dir;
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    race::LineBuffer lineBuffer;
    ListedMoves moves;
    // Three rows, start at (0, 1).
    race::loadMap(*state, board, lineBuffer, dir.write("map.txt", "...\nS..\n...\n"));

    // A first move (1, 0) to (1, 1), then one line of 256 MiB of "7": a
    // first field far beyond the 32-bit range.
    const std::string track = dir.writeRepeated("track.txt", "1, 0\n", '7', LineBytes);

    ASSERT_TRUE(ProcessMeter::resetPeak()) << "the kernel does not let the peak be reset";
    const auto peakBefore = ProcessMeter::peakResidentKiB();
    ASSERT_TRUE(peakBefore);
    const auto started = std::chrono::steady_clock::now();
    std::string message;
    try {
        race::replayTrack(*state, board, lineBuffer, moves, track);
    } catch (const race::CommandError& error) {
        message = error.what();
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto peakAfter = ProcessMeter::peakResidentKiB();
    ASSERT_TRUE(peakAfter);

    EXPECT_EQ(message, "'" + std::string(200, '7') + "…' is not a valid integer value");
    EXPECT_EQ(moves.lines, std::vector<std::string>{"1 , 2"});
    const std::uint64_t growthBytes = (*peakAfter - *peakBefore) * 1024;
    RecordProperty("peak_growth_MiB", static_cast<int>(growthBytes / MiB));
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("peak memory growth %llu MiB (limit %llu MiB) for a %llu MiB line, %.2f s\n",
                static_cast<unsigned long long>(growthBytes / MiB),
                static_cast<unsigned long long>(MaxPeakGrowth / MiB),
                static_cast<unsigned long long>(LineBytes / MiB), seconds);
    EXPECT_LT(growthBytes, MaxPeakGrowth);
    // A guard against work beyond linear in the line, generous enough for a
    // debug build under AddressSanitizer on a busy machine.
    EXPECT_LT(seconds, 30.0);
}

} // namespace
