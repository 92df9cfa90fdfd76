// The board geometry: map strips and car squares against the formulas worked
// out here in 64-bit arithmetic, and the row-at-once painting against the
// line-by-line painting it stands for.
#include "BoardGeometry.h"
#include "Board.h"
#include "CaseName.h"
#include "CommandMessage.h"
#include "SamePicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace race;

namespace {

const Color Grey = rgb(128, 128, 128); // scratch left in a pixel line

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

// A board whose pixels each differ from their neighbours, so that a pixel painted
// or left alone by mistake shows.
Board patterned(int width, int height)
{
    Board board(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            board.setPenColor(rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7));
            board.moveTo(x, y);
            board.lineTo(x + 1, y);
        }
    return board;
}

// ---- map strips and car squares -------------------------------------------

struct StripCase {
    const char* name;
    std::int32_t w, h, rows, row, length;
};

class MapStrip : public testing::TestWithParam<StripCase> {};

TEST_P(MapStrip, FollowsTheRule)
{
    const StripCase& c = GetParam();
    const MapRowStrips strips = mapRowStrips(c.w, c.h, c.rows, c.row, c.length);
    EXPECT_EQ(strips.width, wrap(quotient(c.w, c.length) + 1));
    EXPECT_EQ(strips.top, quotient(wrap(wrap(std::int64_t{c.rows} - c.row - 1) * c.h), c.rows));
    EXPECT_EQ(strips.lastRowOffset, quotient(255, c.rows));
}

INSTANTIATE_TEST_SUITE_P(Table, MapStrip,
                         testing::Values(StripCase{"one_cell_map", 240, 240, 1, 0, 1},
                                         StripCase{"top_row_of_full_map", 240, 240, 256, 255, 256},
                                         StripCase{"bottom_row_of_full_map", 240, 240, 256, 0, 256},
                                         StripCase{"two_rows", 240, 240, 2, 1, 3},
                                         StripCase{"small_board", 7, 5, 3, 1, 9},
                                         StripCase{"wide_board", 70000, 240, 4, 2, 256},
                                         StripCase{"widest_board_wraps", INT32_MAX, 240, 1, 0, 256},
                                         StripCase{"tall_board_wraps", 240, INT32_MAX, 256, 0, 16}),
                         CaseName());

TEST(MapStrip, WorkedExample)
{
    // R = 24, L = 30, row 0 on the 240 x 240 board.
    const MapRowStrips strips = mapRowStrips(240, 240, 24, 0, 30);
    EXPECT_EQ(strips.width, 9);
    EXPECT_EQ(strips.top, 230);
    EXPECT_EQ(strips.lastRowOffset, 10);
}

TEST(MapStrip, HeightComesFrom255NotFromTheBoard)
{
    // R = 2: 255 div 2 = 127, on a board 240 rows tall and on one 10 rows tall.
    EXPECT_EQ(mapRowStrips(240, 240, 2, 0, 1).lastRowOffset, 127);
    EXPECT_EQ(mapRowStrips(240, 10, 2, 0, 1).lastRowOffset, 127);
    EXPECT_EQ(mapRowStrips(240, 240, 256, 0, 1).lastRowOffset, 0);
}

TEST(MapStrip, RowsCountFromTheBottom)
{
    // R = 4 on 240 rows: row 0 at 180, row 3 at 0.
    EXPECT_EQ(mapRowStrips(240, 240, 4, 0, 1).top, 180);
    EXPECT_EQ(mapRowStrips(240, 240, 4, 3, 1).top, 0);
}

struct SquareCase {
    const char* name;
    std::int32_t w, h, x, y, rows, cols;
};

class CarSquare : public testing::TestWithParam<SquareCase> {};

TEST_P(CarSquare, FollowsTheRule)
{
    const SquareCase& c = GetParam();
    const Span span = carSquare(c.w, c.h, c.x, c.y, c.rows, c.cols);
    const std::int64_t left = quotient(wrap(std::int64_t{c.x} * c.w), c.cols);
    EXPECT_EQ(span.left, left);
    EXPECT_EQ(span.right, wrap(left + quotient(c.w, c.cols) + 1));
    EXPECT_EQ(span.top, quotient(wrap(wrap(std::int64_t{c.y} - 1) * c.h), c.rows));
    EXPECT_EQ(span.lastRowOffset, quotient(c.w, c.rows));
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
    const Span span = carSquare(240, 240, 5, 3, 24, 30);
    EXPECT_EQ(span.left, 40);
    EXPECT_EQ(span.right, 49);
    EXPECT_EQ(span.top, 20);
    EXPECT_EQ(span.lastRowOffset, 10);
}

TEST(CarSquare, RowsCountFromTheTopAndHeightComesFromTheWidth)
{
    // R = 4 on a board 240 wide and 120 tall: row 1 at the top, row 4 at 90;
    // 240 div 4 + 1 = 61 rows, where a map strip would have 64.
    EXPECT_EQ(carSquare(240, 120, 0, 1, 4, 1).top, 0);
    EXPECT_EQ(carSquare(240, 120, 0, 4, 4, 1).top, 90);
    EXPECT_EQ(carSquare(240, 120, 0, 1, 4, 1).lastRowOffset, 60);
}

