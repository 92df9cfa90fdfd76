// Map loading on an in-memory board: the race state it records and the
// picture it paints, checked pixel for pixel.
#include "MapLoader.h"
#include "Board.h"
#include "CaseName.h"
#include "CommandMessage.h"
#include "InOutError.h"
#include "MemoryFiles.h"
#include "RaceState.h"
#include "ReferencePicture.h"
#include "SamePicture.h"
#include "ScratchDir.h"
#include "TestData.h"
#include "TrackReplay.h"
#include "VectorMoveList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace race;
using namespace reference;

namespace {

const std::string TooLarge = "Mapa je příliš velká: nejvýše 256 řádků po 256 znacích";

struct Rect {
    Color colour;
    int x0, x1, y0, y1; // inclusive
};

// White, then each rectangle painted over it in turn.
Picture rectangles(const std::vector<Rect>& rects)
{
    Picture px(240 * 240, White);
    for (const Rect& r : rects)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                px[y * 240 + x] = r.colour;
    return px;
}

std::string joinLines(const std::vector<std::string>& lines, const std::string& end)
{
    std::string s;
    for (const auto& l : lines)
        s += l + end;
    return s;
}

// The lines of a file of tests/data/ (LF line ends).
std::vector<std::string> fixtureLines(const std::string& name)
{
    std::vector<std::string> lines;
    std::istringstream bytes(testData(name));
    for (std::string line; std::getline(bytes, line);)
        lines.push_back(line);
    return lines;
}

// tests/data/mixed-24x30.map line by line: 24 lines of 30 cells. Cell
// (2, 0) is a wall with a non-wall to its right; the last "S" in reading
// order is at column 29 of row 22.
const std::vector<std::string>& mixedMap()
{
    static const std::vector<std::string> lines = fixtureLines("mixed-24x30.map");
    return lines;
}

struct Loaded {
    RaceState state;
    Board board;
    MemoryFiles files;
};

// Loads bytes as the map "map.txt" of fresh (or given) state.
void load(Loaded& l, const std::string& bytes)
{
    l.files.add("map.txt", bytes);
    loadMap(l.state, l.board, "map.txt", l.files.opener());
}

TEST(RaceState, StartsAllZero)
{
    const auto state = std::make_unique<RaceState>();
    EXPECT_EQ(state->StartX, 0);
    EXPECT_EQ(state->StartY, 0);
    EXPECT_EQ(state->Rows, 0);
    EXPECT_EQ(state->Cols, 0);
    for (int k = 0; k < 101; ++k) {
        EXPECT_EQ(state->PathX[k], 0);
        EXPECT_EQ(state->PathY[k], 0);
    }
    int walls = 0;
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 256; ++r)
            walls += state->Map[c][r] != 0;
    EXPECT_EQ(walls, 0);
}

TEST(RaceState, WallLookupStaysInsideTheTable)
{
    // The fields next to Map hold 1, so a lookup past either end of the
    // table would find a "wall" there.
    RaceState state;
    state.Rows = 1;
    state.Cols = 1;
    state.Map[255][255] = 1;
    state.Map[0][0] = 1;
    EXPECT_TRUE(state.isWall(255, 255));
    EXPECT_TRUE(state.isWall(0, 0));
    for (auto [c, r] : {std::pair{256, 0}, std::pair{0, -1}, std::pair{-1, 255}, std::pair{0, 256},
                        std::pair{INT32_MIN, 0}, std::pair{0, INT32_MAX}})
        EXPECT_FALSE(state.isWall(c, r)) << c << "," << r;
}

// A map of one cell paints the whole board in that cell's colour, for every
// byte but the line ends and Ctrl-Z.
TEST(CellColour, FollowsTheSymbolTable)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\n' || byte == '\r' || byte == 26)
            continue;
        Loaded l;
        const char cell = static_cast<char>(byte);
        load(l, std::string(1, cell));
        EXPECT_TRUE(samePicture(l.board, Picture(240 * 240, cellColour(cell)))) << "byte " << byte;
    }
}

