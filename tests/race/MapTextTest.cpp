// The map's own bytes as loading keeps them.
#include "MapText.h"
#include "Board.h"
#include "CaseName.h"
#include "CommandMessage.h"
#include "MapLoader.h"
#include "RaceState.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace race;

namespace {

// What commandMessage gives when the call it runs throws nothing, so a plain comparison tells
// success from failure.
const std::string NoError = "(no error)";

// Loads bytes as a map file; the message of its failure, NoError if none.
std::string load(RaceState& state, const std::string& bytes)
{
    // The picture painted here is thrown away with the board; these tests look only at the state.
    Board board;
    return commandMessage([&] {
        // Loading opens the file twice, once to count the lines and once to paint, so each call
        // must give a fresh TextFile over the same bytes. The path is ignored.
        loadMap(state, board, "m.map", [&bytes](const std::string&) { return TextFile::fromBytes(bytes); });
    });
}

std::vector<std::string> linesOf(const MapText& text)
{
    std::vector<std::string> lines;
    for (int r = 0; r < text.lines(); ++r)
        lines.emplace_back(text.line(r));
    return lines;
}

struct TextCase {
    const char* name;
    std::string file;
    // Without their line ends.
    std::vector<std::string> lines; // file line 0 first
};

class KeptText : public testing::TestWithParam<TextCase> {};

TEST_P(KeptText, LoadKeepsEachLineByteForByte)
{
    // The state holds a 256 by 256 table as well as the text, so it goes on the heap rather than
    // the stack.
    auto state = std::make_unique<RaceState>();
    ASSERT_EQ(load(*state, GetParam().file), NoError);
    EXPECT_EQ(linesOf(state->Text), GetParam().lines);
}

// The NUL case passes explicit lengths, since a string built from the bare literal would stop at
// the NUL. In "\nS\n\n" the last "\n" ends the third line and starts no fourth.
INSTANTIATE_TEST_SUITE_P(
    Table, KeptText,
    testing::Values(TextCase{"two_lines", "X.\nSC:\n", {"X.", "SC:"}},
                    TextCase{"crlf_and_no_last_end", "XS\r\n.:\r\nC", {"XS", ".:", "C"}},
                    TextCase{"empty_lines", "\nS\n\n", {"", "S", ""}},
                    TextCase{"bytes_beyond_ascii", "\xc3\xa1\tX\x7f\x01\n", {"\xc3\xa1\tX\x7f\x01"}},
                    TextCase{"nul_byte", std::string("S\0X\n", 4), {std::string("S\0X", 3)}},
                    TextCase{"empty_file", "", {}}),
    CaseName());

TEST(KeptText, FullMapKeeps256By256)
{
    std::string file;
    std::vector<std::string> lines;
    for (int r = 0; r < 256; ++r) {
        // Row r is 255 capitals and one small letter, both chosen by r % 26: row 0 is A...Aa, row
        // 27 is B...Bb. A line lost, swapped with its neighbour or cut by one byte therefore
        // shows.
        lines.push_back(std::string(255, static_cast<char>('A' + r % 26)) + static_cast<char>('a' + r % 26));
        file += lines.back() + "\n";
    }
    auto state = std::make_unique<RaceState>();
    ASSERT_EQ(load(*state, file), NoError);
    EXPECT_EQ(linesOf(state->Text), lines);
}

// A later load replaces the lines; one refused before it changes the state
// keeps them.
TEST(KeptText, NextLoadReplacesRefusedKeeps)
{
    auto state = std::make_unique<RaceState>();
    // Longer and taller than the next map, so a leftover line or line tail would show.
    ASSERT_EQ(load(*state, "XXXX\nS...\nXXXX\n"), NoError);
    ASSERT_EQ(load(*state, "S\n"), NoError);
    EXPECT_EQ(linesOf(state->Text), std::vector<std::string>{"S"});
    // One byte over the limit, so the count pass refuses it before the text is touched.
    EXPECT_EQ(load(*state, std::string(257, 'X') + "\n"), MapTooLargeMessage);
    EXPECT_EQ(linesOf(state->Text), std::vector<std::string>{"S"});
}

struct GridCase {
    const char* name;
    std::int32_t column;
    std::int32_t row;
    bool onMap;
};

class MapGrid : public testing::TestWithParam<GridCase> {};

// Lines "X.", "" and "SC:" (file line 0 first): Cols = 3 (the last line's
// length), Rows = 3, whatever the other lines hold.
TEST_P(MapGrid, IsColsByRows)
{
    // Column 2 of row 0 is on the map though "X." ends at column 1, and so is column 1 of the
    // empty row 1.
    auto state = std::make_unique<RaceState>();
    ASSERT_EQ(load(*state, "X.\n\nSC:\n"), NoError);
    EXPECT_EQ(state->isOnMap(GetParam().column, GetParam().row), GetParam().onMap);
}

// The lowest 32-bit value is written as a subtraction because 2147483648 by itself does not fit an
// int.
INSTANTIATE_TEST_SUITE_P(Table, MapGrid,
                         testing::Values(GridCase{"first", 0, 0, true}, GridCase{"past_line_0", 2, 0, true},
                                         GridCase{"empty_line", 1, 1, true}, GridCase{"last", 2, 2, true},
                                         GridCase{"past_cols", 3, 2, false},
                                         GridCase{"past_rows", 0, 3, false},
                                         GridCase{"row_minus_1", 0, -1, false},
                                         GridCase{"column_minus_1", -1, 2, false},
                                         GridCase{"far_off", 2147483647, -2147483647 - 1, false}),
                         CaseName());

TEST(MapText, CutsLinesAndCountToTheTable)
{
    auto text = std::make_unique<MapText>();
    text->addLine(std::string(300, 'X'));
    EXPECT_EQ(text->line(0), std::string(256, 'X'));
    for (int r = 1; r < 300; ++r)
        text->addLine("S");
    EXPECT_EQ(text->lines(), 256);
    EXPECT_EQ(text->line(256), "");
    text->clear();
    EXPECT_EQ(text->lines(), 0);
    EXPECT_EQ(text->line(0), "");
}

} // namespace