TEST(BoardGeometry, NoRowsOrNoCellsIsADivisionByZero)
{
    EXPECT_EQ(commandMessage([] { mapRowStrips(240, 240, 0, 0, 5); }), "Division by zero");
    EXPECT_EQ(commandMessage([] { mapRowStrips(240, 240, 5, 0, 0); }), "Division by zero");
    EXPECT_EQ(commandMessage([] { carSquare(240, 240, 1, 1, 0, 5); }), "Division by zero");
    EXPECT_EQ(commandMessage([] { carSquare(240, 240, 1, 1, 5, 0); }), "Division by zero");
}

// ---- painting rows at once against line by line -------------------------

struct RowsCase {
    const char* name;
    std::int32_t left, top, lastRowOffset, count;
};

class DrawRows : public testing::TestWithParam<RowsCase> {};

TEST_P(DrawRows, PaintsLikeOnePixelLines)
{
    const RowsCase& c = GetParam();
    std::vector<Color> colours;
    for (std::int32_t k = 0; k < c.count; ++k)
        colours.push_back(rgb(200, static_cast<std::uint8_t>(k), 9));
    Board actual = patterned(7, 5);
    Board expected = patterned(7, 5);
    actual.drawRows(c.left, c.top, c.lastRowOffset, colours.data(), c.count);
    for (std::int32_t j = 0; j <= c.lastRowOffset; ++j)
        for (std::int32_t k = 0; k < c.count; ++k) {
            const auto x = std::int64_t{c.left} + k;
            const auto y = std::int64_t{c.top} + j;
            if (x < 0 || x >= 7 || y < 0 || y >= 5)
                continue; // beyond any 32-bit wrap as well: no line could reach the board
            expected.setPenColor(colours[static_cast<std::size_t>(k)]);
            expected.moveTo(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            expected.lineTo(static_cast<std::int32_t>(x + 1), static_cast<std::int32_t>(y));
        }
    EXPECT_TRUE(samePicture(actual, expected.pixels()));
}

INSTANTIATE_TEST_SUITE_P(Table, DrawRows,
                         testing::Values(RowsCase{"inside", 1, 1, 2, 4}, RowsCase{"one_pixel", 6, 4, 0, 1},
                                         RowsCase{"no_rows", 0, 0, -1, 7}, RowsCase{"no_colours", 0, 0, 4, 0},
                                         RowsCase{"clipped_all_round", -2, -3, 10, 12},
                                         RowsCase{"right_of_board", 7, 0, 4, 3},
                                         RowsCase{"rows_wrap", 0, INT32_MAX - 1, 3, 7},
                                         RowsCase{"from_lowest_row", 0, INT32_MIN, 5, 7}),
                         CaseName());

struct MapRowCase {
    const char* name;
    int w, h;
    std::int32_t rows, row, length;
};

class PaintMapRow : public testing::TestWithParam<MapRowCase> {};

// Every byte has a colour of its own, and the row's cells run through the
// bytes, so that a pixel shows which cell painted it last.
TEST_P(PaintMapRow, PaintsLikeTheStripsLineByLineCellByCell)
{
    const MapRowCase& c = GetParam();
    std::vector<Color> colourOf;
    for (int b = 0; b < 256; ++b)
        colourOf.push_back(rgb(static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(255 - b), 200));
    std::vector<unsigned char> cells;
    for (std::int32_t i = 0; i < c.length; ++i)
        cells.push_back(static_cast<unsigned char>(i * 37 + 11));
    const MapRowStrips strips = mapRowStrips(c.w, c.h, c.rows, c.row, c.length);
    Board actual = patterned(c.w, c.h);
    Board expected = patterned(c.w, c.h);
    MapRowScratch scratch; // left from an earlier row of another length
    scratch.length = c.length + 1;
    scratch.boardWidth = c.w;
    scratch.cellAt.assign(3, 0);
    scratch.line.assign(3, Grey);
    paintMapRow(actual, strips, cells.data(), colourOf.data(), scratch);
    for (std::int32_t i = 0; i < c.length; ++i) {
        // The strip of cell i from (i * W) div L, one column wider than W div L.
        const auto left = static_cast<std::int32_t>(std::int64_t{i} * c.w / c.length);
        const std::int32_t right = left + c.w / c.length + 1;
        expected.setPenColor(colourOf[cells[static_cast<std::size_t>(i)]]);
        for (std::int32_t j = 0; j <= strips.lastRowOffset; ++j) {
            expected.moveTo(left, strips.top + j);
            expected.lineTo(right, strips.top + j);
        }
    }
    EXPECT_TRUE(samePicture(actual, expected.pixels()));
}

INSTANTIATE_TEST_SUITE_P(Table, PaintMapRow,
                         testing::Values(MapRowCase{"one_cell_one_row", 240, 240, 1, 0, 1},
                                         MapRowCase{"one_row_of_256", 240, 240, 1, 0, 256},
                                         MapRowCase{"full_map_top_row", 240, 240, 256, 255, 256},
                                         MapRowCase{"full_map_bottom_row", 240, 240, 256, 0, 256},
                                         MapRowCase{"worked_example_row", 240, 240, 24, 0, 30},
                                         MapRowCase{"cells_wider_than_spacing", 240, 240, 7, 3, 7},
                                         MapRowCase{"more_cells_than_columns", 7, 5, 3, 1, 30},
                                         MapRowCase{"fewer_cells_than_columns", 7, 5, 3, 2, 3},
                                         MapRowCase{"one_column_board", 1, 5, 2, 0, 4},
                                         MapRowCase{"row_above_the_map", 7, 5, 3, 5, 4},
                                         MapRowCase{"row_below_the_map", 7, 5, 3, -2, 4}),
                         CaseName());

} // namespace