TEST(MapLoading, WorkedExampleMapPixelForPixel)
{
    const std::vector<std::string>& map = mixedMap();
    ASSERT_EQ(map.size(), 24u);
    for (const auto& line : map)
        ASSERT_EQ(line.size(), 30u);
    Loaded l;
    load(l, testData("mixed-24x30.map"));
    EXPECT_EQ(l.files.opens(), 2);
    EXPECT_EQ(l.state.Rows, 24);
    EXPECT_EQ(l.state.Cols, 30);
    EXPECT_EQ(l.state.StartX, 29);
    EXPECT_EQ(l.state.StartY, 22);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) {
            const bool wall = r < 24 && c < 30 && map[r][c] == 'X';
            ASSERT_EQ(l.state.Map[c][r], wall ? 1 : 0) << "cell " << c << "," << r;
        }
    EXPECT_TRUE(samePicture(l.board, mapPicture(map)));
    // Cell (2, 0) is black on rows 231..239 (row 230 belongs to the strip of
    // row 1, painted later) and columns 16..23 (column 24 is cell (3, 0)'s).
    for (int y = 231; y <= 239; ++y)
        for (int x = 16; x <= 23; ++x)
            ASSERT_EQ(l.board.pixel(x, y), Black) << x << "," << y;
    EXPECT_EQ(l.board.pixel(24, 235), Green); // cell (3, 0) is "."
    EXPECT_EQ(l.board.pixel(20, 230), Red);   // cell (2, 1) is "C"
    EXPECT_EQ(l.board.pixel(24, 230), Lime);  // cell (3, 1) is ":"
}

TEST(MapLoading, RealFileWithCrLfGivesTheSamePicture)
{
    ScratchDir dir;
    const std::string path = dir.write("map.txt", joinLines(mixedMap(), "\r\n"));
    RaceState state;
    Board board;
    loadMap(state, board, path);
    EXPECT_EQ(state.Rows, 24);
    EXPECT_EQ(state.Cols, 30);
    EXPECT_EQ(state.StartX, 29);
    EXPECT_EQ(state.StartY, 22);
    EXPECT_EQ(state.Map[2][0], 1);
    EXPECT_TRUE(samePicture(board, mapPicture(mixedMap())));
}

struct Cell {
    int c, r;
};

struct FixtureCase {
    const char* name;
    const char* file;
    int rows, cols;
    Cell start;
};

class FixtureMap : public testing::TestWithParam<FixtureCase> {};

// Every map the window, end-to-end and fuzz tests use, loaded from its file.
TEST_P(FixtureMap, LoadsAsTheRulesPaintIt)
{
    const FixtureCase& c = GetParam();
    RaceState state;
    Board board;
    loadMap(state, board, testDataPath(c.file));
    EXPECT_EQ(state.Rows, c.rows);
    EXPECT_EQ(state.Cols, c.cols);
    EXPECT_EQ(state.StartX, c.start.c);
    EXPECT_EQ(state.StartY, c.start.r);
    EXPECT_TRUE(samePicture(board, mapPicture(fixtureLines(c.file))));
}

INSTANTIATE_TEST_SUITE_P(
    Data, FixtureMap,
    testing::Values(FixtureCase{"two_lines", "two-lines.map", 2, 3, {0, 1}},
                    FixtureCase{"mixed", "mixed-24x30.map", 24, 30, {29, 22}},
                    FixtureCase{"start_and_wall", "start-and-wall-24x30.map", 24, 30, {2, 1}},
                    FixtureCase{"corner_cells", "corner-cells-24x30.map", 24, 30, {4, 0}},
                    FixtureCase{"wall_column", "wall-column-24x30.map", 24, 30, {0, 0}}),
    CaseName());

struct MapCase {
    const char* name;
    std::string bytes;
    std::vector<Rect> picture; // painted over white, worked out by hand
    int rows, cols;
    Cell start;
    std::vector<Cell> walls;
};

