// The board: created white by the first drawing, rectangles clipped to the
// bitmap at any coordinate.
#include "Board.h"
#include "CaseName.h"
#include "ReferencePicture.h"
#include "SamePicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

using namespace race;

namespace {

// The ends of the 64-bit range that rectangle edges may take. Max - Min does not fit in
// std::int64_t, so a fill that computed a width before clipping would overflow on the "extremes"
// row.
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
using reference::Red;
using reference::White;

TEST(Board, HasNoBitmapBeforeTheFirstDrawing)
{
    const Board board;
    EXPECT_FALSE(board.hasBitmap());
    EXPECT_TRUE(board.pixels().empty());
    // The size is known from construction, while the pixels are still an empty vector.
    EXPECT_EQ(board.width(), 240);
    EXPECT_EQ(board.height(), 240);
}

TEST(Board, EnsureBitmapMakesAWhiteOneAndThenKeepsIt)
{
    Board board(7, 5);
    board.ensureBitmap();
    EXPECT_TRUE(samePicture(board, std::vector<Color>(7 * 5, White)));
    // This red pixel is the marker: if the second ensureBitmap made a fresh white bitmap, the
    // pixel would be lost.
    board.fill({1, 1, 2, 2}, Red);
    board.ensureBitmap();
    EXPECT_EQ(board.pixel(1, 1), Red);
}

struct FillCase {
    const char* name;
    // Left, top, right, bottom, with right and bottom left out: {1, 2, 4, 4} covers columns 1 .. 3
    // and rows 2 .. 3.
    Rect rect;
    int x0, x1, y0, y1; // the red pixels on a 7 x 5 board, inclusive; x0 > x1 for none
};

class BoardFill : public testing::TestWithParam<FillCase> {};

TEST_P(BoardFill, PaintsTheRectangleWithinTheBitmap)
{
    const FillCase& c = GetParam();
    Board board(7, 5);
    // No ensureBitmap comes first, so fill itself has to create the white bitmap, even for a
    // rectangle that covers no pixel.
    board.fill(c.rect, Red);
    std::vector<Color> expected(7 * 5, White);
    // Pixels lie row by row, so (6, 4) is index 4 * 7 + 6 = 34, the last of 35. With x0 = 1 and x1
    // = 0 the inner loop never runs and the expected picture stays white.
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            expected[static_cast<std::size_t>(y * 7 + x)] = Red;
    EXPECT_TRUE(samePicture(board, expected));
}

// The four cases beside the board end or begin exactly on its edge, such as right = 0 or left = 7,
// so an edge taken as inclusive would paint a line and fail.
INSTANTIATE_TEST_SUITE_P(Table, BoardFill,
                         testing::Values(FillCase{"inside", {1, 2, 4, 4}, 1, 3, 2, 3},
                                         FillCase{"one_pixel", {6, 4, 7, 5}, 6, 6, 4, 4},
                                         FillCase{"whole_board", {0, 0, 7, 5}, 0, 6, 0, 4},
                                         FillCase{"no_columns", {3, 0, 3, 5}, 1, 0, 0, 4},
                                         FillCase{"right_before_left", {4, 0, 2, 5}, 1, 0, 0, 4},
                                         FillCase{"no_rows", {0, 2, 7, 2}, 1, 0, 0, 4},
                                         FillCase{"bottom_above_top", {0, 3, 7, 1}, 1, 0, 0, 4},
                                         FillCase{"clipped_all_round", {-2, -3, 10, 12}, 0, 6, 0, 4},
                                         FillCase{"clipped_left_and_top", {-5, -1, 2, 1}, 0, 1, 0, 0},
                                         FillCase{"clipped_right_and_bottom", {5, 3, 9, 8}, 5, 6, 3, 4},
                                         FillCase{"left_of_board", {-9, 0, 0, 5}, 1, 0, 0, 4},
                                         FillCase{"right_of_board", {7, 0, 9, 5}, 1, 0, 0, 4},
                                         FillCase{"above_board", {0, -4, 7, 0}, 1, 0, 0, 4},
                                         FillCase{"below_board", {0, 5, 7, 9}, 1, 0, 0, 4},
                                         FillCase{"extremes", {Min, Min, Max, Max}, 0, 6, 0, 4},
                                         FillCase{"extremes_reversed", {Max, Max, Min, Min}, 1, 0, 0, 4}),
                         CaseName());

TEST(Board, LaterFillsCoverEarlierOnes)
{
    Board board(7, 5);
    board.fill({0, 0, 4, 5}, Red);
    // Covers columns 2 .. 6 of row 1 only, so (1, 1) to its left and (3, 0) above it stay red.
    board.fill({2, 1, 7, 2}, White);
    EXPECT_EQ(board.pixel(1, 1), Red);
    EXPECT_EQ(board.pixel(2, 1), White);
    EXPECT_EQ(board.pixel(3, 0), Red);
    EXPECT_EQ(board.pixel(5, 1), White);
}

// A rectangle off the board costs about what a one-pixel one does, not a
// loop over its pixels: timed against one-pixel fills on the same machine,
// so that a slow or emulated one is held to the same ratio.
TEST(Board, FarAwayRectanglesCostNoPixelLoop)
{
    constexpr std::int64_t Fills = 100000;
    const auto timed = [](Board& board, auto rectangles) {
        // Creating the bitmap before the clock starts keeps its cost out of both timings.
        board.ensureBitmap();
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t i = 0; i < Fills; ++i) {
            const auto [first, second] = rectangles(i);
            board.fill(first, Red);
            board.fill(second, Red);
        }
        return std::chrono::steady_clock::now() - start;
    };
    Board onePixel;
    const auto onePixelTime = timed(onePixel, [](std::int64_t i) {
        // Walks the board pixel by pixel: i = 241 gives (1, 1). The second % 240 brings y back to
        // 0 after 57 600 steps, so each rectangle stays on the board.
        const std::int64_t x = i % 240, y = i / 240 % 240;
        return std::pair{Rect{x, y, x + 1, y + 1}, Rect{y, x, y + 1, x + 1}};
    });
    Board board;
    const auto farAwayTime = timed(board, [](std::int64_t i) {
        // The first rectangle ends at row -i, at or above the top edge, and the second begins at
        // column 240 + i, past the last column 239, so neither touches a pixel.
        return std::pair{Rect{Min, Min + i, Max, -i}, Rect{240 + i, Min, Max, Max}};
    });
    // The fixed 100 ms absorbs scheduling noise when the one-pixel time is very short.
    EXPECT_LT(farAwayTime, 10 * onePixelTime + std::chrono::milliseconds(100));
    EXPECT_TRUE(samePicture(board, std::vector<Color>(240 * 240, White)));
}

} // namespace
