// Map files beyond 256 lines, 256 cells a line or 256 KiB of text are
// refused with the map-size message during the count pass, after reading
// no more than that budget: with little memory and few bytes read, whatever
// the size of the file.
#include "Board.h"
#include "CaseName.h"
#include "Color.h"
#include "CommandMessage.h"
#include "MapLoader.h"
#include "ProcessMeter.h"
#include "RaceState.h"
#include "ReferencePicture.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
constexpr std::uint64_t GiB = 1024 * MiB;
// The file is read in 64 KiB blocks: a refusal may read one block past the
// budget at most. Bytes, not time, so that a slow or busy machine passes.
constexpr std::uint64_t MaxBytesReadForRefusal = 256 * KiB + 64 * KiB;
constexpr std::uint64_t MaxPeakGrowthKiB = 4 * 1024;

// Makes the file in dir and returns its path; "" when the file system
// cannot hold it.
using MakeFile = std::function<std::string(const ScratchDir& dir)>;

struct OversizedMap {
    const char* name;
    MakeFile make;
};

void PrintTo(const OversizedMap& map, std::ostream* os)
{
    *os << map.name;
}

class OversizedMapTest : public testing::TestWithParam<OversizedMap> {};

TEST_P(OversizedMapTest, IsRefusedAtOnceAfterReadingOnlyTheBudget)
{
    ScratchDir dir;
    const std::string path = GetParam().make(dir);
    if (path.empty())
        GTEST_SKIP() << "the file system refused to make the file";

    auto state = std::make_unique<race::RaceState>();
    state->Rows = 7;
    state->Cols = 3;
    state->StartX = 2;
    state->StartY = 1;
    state->Map[4][5] = 1;
    race::Board board;

    const bool peakReset = ProcessMeter::resetPeak();
    const auto peakBefore = ProcessMeter::peakResidentKiB();
    const auto readBefore = ProcessMeter::bytesRead();
    const std::string message = commandMessage([&] { race::loadMap(*state, board, path); });
    const auto readAfter = ProcessMeter::bytesRead();
    const auto peakAfter = ProcessMeter::peakResidentKiB();

    EXPECT_EQ(message, race::MapTooLargeMessage);
    if (readBefore && readAfter) {
        EXPECT_LE(*readAfter - *readBefore, MaxBytesReadForRefusal);
    } else {
        ADD_FAILURE() << "/proc/self/io gives no rchar";
    }
    if (peakReset && peakBefore && peakAfter) {
        EXPECT_LE(*peakAfter - *peakBefore, MaxPeakGrowthKiB);
    }

    // The refusal comes before the race state changes; the board is white.
    EXPECT_EQ(state->Rows, 7);
    EXPECT_EQ(state->Cols, 3);
    EXPECT_EQ(state->StartX, 2);
    EXPECT_EQ(state->StartY, 1);
    EXPECT_EQ(state->Map[4][5], 1);
    EXPECT_EQ(state->Map[0][0], 0);
    EXPECT_TRUE(std::all_of(board.pixels().begin(), board.pixels().end(),
                            [](race::Color c) { return c == reference::White; }));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, OversizedMapTest,
    testing::Values(
        // 4 GiB of NUL bytes without a line end: one endless line, past
        // what a 32-bit off_t holds.
        OversizedMap{"sparse_4GiB", [](const ScratchDir& dir) { return dir.sparse("sparse.txt", 4 * GiB); }},
        OversizedMap{
            "endless_line_64MiB",
            [](const ScratchDir& dir) { return dir.writeRepeated("endless.txt", "", 'X', 64 * MiB); }},
        // A million lines "X": too many rows.
        OversizedMap{"million_rows",
                     [](const ScratchDir& dir) {
                         std::string rows;
                         for (int i = 0; i < 1'000'000; ++i)
                             rows += "X\n";
                         return dir.write("rows.txt", rows);
                     }},
        // One cell after 8 MiB of dropped CRs: short lines, too many bytes.
        OversizedMap{"cr_padding_8MiB",
                     [](const ScratchDir& dir) { return dir.writeRepeated("crs.txt", "S", '\r', 8 * MiB); }}),
    CaseName());

// Files at the edges of the limits: those that fit are loaded whole.
struct BoundaryMap {
    const char* name;
    std::string bytes;
    bool fits;
    std::int32_t rows; // Rows and Cols after a load that fits
    std::int32_t cols;
};

std::string repeated(std::size_t count, const std::string& piece)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

void PrintTo(const BoundaryMap& map, std::ostream* os)
{
    *os << map.name;
}

class MapSizeBoundaryTest : public testing::TestWithParam<BoundaryMap> {};

TEST_P(MapSizeBoundaryTest, FitsExactlyUpToTheLimits)
{
    const BoundaryMap& map = GetParam();
    ScratchDir dir;
    const std::string path = dir.write("map.txt", map.bytes);
    auto state = std::make_unique<race::RaceState>();
    state->Rows = 9;
    race::Board board;

    if (map.fits) {
        ASSERT_NO_THROW(race::loadMap(*state, board, path));
        EXPECT_EQ(state->Rows, map.rows);
        EXPECT_EQ(state->Cols, map.cols);
    } else {
        EXPECT_EQ(commandMessage([&] { race::loadMap(*state, board, path); }), race::MapTooLargeMessage);
        EXPECT_EQ(state->Rows, 9);
    }
}

const std::string FullRow = repeated(255, ".") + "X";

INSTANTIATE_TEST_SUITE_P(
    Limits, MapSizeBoundaryTest,
    testing::Values(
        // 256 lines of 256 cells with CR LF ends: 66 048 bytes.
        BoundaryMap{"rows_256_cols_256_crlf", repeated(256, FullRow + "\r\n"), true, 256, 256},
        BoundaryMap{"rows_257", repeated(257, "X\n"), false, 0, 0},
        // The 257th line is empty: a line end at the very end starts none.
        BoundaryMap{"rows_256_then_line_end", repeated(256, "X\n"), true, 256, 1},
        BoundaryMap{"rows_256_then_lone_cr", repeated(256, "X\n") + "\r", false, 0, 0},
        BoundaryMap{"last_line_257_cells", repeated(255, "X\n") + repeated(257, "."), false, 0, 0},
        BoundaryMap{"last_line_256_cells_no_end", repeated(255, "X\n") + repeated(256, "."), true, 256, 256},
        // The cells of a line are counted after its CRs are dropped.
        BoundaryMap{"cells_256_between_crs", repeated(256, ".\r") + "\n", true, 1, 256},
        // Text of exactly 256 KiB: "S", 262 142 CRs, LF.
        BoundaryMap{"text_256KiB", "S" + std::string(262142, '\r') + "\n", true, 1, 1},
        BoundaryMap{"text_256KiB_plus_1", "S" + std::string(262143, '\r') + "\n", false, 0, 0},
        BoundaryMap{"text_256KiB_no_line_end", "S" + std::string(262143, '\r'), true, 1, 1},
        // A Ctrl-Z ends the text: what follows it is never read.
        BoundaryMap{"text_256KiB_then_ctrl_z",
                    "S" + std::string(262143, '\r') + "\x1a" + repeated(1000, "X\n"), true, 1, 1},
        BoundaryMap{"rows_256_then_ctrl_z", repeated(256, "X\n") + "\x1a" + repeated(1000, "X\n"), true, 256,
                    1}),
    CaseName());

} // namespace