std::vector<MapCase> mapCases()
{
    std::string lines256;
    for (int r = 0; r < 256; ++r)
        lines256 += r == 0 ? "C\n" : r == 255 ? "X\n" : ".\n";
    return {
        // R = 1: one strip over the whole height; L = 3: 80 + 1 wide.
        {"one_line",
         "X.S",
         {{Black, 0, 79, 0, 239}, {Green, 80, 159, 0, 239}, {Aqua, 160, 239, 0, 239}},
         1,
         3,
         {2, 0},
         {{0, 0}}},
        // L = 7: strips 35 wide at 0, 34, 68, 102, 137, 171, 205; each later
        // cell covers the column its left neighbour reaches into.
        {"one_line_overlapping_cells",
         "X.X.X.X",
         {{Black, 0, 33, 0, 239},
          {Green, 34, 67, 0, 239},
          {Black, 68, 101, 0, 239},
          {Green, 102, 136, 0, 239},
          {Black, 137, 170, 0, 239},
          {Green, 171, 204, 0, 239},
          {Black, 205, 239, 0, 239}},
         1,
         7,
         {0, 0},
         {{0, 0}, {2, 0}, {4, 0}, {6, 0}}},
        // R = 2: row 0 at top 120, 128 rows tall (clipped); row 1 at top 0
        // covers 120..127. Row 0 has 2 cells (0..120, 120..240), row 1 one.
        {"ragged_rows",
         "X.\nC\n",
         {{Red, 0, 239, 0, 127}, {Black, 0, 119, 128, 239}, {Green, 120, 239, 128, 239}},
         2,
         1,
         {0, 0},
         {{0, 0}}},
        // R = 3: strips 86 rows tall at 160, 80, 0.
        {"three_ragged_rows",
         "S\nXXXX\n..",
         {{Green, 0, 239, 0, 85}, {Black, 0, 239, 86, 165}, {Aqua, 0, 239, 166, 239}},
         3,
         2,
         {0, 0},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        // Last "S" in reading order: row 1, column 1. Row 0 strip 120..239,
        // row 1 strip 0..127, cells 0..80, 80..160, 160..240.
        {"several_starts",
         "S.S\nSS.",
         {{Aqua, 0, 79, 120, 239},
          {Green, 80, 159, 120, 239},
          {Aqua, 160, 239, 120, 239},
          {Aqua, 0, 159, 0, 127},
          {Green, 160, 239, 0, 127}},
         2,
         3,
         {1, 1},
         {}},
        // R = 256: 255 div R = 0, one pixel row each at ((255 - r) * 240) div
        // 256; row 255 alone reaches pixel row 0, row 0 alone pixel row 239.
        {"lines_256",
         lines256,
         {{Green, 0, 239, 0, 239}, {Black, 0, 239, 0, 0}, {Red, 0, 239, 239, 239}},
         256,
         1,
         {0, 0},
         {{0, 255}}},
        {"lower_case_is_plain", "xsc", {}, 1, 3, {0, 0}, {}},
        {"other_bytes_white", std::string(" #\xff\0\t", 5), {}, 1, 5, {0, 0}, {}},
        {"blank_lines_only", "\n\n\n", {}, 3, 0, {0, 0}, {}},
        {"empty_file", "", {}, 0, 0, {0, 0}, {}},
        {"last_line_empty", "X\n\n", {{Black, 0, 239, 120, 239}}, 2, 0, {0, 0}, {{0, 0}}},
    };
}

class MapPicture : public testing::TestWithParam<MapCase> {};

TEST_P(MapPicture, PaintsAndRecordsTheMap)
{
    const MapCase& c = GetParam();
    Loaded l;
    load(l, c.bytes);
    EXPECT_EQ(l.state.Rows, c.rows);
    EXPECT_EQ(l.state.Cols, c.cols);
    EXPECT_EQ(l.state.StartX, c.start.c);
    EXPECT_EQ(l.state.StartY, c.start.r);
    int walls = 0;
    for (int col = 0; col < 256; ++col)
        for (int row = 0; row < 256; ++row)
            walls += l.state.Map[col][row];
    EXPECT_EQ(walls, static_cast<int>(c.walls.size()));
    for (const Cell& w : c.walls)
        EXPECT_EQ(l.state.Map[w.c][w.r], 1) << "wall " << w.c << "," << w.r;
    EXPECT_TRUE(samePicture(l.board, rectangles(c.picture)));
}

INSTANTIATE_TEST_SUITE_P(Table, MapPicture, testing::ValuesIn(mapCases()), CaseName());

// The state after loading "X.S" / ":X" (two openings): Rows 2, Cols 2,
// walls (0, 0) and (1, 1), start (2, 0).
void loadFirstMap(Loaded& l)
{
    load(l, "X.S\n:X\n");
    ASSERT_EQ(l.state.Rows, 2);
    ASSERT_EQ(l.state.Cols, 2);
}

void expectFirstMapState(const RaceState& s, int rows)
{
    EXPECT_EQ(s.Rows, rows);
    EXPECT_EQ(s.Cols, 2);
    EXPECT_EQ(s.StartX, 2);
    EXPECT_EQ(s.StartY, 0);
    EXPECT_EQ(s.Map[0][0], 1);
    EXPECT_EQ(s.Map[1][1], 1);
    EXPECT_EQ(s.Map[0][1], 0);
    EXPECT_EQ(s.Map[2][0], 0);
}

TEST(MapLoading, EmptyFileWhitensAndKeepsMapColsAndStart)
{
    Loaded l;
    loadFirstMap(l);
    l.state.StartX = 7;
    l.state.StartY = 9;
    load(l, "");
    EXPECT_EQ(l.state.Rows, 0);
    EXPECT_EQ(l.state.Cols, 2);
    EXPECT_EQ(l.state.StartX, 7);
    EXPECT_EQ(l.state.StartY, 9);
    EXPECT_EQ(l.state.Map[0][0], 1);
    EXPECT_TRUE(samePicture(l.board, rectangles({})));
}

TEST(MapLoading, BlankLinesOnlyKeepMapAndPaintNothing)
{
    Loaded l;
    loadFirstMap(l);
    load(l, "\r\n\n\n\n");
    EXPECT_EQ(l.state.Rows, 4);
    EXPECT_EQ(l.state.Cols, 0);
    EXPECT_EQ(l.state.StartX, 2);
    EXPECT_EQ(l.state.Map[0][0], 1);
    EXPECT_EQ(l.state.Map[1][1], 1);
    EXPECT_TRUE(samePicture(l.board, rectangles({})));
}

TEST(MapLoading, SmallerMapKeepsTheWallsOutsideItsLines)
{
    Loaded l;
    load(l, joinLines(std::vector<std::string>(20, std::string(20, 'X')), "\n"));
    load(l, joinLines(std::vector<std::string>(10, std::string(10, '.')), "\n"));
    EXPECT_EQ(l.state.Rows, 10);
    EXPECT_EQ(l.state.Cols, 10);
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r)
            ASSERT_EQ(l.state.Map[c][r], c < 10 && r < 10 ? 0 : 1) << c << "," << r;
    EXPECT_TRUE(samePicture(l.board, rectangles({{Green, 0, 239, 0, 239}})));

    // From start (0, 0): (5, 5), (15, 5) is an old wall, so the car stops
    // there and the next move of (1, 0) gives (16, 5), not (26, 5).
    VectorMoveList moves;
    l.files.add("track.txt", "5, 5\n5, -5\n1, 0\n");
    replayTrack(l.state, l.board, moves, "track.txt", l.files.opener());
    EXPECT_EQ(moves.lines, (std::vector<std::string>{"5 , 5", "15 , 5", "16 , 5"}));
}

