// Counting the car squares a board shows.
#include "ShownSquares.h"
#include "Board.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <vector>

using namespace race;

namespace {

struct SquaresCase {
    const char* name;
    // A square {0, 0, 9, 11} covers columns 0..8 and rows 0..10. Coordinates can lie beyond the
    // 32-bit range.
    std::vector<Rect> squares; // left, top, right, bottom (exclusive)
    int shown;
};

class Shown : public testing::TestWithParam<SquaresCase> {};

TEST_P(Shown, CountsEachDistinctSquareOnTheBoard)
{
    // Pixels 0..239 each way; a square counts only if some part of it falls there.
    const Board board(240, 240);
    ShownSquares shown(board);
    for (const Rect& square : GetParam().squares)
        shown.add(square);
    EXPECT_EQ(shown.count(), GetParam().shown);
    // The same object must be back at zero after clear(), whatever it had counted.
    shown.clear();
    EXPECT_EQ(shown.count(), 0);
}

// With exclusive ends, bottom 0 touches no pixel row while bottom 1 shows row 0. The far-off left
// edge is -2^32, which cut to 32 bits would become 0 and put the square on the board. The clipped
// pair both leave column 0, rows 0..10, hence one.
INSTANTIATE_TEST_SUITE_P(Table, Shown,
                         testing::Values(SquaresCase{"none", {}, 0}, SquaresCase{"one", {{0, 0, 9, 11}}, 1},
                                         SquaresCase{"overlapping_two", {{0, 0, 9, 11}, {8, 0, 17, 11}}, 2},
                                         SquaresCase{
                                             "same_place_twice", {{8, 10, 17, 21}, {8, 10, 17, 21}}, 1},
                                         SquaresCase{"right_of_the_board", {{240, 0, 249, 11}}, 0},
                                         SquaresCase{"above_the_board", {{0, -11, 9, 0}}, 0},
                                         SquaresCase{"one_pixel_row_on_it", {{0, -10, 9, 1}}, 1},
                                         SquaresCase{"one_pixel_column_on_it", {{239, 0, 248, 11}}, 1},
                                         SquaresCase{"far_off", {{-4294967296LL, 5, -4294967287LL, 16}}, 0},
                                         // Clipped to the same pixels, two squares look as one.
                                         SquaresCase{"clipped_alike", {{-20, 0, 1, 11}, {-30, 0, 1, 11}}, 1},
                                         SquaresCase{"empty", {{5, 5, 5, 16}}, 0}),
                         CaseName());

} // namespace
