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
#include <vector>

using namespace race;

namespace {

// A width taken as Max - Min would not fit in 64 bits, so rectangles with these edges pass only if
// the board clips before it does any size arithmetic.
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
using reference::Red;
using reference::White;

TEST(Board, HasNoBitmapBeforeTheFirstDrawing)
{
    // The board is const, so these queries cannot create the bitmap. The default size of 240 x 240
    // is known even while there are no pixels.
    const Board board;
    EXPECT_FALSE(board.hasBitmap());
    EXPECT_TRUE(board.pixels().empty());
    EXPECT_EQ(board.width(), 240);
    EXPECT_EQ(board.height(), 240);
}

TEST(Board, EnsureBitmapMakesAWhiteOneAndThenKeepsIt)
{
    Board board(7, 5);
    board.ensureBitmap();
    EXPECT_TRUE(samePicture(board, std::vector<Color>(7 * 5, White)));
    // Right and bottom are exclusive, so this paints the single pixel (1, 1). It is the witness:
    // if the second ensureBitmap made a fresh white bitmap, the pixel would be white again.
    board.fill({1, 1, 2, 2}, Red);
    board.ensureBitmap();
    EXPECT_EQ(board.pixel(1, 1), Red);
}

struct FillCase {
    const char* name;
    // Left, top, right, bottom, with the last two exclusive: {1, 2, 4, 4} gives columns 1..3 and
    // rows 2..3 in the inclusive fields below.
    Rect rect;
    int x0, x1, y0, y1; // the red pixels on a 7 x 5 board, inclusive; x0 > x1 for none
};

class BoardFill : public testing::TestWithParam<FillCase> {};

TEST_P(BoardFill, PaintsTheRectangleWithinTheBitmap)
{
    const FillCase& c = GetParam();
    Board board(7, 5);
    // There is no ensureBitmap before this, so the fill itself has to create the white bitmap,
    // even when the rectangle turns out empty and paints nothing.
    board.fill(c.rect, Red);
    // Pixels are stored row by row, so (x, y) is at y * 7 + x, and (6, 4) is the last one, at 34.
    // For a case with x0 = 1 and x1 = 0 the inner loop never runs and the picture stays white.
    std::vector<Color> expected(7 * 5, White);
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            expected[static_cast<std::size_t>(y * 7 + x)] = Red;
    EXPECT_TRUE(samePicture(board, expected));
}

// Reversed edges paint nothing; they are not swapped. A right edge of 0 or a left edge of 7 only
// touches the board and leaves no column. For clipped_left_and_top, {-5, -1, 2, 1} shrinks to {0,
// 0, 2, 1}: columns 0..1 of row 0.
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
    // Covers columns 2..6 of row 1 only, so (1, 1) and (3, 0) keep the red of the first fill while
    // (2, 1) loses it.
    board.fill({2, 1, 7, 2}, White);
    EXPECT_EQ(board.pixel(1, 1), Red);
    EXPECT_EQ(board.pixel(2, 1), White);
    EXPECT_EQ(board.pixel(3, 0), Red);
    EXPECT_EQ(board.pixel(5, 1), White);
}

TEST(Board, FarAwayRectanglesCostNoPixelLoop)
{
    Board board;
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < 100000; ++i) {
        // The bottom is 0 or less, so the rectangle lies wholly above the board; the next one
        // starts at column 240 or beyond. Both are empty once clipped.
        board.fill({Min, Min + i, Max, -i}, Red);
        board.fill({240 + i, Min, Max, Max}, Red);
    }
    // A loop over the unclipped coordinates would run for about 2^64 columns, so the limit of one
    // second for 200000 fills can be generous and still catch it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(samePicture(board, std::vector<Color>(240 * 240, White)));
}

} // namespace