struct LimitCase {
    const char* name;
    std::string bytes;
    bool fits;
};

std::vector<LimitCase> limitCases()
{
    const std::string full = std::string(255, '.') + "X";
    return {
        {"lines_256", joinLines(std::vector<std::string>(256, "X"), "\n"), true},
        {"lines_256_unterminated", joinLines(std::vector<std::string>(255, "X"), "\n") + "X", true},
        {"lines_257", joinLines(std::vector<std::string>(257, "XS"), "\n"), false},
        {"lines_257_last_unterminated", joinLines(std::vector<std::string>(256, "X"), "\n") + "X", false},
        {"lines_257_last_empty", joinLines(std::vector<std::string>(256, "X"), "\n") + "\n", false},
        {"bytes_256", "X\n" + std::string(256, ':') + "\nX\n", true},
        {"bytes_257", "XS\n" + std::string(257, 'X') + "\nX\n", false},
        {"bytes_257_last_line", "X\n" + std::string(257, ':'), false},
        {"endless_line", std::string(10 << 20, 'X'), false},
        {"full_256_by_256_crlf", joinLines(std::vector<std::string>(256, full), "\r\n"), true},
    };
}

class MapLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(MapLimit, RefusesOnlyMapsBeyond256By256BeforeTheStateChanges)
{
    const LimitCase& c = GetParam();
    Loaded l;
    loadFirstMap(l);
    const std::string error = commandMessage([&] { load(l, c.bytes); });
    if (c.fits) {
        EXPECT_EQ(error, "(no error)");
        return;
    }
    EXPECT_EQ(error, TooLarge);
    EXPECT_EQ(l.files.opens(), 3) << "refused in the count pass (first map: 2 openings, then 1)";
    expectFirstMapState(l.state, 2);
    EXPECT_TRUE(samePicture(l.board, rectangles({}))) << "whitened before the count";
}

INSTANTIATE_TEST_SUITE_P(Table, MapLimit, testing::ValuesIn(limitCases()), CaseName());

