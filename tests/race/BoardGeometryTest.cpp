// The board geometry: map strips and car squares against the formulas worked
// out here in 64-bit arithmetic, each painted as 1-pixel lines without their
// end point.
#include "BoardGeometry.h"
#include "Board.h"
#include "CaseName.h"
#include "CommandMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace race {

void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "[" << r.left << ", " << r.right << ") x [" << r.top << ", " << r.bottom << ")";
}

} // namespace race

using namespace race;

namespace {

// The 32-bit two's complement value of v, worked out without Int32.h.
std::int64_t wrap(std::int64_t v)
{
    v &= 0xFFFFFFFF;
    return v >= 0x80000000 ? v - 0x100000000 : v;
}

// Division truncating toward zero, for b != 0 and no INT32_MIN / -1.
std::int64_t quotient(std::int64_t a, std::int64_t b)
{
    return a / b;
}

// What lines from column `from` to column `to` (left out) cover on rows top
// .. top + lastRowOffset: drawn backward when to < from, they cover to + 1 .. from.
Rect linesOf(std::int64_t from, std::int64_t to, std::int64_t top, std::int64_t lastRowOffset)
{
    if (to < from)
        return {to + 1, top, from + 1, top + lastRowOffset + 1};
    return {from, top, to, top + lastRowOffset + 1};
}

// ---- map strips and car squares -------------------------------------------

struct StripCase {
    const char* name;
    std::int32_t w, h, rows, row, length, cell;
};

class MapStrip : public testing::TestWithParam<StripCase> {};

TEST_P(MapStrip, FollowsTheRule)
{
    const StripCase& c = GetParam();
    const std::int64_t left = quotient(wrap(std::int64_t{c.cell} * c.w), c.length);
    const std::int64_t right = wrap(left + quotient(c.w, c.length) + 1);
    const std::int64_t top = quotient(wrap(wrap(std::int64_t{c.rows} - c.row - 1) * c.h), c.rows);
    EXPECT_EQ(mapStrip(mapRow(c.w, c.h, c.rows, c.row, c.length), c.cell),
              linesOf(left, right, top, quotient(255, c.rows)));
}

INSTANTIATE_TEST_SUITE_P(Table, MapStrip,
                         testing::Values(StripCase{"one_cell_map", 240, 240, 1, 0, 1, 0},
                                         StripCase{"top_row_of_full_map", 240, 240, 256, 255, 256, 255},
                                         StripCase{"bottom_row_of_full_map", 240, 240, 256, 0, 256, 17},
                                         StripCase{"two_rows", 240, 240, 2, 1, 3, 2},
                                         StripCase{"overlapping_cells", 240, 240, 1, 0, 7, 3},
                                         StripCase{"small_board", 7, 5, 3, 1, 9, 8},
                                         StripCase{"wide_board", 70000, 240, 4, 2, 256, 200},
                                         StripCase{"widest_board_wraps", INT32_MAX, 240, 1, 0, 256, 255},
                                         StripCase{"tall_board_wraps", 240, INT32_MAX, 256, 0, 16, 3}),
                         CaseName());

TEST(MapStrip, WorkedExample)
{
    // R = 24, L = 30, cell (2, 0) on the 240 x 240 board: columns 16 .. 24,
    // rows 230 .. 240.
    EXPECT_EQ(mapStrip(mapRow(240, 240, 24, 0, 30), 2), (Rect{16, 230, 25, 241}));
}

TEST(MapStrip, HeightComesFrom255NotFromTheBoard)
{
    // R = 2: 255 div 2 + 1 = 128 rows, on a board 240 rows tall and on one 10 rows tall.
    EXPECT_EQ(mapStrip(mapRow(240, 240, 2, 1, 1), 0), (Rect{0, 0, 241, 128}));
    EXPECT_EQ(mapStrip(mapRow(240, 10, 2, 1, 1), 0), (Rect{0, 0, 241, 128}));
    EXPECT_EQ(mapStrip(mapRow(240, 240, 256, 255, 1), 0), (Rect{0, 0, 241, 1}));
}

TEST(MapStrip, RowsCountFromTheBottom)
{
    // R = 4 on 240 rows: row 0 at 180, row 3 at 0.
    EXPECT_EQ(mapStrip(mapRow(240, 240, 4, 0, 1), 0).top, 180);
    EXPECT_EQ(mapStrip(mapRow(240, 240, 4, 3, 1), 0).top, 0);
}

struct SquareCase {
    const char* name;
    std::int32_t w, h, x, y, rows, cols;
};

class CarSquare : public testing::TestWithParam<SquareCase> {};

TEST_P(CarSquare, FollowsTheRule)
{
    const SquareCase& c = GetParam();
    const std::int64_t left = quotient(wrap(std::int64_t{c.x} * c.w), c.cols);
    const std::int64_t right = wrap(left + quotient(c.w, c.cols) + 1);
    const std::int64_t top = quotient(wrap(wrap(std::int64_t{c.y} - 1) * c.h), c.rows);
    EXPECT_EQ(carSquare(c.w, c.h, c.x, c.y, c.rows, c.cols),
              linesOf(left, right, top, quotient(c.w, c.rows)));
}

INSTANTIATE_TEST_SUITE_P(Table, CarSquare,
                         testing::Values(SquareCase{"start_cell", 240, 240, 0, 0, 10, 10},
                                         SquareCase{"last_row_of_map", 240, 240, 3, 9, 10, 10},
                                         SquareCase{"off_board_right", 240, 240, 300, 2, 24, 30},
                                         SquareCase{"negative_position", 240, 240, -7, -3, 24, 30},
                                         SquareCase{"x_wraps", 240, 240, INT32_MAX, 1, 24, 30},
                                         SquareCase{"y_wraps", 240, 240, 1, INT32_MIN, 24, 30},
                                         SquareCase{"right_wraps", 1, 240, INT32_MAX, 1, 1, 1},
                                         SquareCase{"small_board", 7, 5, 2, 2, 3, 4}),
                         CaseName());

TEST(CarSquare, WorkedExample)
{
    // R = 24, C = 30, position (5, 3): columns 40 .. 48, rows 20 .. 30.
    EXPECT_EQ(carSquare(240, 240, 5, 3, 24, 30), (Rect{40, 20, 49, 31}));
}

TEST(CarSquare, ARightEdgeWrappedBelowTheLeftCoversTheColumnsBackward)
{
    // C = 1, x = 8947848: left = 2147483520, right = left + 241 wraps to
    // -2147483535, so the lines run backward over the whole board.
    EXPECT_EQ(carSquare(240, 240, 8947848, 1, 1, 1), (Rect{-2147483534, 0, 2147483521, 241}));
}

TEST(CarSquare, RowsCountFromTheTopAndHeightComesFromTheWidth)
{
    // R = 4 on a board 240 wide and 120 tall: row 1 at the top, row 4 at 90;
    // 240 div 4 + 1 = 61 rows, where a map strip would have 64.
    EXPECT_EQ(carSquare(240, 120, 0, 1, 4, 1).top, 0);
    EXPECT_EQ(carSquare(240, 120, 0, 4, 4, 1).top, 90);
    EXPECT_EQ(carSquare(240, 120, 0, 1, 4, 1).bottom, 61);
}

TEST(BoardGeometry, NoRowsOrNoCellsIsADivisionByZero)
{
    EXPECT_EQ(commandMessage([] { mapRow(240, 240, 0, 0, 5); }), "Division by zero");
    EXPECT_EQ(commandMessage([] { mapRow(240, 240, 5, 0, 0); }), "Division by zero");
    EXPECT_EQ(commandMessage([] { carSquare(240, 240, 1, 1, 0, 5); }), "Division by zero");
    EXPECT_EQ(commandMessage([] { carSquare(240, 240, 1, 1, 5, 0); }), "Division by zero");
}

} // namespace
