// The pen-and-line board: created white by the first drawing, horizontal
// lines without their end point, clipping at any coordinate.
#include "Board.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

using namespace race;

namespace {

// The columns of row y that hold colour c, as "first..last" runs.
std::string runs(const Board& board, int y, Color c)
{
    std::string out;
    for (int x = 0; x < board.width(); ++x) {
        if (board.pixel(x, y) != c || (x > 0 && board.pixel(x - 1, y) == c))
            continue;
        int last = x;
        while (last + 1 < board.width() && board.pixel(last + 1, y) == c)
            ++last;
        out += (out.empty() ? "" : " ") + std::to_string(x) + ".." + std::to_string(last);
    }
    return out;
}

int count(const Board& board, Color c)
{
    int n = 0;
    for (Color p : board.pixels())
        n += p == c;
    return n;
}

TEST(Board, HasNoBitmapBeforeTheFirstDrawing)
{
    const Board board;
    EXPECT_FALSE(board.hasBitmap());
    EXPECT_TRUE(board.pixels().empty());
    EXPECT_EQ(board.width(), 240);
    EXPECT_EQ(board.height(), 240);
}

TEST(Board, FirstPenColourCreatesAWhiteBitmap)
{
    Board board;
    board.setPenColor(clRed);
    ASSERT_TRUE(board.hasBitmap());
    EXPECT_EQ(board.pixels().size(), 240u * 240u);
    EXPECT_EQ(count(board, clWhite), 240 * 240);
}

TEST(Board, LaterPenColoursKeepThePicture)
{
    Board board;
    board.setPenColor(clRed);
    board.moveTo(0, 0);
    board.lineTo(5, 0);
    board.setPenColor(clBlack);
    EXPECT_EQ(runs(board, 0, clRed), "0..4");
}

struct LineCase {
    const char* name;
    std::int32_t x1;
    std::int32_t x2;
    std::int32_t y;
    std::string red; // runs of row y, or "" when nothing is drawn
};

class BoardLine : public testing::TestWithParam<LineCase> {};

TEST_P(BoardLine, ColoursTheRowWithoutTheEndPoint)
{
    const LineCase& c = GetParam();
    Board board;
    board.setPenColor(clRed);
    board.moveTo(c.x1, c.y);
    board.lineTo(c.x2, c.y);
    if (c.y >= 0 && c.y < 240) {
        EXPECT_EQ(runs(board, c.y, clRed), c.red);
    }
    const int drawn = count(board, clRed);
    int expected = 0;
    if (!c.red.empty()) {
        const int first = std::stoi(c.red);
        const int last = std::stoi(c.red.substr(c.red.find("..") + 2));
        expected = last - first + 1;
    }
    EXPECT_EQ(drawn, expected) << "nothing outside row " << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoardLine,
    testing::Values(
        LineCase{"left_to_right", 10, 20, 5, "10..19"}, LineCase{"right_to_left", 20, 10, 5, "11..20"},
        LineCase{"one_pixel", 7, 8, 0, "7..7"}, LineCase{"zero_length", 7, 7, 3, ""},
        LineCase{"whole_row", 0, 240, 239, "0..239"}, LineCase{"clipped_left", -5, 3, 100, "0..2"},
        LineCase{"clipped_right", 235, 300, 100, "235..239"},
        LineCase{"both_sides", -1000, 1000, 1, "0..239"},
        LineCase{"reverse_clipped_right", 300, 235, 2, "236..239"},
        LineCase{"reverse_clipped_left", 3, -5, 2, "0..3"}, LineCase{"left_of_board", -50, -1, 4, ""},
        LineCase{"ends_at_left_edge", -50, 0, 4, ""}, LineCase{"right_of_board", 240, 400, 4, ""},
        LineCase{"reverse_ends_at_right", 400, 239, 4, ""}, LineCase{"above", 0, 240, -1, ""},
        LineCase{"below", 0, 240, 240, ""}, LineCase{"extreme_x", INT32_MIN, INT32_MAX, 9, "0..239"},
        LineCase{"extreme_x_reversed", INT32_MAX, INT32_MIN, 9, "0..239"},
        LineCase{"extreme_row_min", INT32_MIN, INT32_MAX, INT32_MIN, ""},
        LineCase{"extreme_row_max", INT32_MIN, INT32_MAX, INT32_MAX, ""},
        LineCase{"extreme_right", INT32_MAX - 1, INT32_MAX, 0, ""},
        LineCase{"extreme_left", INT32_MIN, INT32_MIN + 1, 0, ""}),
    CaseName());

TEST(Board, LineToMakesTheEndPointCurrent)
{
    Board board;
    board.setPenColor(clRed);
    board.moveTo(0, 1);
    board.lineTo(10, 1);
    board.setPenColor(clBlack);
    board.lineTo(20, 1);
    EXPECT_EQ(runs(board, 1, clRed), "0..9");
    EXPECT_EQ(runs(board, 1, clBlack), "10..19");
}

TEST(Board, ExtremeLinesCostNoPixelLoop)
{
    Board board;
    board.setPenColor(clRed);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; ++i) {
        board.moveTo(INT32_MIN, INT32_MIN + i);
        board.lineTo(INT32_MAX, INT32_MIN + i);
        board.moveTo(INT32_MAX, i - 1000);
        board.lineTo(INT32_MIN, i - 1000);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_EQ(count(board, clRed), 240 * 240);
}

} // namespace