TEST(MapLoading, FullMapFills256By256)
{
    Loaded l;
    load(l, joinLines(std::vector<std::string>(256, std::string(255, '.') + "X"), "\r\n"));
    EXPECT_EQ(l.state.Rows, 256);
    EXPECT_EQ(l.state.Cols, 256);
    EXPECT_EQ(l.state.Map[255][255], 1);
    EXPECT_EQ(l.state.Map[255][0], 1);
    EXPECT_EQ(l.state.Map[254][255], 0);
    // L = 256: 240 div 256 = 0, so each cell is one column at (i * 240) div
    // 256; column 239 is reached by cells 255 and 254 (254 * 240 / 256 =
    // 238.1 -> 238, 255 * 240 / 256 = 239.06 -> 239), the wall last.
    for (int y = 0; y < 240; ++y) {
        ASSERT_EQ(l.board.pixel(239, y), Black) << y;
        ASSERT_EQ(l.board.pixel(238, y), Green) << y;
    }
}

TEST(MapLoading, FailingFirstOpenKeepsRows)
{
    Loaded l;
    loadFirstMap(l);
    l.files.failOpen(3, InOutError::FileNotFound); // the new load's first opening
    EXPECT_EQ(commandMessage([&] { load(l, "X\nX\nX\n"); }), "File not found");
    expectFirstMapState(l.state, 2);
    EXPECT_TRUE(samePicture(l.board, rectangles({})));
}

TEST(MapLoading, FailingSecondOpenLeavesTheNewRows)
{
    Loaded l;
    loadFirstMap(l);
    l.files.failOpen(4, InOutError::AccessDenied); // the new load's second opening
    EXPECT_EQ(commandMessage([&] { load(l, "X\nX\nX\n"); }), "File access denied");
    expectFirstMapState(l.state, 3);
    EXPECT_TRUE(samePicture(l.board, rectangles({})));
}

struct GrownCase {
    const char* name;
    int rowsBeforeRefusal; // lines the paint pass takes before the one it refuses
};

class GrownFile : public testing::TestWithParam<GrownCase> {};

// The file grows between the two passes: the paint pass refuses the first
// line beyond the limits, after recording the lines before it.
TEST_P(GrownFile, RefusalInThePaintPassKeepsTheRowsReadBeforeIt)
{
    const int n = GetParam().rowsBeforeRefusal;
    std::vector<std::string> lines;
    for (int r = 0; r < n; ++r) // a wall, a start, a wall at a column of its own per row
        lines.push_back("X.S" + std::string(static_cast<std::size_t>(r % 7), '.') + "X");
    std::string grown = joinLines(lines, "\n");
    grown += n < 256 ? std::string(257, '.') + "\n" : "X\n"; // too long a line, or a 257th line
    int opens = 0;
    const FileOpener twoFiles = [&](const std::string&) {
        return TextFile::fromBytes(++opens == 1 ? std::string("X\nX\n") : grown);
    };
    auto state = std::make_unique<RaceState>();
    Board board;
    EXPECT_EQ(commandMessage([&] { loadMap(*state, board, "map.txt", twoFiles); }), TooLarge);
    EXPECT_EQ(state->Rows, 2);
    EXPECT_EQ(state->StartX, 2);
    EXPECT_EQ(state->StartY, n - 1);
    EXPECT_EQ(state->Cols, static_cast<std::int32_t>(lines.back().size()));
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) {
            const bool wall = r < n && c < static_cast<int>(lines[r].size()) && lines[r][c] == 'X';
            ASSERT_EQ(state->Map[c][r], wall ? 1 : 0) << "cell " << c << "," << r;
        }
    // The text of the lines painted, not the refused one.
    ASSERT_EQ(state->Text.lines(), n);
    for (int r = 0; r < n; ++r)
        EXPECT_EQ(state->Text.line(r), lines[static_cast<std::size_t>(r)]) << "line " << r;
}

INSTANTIATE_TEST_SUITE_P(Table, GrownFile,
                         testing::Values(GrownCase{"after_one_row", 1}, GrownCase{"after_15_rows", 15},
                                         GrownCase{"after_16_rows", 16}, GrownCase{"after_20_rows", 20},
                                         GrownCase{"after_256_rows", 256}),
                         CaseName());

TEST(MapLoading, MissingRealFileReportsFileNotFound)
{
    ScratchDir dir;
    RaceState state;
    Board board;
    state.Rows = 5;
    EXPECT_EQ(commandMessage([&] { loadMap(state, board, dir.file("none.txt")); }), "File not found");
    EXPECT_EQ(state.Rows, 5);
    EXPECT_TRUE(samePicture(board, rectangles({})));
}

} // namespace
