// Track replay over a map on an in-memory board and move list.
#include "TrackReplay.h"
#include "Board.h"
#include "CaseName.h"
#include "CommandError.h"
#include "CommandMessage.h"
#include "MapLoader.h"
#include "MemoryFiles.h"
#include "RaceState.h"
#include "ReferencePicture.h"
#include "SamePicture.h"
#include "ScratchDir.h"
#include "ThreadClock.h"
#include "VectorMoveList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace race;

namespace {

using reference::White;
using reference::Yellow;
const std::string NoError = "(no error)"; // what commandMessage() returns when nothing fails
// A checked entry that still holds this value was left alone by the replay, which works as long as
// no expected position is 777.
constexpr std::int32_t Unwritten = 777;   // put into the path tables beforehand

// One replay's surroundings, held in memory. The order of the members matters: owned must come
// before state, since members are initialised in the order they are declared and state refers to
// the object that owned holds.
struct Replay {
    std::unique_ptr<RaceState> owned = std::make_unique<RaceState>();
    RaceState& state = *owned;
    Board board;
    VectorMoveList moves;
    MemoryFiles files;

    // A 24-row map whose last line has 30 cells, without walls.
    Replay(std::int32_t rows = 24, std::int32_t cols = 30)
    {
        state.Rows = rows;
        state.Cols = cols;
        // Entry 1 belongs to the start and move n to entry n + 1, so the marking begins at 2 and
        // leaves the start's entry alone.
        for (int k = 2; k < RaceState::PathSize; ++k)
            state.PathX[k] = state.PathY[k] = Unwritten;
    }

    // Replays bytes as the track "track.txt"; the failure's message or NoError.
    std::string run(const std::string& bytes)
    {
        files.add("track.txt", bytes);
        return commandMessage([&] { replayTrack(state, board, moves, "track.txt", files.opener()); });
    }
};

struct Rect {
    int x0, x1, y0, y1; // inclusive
};

// The board holds yellow exactly in the given rectangles, white elsewhere.
testing::AssertionResult yellowOnly(const Board& board, const std::vector<Rect>& rects)
{
    // An empty list of rectangles asks for an all-white board. That still requires a bitmap,
    // because samePicture() fails when the board has none.
    std::vector<Color> expected(240 * 240, White);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
            for (const Rect& r : rects)
                if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1)
                    expected[static_cast<std::size_t>(y) * 240 + static_cast<std::size_t>(x)] = Yellow;
    return samePicture(board, expected);
}

std::string repeatLine(const std::string& line, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += line + "\n";
    return s;
}

// ---- track lines, on a map of 24 rows, from the start (0, 0) ------------

struct LineCase {
    // Becomes part of the GoogleTest test name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::string track;
    // The list lines of the moves before any failure, each as x and then 24 - y: the move "1, 2"
    // from the start gives "1 , 22".
    std::vector<std::string> listed;
    std::string error;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

// The track's bytes a read buffer at a time, or a few bytes at a time as
// reads of a file may hand them over: a piece may end anywhere, inside a
// field or between.
const auto ReadSizes = testing::Values(TextFile::BufferSize, std::size_t{1}, std::size_t{3});

std::string readSizeName(std::size_t size)
{
    return "by_" + std::to_string(size);
}

class TrackLines : public testing::TestWithParam<std::tuple<LineCase, std::size_t>> {};

TEST_P(TrackLines, ListOrFailAsParsed)
{
    const auto& [c, readSize] = GetParam();
    Replay r;
    r.files.setReadSize(readSize);
    EXPECT_EQ(r.run(c.track), c.error);
    EXPECT_EQ(r.moves.lines, c.listed);
    // One position entry per listed line, none for a failing line.
    const std::size_t written = c.listed.size();
    // After two listed lines, entry 3 holds the last position and entry 4 must still be 777. With
    // no listed line this looks at entry 1, which the fixture does not mark.
    EXPECT_NE(r.state.PathX[written + 1], Unwritten);
    EXPECT_EQ(r.state.PathX[written + 2], Unwritten);
    EXPECT_EQ(r.state.PathY[written + 2], Unwritten);
    // The bitmap comes with the first move that parses, so a track that is empty or fails on its
    // first line must leave the board without one.
    if (written == 0) {
        EXPECT_FALSE(r.board.hasBitmap()) << "nothing painted";
    }
}

// The field is quoted byte for byte, a tab or NUL in it included.
std::string invalid(const std::string& field)
{
    return "'" + field + "' is not a valid integer value";
}

std::vector<LineCase> lineCases()
{
    const std::string zeros(100000, '0');
    const std::string sevens(100000, '7');
    // A field too long to show is cut in the message to its first 200 bytes, followed by a
    // three-byte mark.
    const std::string cut = std::string(200, '7') + "\xe2\x80\xa6";
    // In these cases a comma drops everything up to the next space. So "1,2" leaves the second
    // field empty, and in long_second_field_in_parts the sevens vanish while the zeros and the 5
    // join into one field, listed as 24 - 5 = 19. Hexadecimal fields may fill all 32 bits:
    // 0xFFFFFFFF is -1, listed in second place as 24 + 1 = 25. A bad first field is reported even
    // when the second is bad too.
    return {
        LineCase{"comma_space", "1, 2\n", {"1 , 22"}, NoError},
        LineCase{"space_only", "1 2\n", {"1 , 22"}, NoError},
        LineCase{"comma_only", "1,2\n", {}, invalid("")},
        LineCase{"leading_space", " 1 2\n", {}, invalid("")},
        LineCase{"run_ending_in_space", "1,, , 2\n", {"1 , 22"}, NoError},
        LineCase{"run_ending_in_comma", "1,, ,2\n", {}, invalid("")},
        LineCase{"space_then_comma", "1 ,2\n", {}, invalid("")},
        LineCase{"trailing_space", "1, 2 \n", {"1 , 22"}, NoError},
        LineCase{"trailing_comma", "1, 2,\n", {"1 , 22"}, NoError},
        LineCase{"two_spaces", "1  2\n", {"1 , 22"}, NoError},
        LineCase{"crlf", "1, 2\r\n", {"1 , 22"}, NoError},
        LineCase{"third_number_joins_b", "1, 2, 3\n", {"1 , 1"}, NoError}, // B is "23"
        LineCase{"tab_after_comma_dropped", "1,\t2\n", {}, invalid("")},
        LineCase{"tab_before_second", "1, \t2\n", {}, invalid("\t2")},
        LineCase{"tab_after_first", "1\t, 2\n", {}, invalid("1\t")},
        LineCase{"blank_line", "\n", {}, invalid("")}, LineCase{"zeros", "0, 0\n", {"0 , 24"}, NoError},
        LineCase{"signs", "+1, -2\n", {"1 , 26"}, NoError},
        LineCase{"hex_dollar", "$A, -$1\n", {"10 , 25"}, NoError},
        LineCase{"hex_x_forms", "0x10 X1f\n", {"16 , -7"}, NoError},
        LineCase{"hex_all_ones", "$FFFFFFFF, 0xFFFFFFFF\n", {"-1 , 25"}, NoError},
        // 24 - (-2147483648) wraps to -2147483624.
        LineCase{"range_limits", "2147483647, -2147483648\n", {"2147483647 , -2147483624"}, NoError},
        LineCase{"over_range", "2147483648, 0\n", {}, invalid("2147483648")},
        LineCase{"bad_second_over_range", "0, -2147483649\n", {}, invalid("-2147483649")},
        LineCase{"first_field_first", "a b\n", {}, invalid("a")},
        LineCase{"bad_first_empty_second", "a\n", {}, invalid("a")},
        LineCase{"bad_second", "1 b\n", {}, invalid("b")},
        LineCase{"nul_inside_field", std::string("1\0002 3\n", 7), {}, invalid(std::string("1\0002", 3))},
        LineCase{"empty_track", "", {}, NoError},
        // A zero move keeps the velocity (1, 0).
        LineCase{"zero_move_keeps_velocity", "1, 0\n0, 0\n0, 0", {"1 , 24", "2 , 24", "3 , 24"}, NoError},
        LineCase{"stops_at_bad_line", "1, 1\nx, 1\n1, 1\n", {"1 , 23"}, invalid("x")},
        LineCase{"ctrl_z_ends_track",
                 "1, 1\n\x1a"
                 "x, 1\n",
                 {"1 , 23"},
                 NoError},
        // Lines far longer than a read: decided on the way, or read to their end.
        LineCase{"long_first_field_cut", sevens + ", 1\n1, 1\n", {}, invalid(cut)},
        LineCase{"long_second_field_cut", "1, " + sevens + "\n1, 1\n", {}, invalid(cut)},
        LineCase{"bad_first_field_before_long_rest", "a, " + sevens + "\n", {}, invalid("a")},
        LineCase{"prefix_alone_before_long_rest", "0x " + zeros + "\n", {}, invalid("0x")},
        LineCase{"long_dropped_run", "1," + std::string(100000, '\0') + " 2\n", {"1 , 22"}, NoError},
        LineCase{"long_leading_zeros_in_both", zeros + "1 " + zeros + "2\n", {"1 , 22"}, NoError},
        LineCase{"long_second_field_in_parts", "1, " + zeros + "," + sevens + " 5\n", {"1 , 19"}, NoError},
        LineCase{"long_valid_lines_then_bad",
                 zeros + "1, 0\n" + zeros + "1, 0\nq\n",
                 {"1 , 24", "3 , 24"},
                 invalid("q")},
        LineCase{"long_zeros_then_bad_byte",
                 "1, " + zeros + "\t\n",
                 {},
                 invalid(std::string(200, '0') + "\xe2\x80\xa6")}};
}

// Combine() pairs each case with each of the three read sizes, so a result that depended on where
// a read ends would fail in some of them.
INSTANTIATE_TEST_SUITE_P(Table, TrackLines, testing::Combine(testing::ValuesIn(lineCases()), ReadSizes),
                         [](const auto& info) {
                             // Both parts are needed to keep the names unique, for example
                             // crlf_by_1 and crlf_by_3.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    readSizeName(std::get<1>(info.param));
                         });

// ---- painting -----------------------------------------------------------

TEST(TrackReplay, WorkedExample)
{
    Replay r;
    EXPECT_EQ(r.run("5, 3\n"), NoError);
    EXPECT_EQ(r.moves.lines, std::vector<std::string>{"5 , 21"});
    EXPECT_EQ(r.state.PathX[1], 0);
    EXPECT_EQ(r.state.PathX[2], 5);
    EXPECT_EQ(r.state.PathY[2], 3);
    // Top is (3 - 1) * 240 / 24 = 20 and the square reaches 240 / 24 = 10 rows further, to 30.
    // Left is 5 * 240 / 30 = 40 and, with 240 / 30 = 8 added, the last column is 48.
    EXPECT_TRUE(yellowOnly(r.board, {{40, 48, 20, 30}}));
}

TEST(TrackReplay, TheStartIsNeitherPaintedNorListed)
{
    Replay r;
    r.state.StartX = 1;
    r.state.StartY = 1;
    EXPECT_EQ(r.run("5, 3\n"), NoError);
    // (6, 4): top (3 * 240) / 24 = 30, left 48, right 57.
    EXPECT_EQ(r.moves.lines, std::vector<std::string>{"6 , 20"});
    // A square painted at the start would cover columns 8 to 16 and rows 0 to 10, so the single
    // rectangle rules it out.
    EXPECT_TRUE(yellowOnly(r.board, {{48, 56, 30, 40}}));
}

TEST(TrackReplay, EmptyTrackLeavesTheBoardUntouched)
{
    Replay r;
    EXPECT_EQ(r.run(""), NoError);
    EXPECT_FALSE(r.board.hasBitmap());
    EXPECT_TRUE(r.moves.lines.empty());
}

struct OffBoardCase {
    const char* name;
    std::string track;
    // What clipping leaves of the square. For x = -1 it spans columns -8 to 0, so column 0 alone
    // remains; an empty list means that nothing of it lies on the board.
    std::vector<Rect> yellow;
    std::string listed;
};

class OffBoard : public testing::TestWithParam<OffBoardCase> {};

TEST_P(OffBoard, ClipsTheSquareAndStillLists)
{
    Replay r;
    EXPECT_EQ(r.run(GetParam().track), NoError);
    EXPECT_EQ(r.moves.lines, std::vector<std::string>{GetParam().listed});
    EXPECT_TRUE(yellowOnly(r.board, GetParam().yellow));
}

// R = 24, C = 30: top = (Y - 1) * 10, 11 rows; left = X * 8, 9 columns.
INSTANTIATE_TEST_SUITE_P(
    Table, OffBoard,
    testing::Values(OffBoardCase{"above_and_left", "-1, -1", {}, "-1 , 25"},
                    OffBoardCase{"top_row_only", "5, 0", {{40, 48, 0, 0}}, "5 , 24"},
                    OffBoardCase{"left_column_only", "-1, 12", {{0, 0, 110, 120}}, "-1 , 12"},
                    OffBoardCase{"bottom_right_corner", "29, 24", {{232, 239, 230, 239}}, "29 , 0"},
                    OffBoardCase{"right_of_board", "30, 5", {}, "30 , 19"},
                    OffBoardCase{"below_board", "5, 25", {}, "5 , -1"},
                    OffBoardCase{"far_away", "1000, 1000", {}, "1000 , -976"}),
    CaseName());

// ---- walls ----------------------------------------------------------------

TEST(TrackReplay, WallStopsTheCar)
{
    Replay r;
    // Map is indexed by x first and y second, so this puts a wall at (3, 0).
    r.state.Map[3][0] = 1;
    // (1, 0) v 1; (3, 0) v 2 is a wall: v 0; (4, 0) v 1; (5, 0) v 1.
    EXPECT_EQ(r.run("1, 0\n1, 0\n1, 0\n0, 0\n"), NoError);
    // If the car kept its velocity at the wall, the last two moves would end at x = 6 and x = 9.
    EXPECT_EQ(r.moves.lines, (std::vector<std::string>{"1 , 24", "3 , 24", "4 , 24", "5 , 24"}));
}

TEST(TrackReplay, WallAfterStopAcceleratesFromRest)
{
    Replay r;
    r.state.StartX = 10;
    r.state.StartY = 10;
    r.state.Map[13][12] = 1;
    // (13, 12) wall; then (13, 12) + (-2, 5) alone = (11, 17).
    EXPECT_EQ(r.run("3, 2\n-2, 5\n"), NoError);
    // With the velocity (3, 2) still in force, the second move would end at (14, 19) and be listed
    // as "14 , 5".
    EXPECT_EQ(r.moves.lines, (std::vector<std::string>{"13 , 12", "11 , 7"}));
}

struct LookupCase {
    const char* name;
    std::int32_t startX, startY;
    std::string track;
    std::vector<std::string> listed;
};

class WallLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(WallLookup, OnlyInsideTheMap)
{
    // Rows and Cols, the fields on either side of Map, hold 1, so a lookup
    // that strays out of the table finds a "wall".
    Replay r(1, 1);
    // The last cell is a true wall, so a bounds test that is too strict by one fails the
    // last_cell_is_inside case.
    r.state.Map[255][255] = 1;
    r.state.StartX = GetParam().startX;
    r.state.StartY = GetParam().startY;
    EXPECT_EQ(r.run(GetParam().track), NoError);
    EXPECT_EQ(r.moves.lines, GetParam().listed);
}

// The second move is zero and shows whether a wall was found: a stopped car stays, a moving one
// keeps its velocity. From x = 254 with velocity 2 the car reaches 256 and then 258, so no wall
// was found outside the map; with velocity 1 it stops at 255 and is listed there twice. The listed
// row is 1 - y, as Rows is 1.
INSTANTIATE_TEST_SUITE_P(
    Table, WallLookup,
    testing::Values(LookupCase{"past_last_column", 254, 0, "2, 0\n0, 0\n", {"256 , 1", "258 , 1"}},
                    LookupCase{"before_first_row", 0, 0, "0, -1\n0, 0\n", {"0 , 2", "0 , 3"}},
                    LookupCase{"before_first_column", 0, 255, "-1, 0\n0, 0\n", {"-1 , -254", "-2 , -254"}},
                    LookupCase{"past_last_row", 0, 255, "0, 1\n0, 0\n", {"0 , -255", "0 , -256"}},
                    LookupCase{
                        "last_cell_is_inside", 254, 255, "1, 0\n0, 0\n", {"255 , -254", "255 , -254"}}),
    CaseName());

// ---- without a map ----------------------------------------------------------

TEST(TrackReplay, WithoutAMapFailsWithDivisionByZero)
{
    Replay r(0, 0);
    // The first move fails half done: its path entry and the bitmap are already there, but its
    // square and its list line are not, and the second line is not replayed.
    EXPECT_EQ(r.run("1, 2\n3, 4\n"), "Division by zero");
    EXPECT_EQ(r.state.PathX[2], 1) << "the position entry is written";
    EXPECT_EQ(r.state.PathY[2], 2);
    EXPECT_EQ(r.state.PathX[3], Unwritten);
    EXPECT_TRUE(yellowOnly(r.board, {})) << "the replay made a white bitmap";
    EXPECT_TRUE(r.moves.lines.empty());
}

TEST(TrackReplay, MapWithEmptyLastLineFailsWithDivisionByZero)
{
    Replay r(0, 0);
    // The second line is empty and Cols comes from the last line, so the map loads with two rows
    // and no columns.
    r.files.add("map.txt", "X\n\n");
    loadMap(r.state, r.board, "map.txt", r.files.opener());
    ASSERT_EQ(r.state.Rows, 2);
    ASSERT_EQ(r.state.Cols, 0);
    // The board may already show the loaded map, so the test compares with this copy instead of
    // asking for a white board.
    const std::vector<Color> before = r.board.pixels();
    EXPECT_EQ(r.run("1, 1\n"), "Division by zero");
    EXPECT_EQ(r.state.PathX[2], 1);
    EXPECT_TRUE(r.board.pixels() == before) << "nothing painted";
    EXPECT_TRUE(r.moves.lines.empty());
}

// ---- 32-bit arithmetic ---------------------------------------------------------

TEST(TrackReplay, PositionsWrapAround32Bits)
{
    Replay r;
    const int moves = 6;
    EXPECT_EQ(r.run(repeatLine("2000000000, 2000000000", moves)), NoError);
    std::vector<std::string> expected;
    // Unsigned, since its wrapping is defined while signed overflow is not. One p serves for both
    // x and y, as the two parts of each move are equal.
    std::uint32_t v = 0, p = 0;
    for (int k = 0; k < moves; ++k) {
        v += 2000000000u;
        p += v;
        const auto x = static_cast<std::int32_t>(p);
        // This is 24 - y in wrapping arithmetic: the first position, 2000000000, is listed as row
        // -1999999976.
        const auto listedRow = static_cast<std::int32_t>(24u - p);
        expected.push_back(std::to_string(x) + " , " + std::to_string(listedRow));
    }
    EXPECT_EQ(r.moves.lines, expected);
    // The second position is 2000000000 + 4000000000 - 2^32 = 1705032704.
    EXPECT_EQ(r.moves.lines[1], "1705032704 , -1705032680");
}

TEST(TrackReplay, ExtremePositionsPaintQuickly)
{
    Replay r;
    const auto start = threadCpuTime();
    // A track may have 99 moves at most. Once wrapped, a square's columns can span a huge range,
    // so the time limit needs painting to keep to the part on the board.
    EXPECT_EQ(r.run(repeatLine("2147483647, -2147483648", 99)), NoError);
    EXPECT_LT(threadCpuTime() - start, std::chrono::seconds(2));
    EXPECT_EQ(r.moves.lines.size(), 99u);
}

// Short runs by the million, read as one piece: each must cost about its own
// bytes. A search for the next separator or line end that went on to the
// end of what has been read would take minutes here. Told by the growth, in
// processor time on the same machine, slow or emulated: four times the runs
// may take four times as long, with room for noise, not the sixteen of such
// a search.
TEST(TrackReplay, ShortRunsCostTheirBytes)
{
    // Builds one line whose second field comes in many one-digit parts. They join into zeros and a
    // final 1, so y is 1 and the listed row 23.
    const auto parts = [](std::size_t runs) {
        std::string track = "1, ";
        for (std::size_t i = 0; i < runs; ++i)
            track += "0 ";
        return track + "1\n";
    };
    // Two carriage returns per run give about as many bytes as the other shape's parts. They do
    // not change the move "1, 0", which is listed as row 24.
    const auto crs = [](std::size_t runs) { return "1, 0" + std::string(2 * runs, '\r') + "\n"; };
    struct Shape {
        std::string (*make)(std::size_t runs);
        const char* listed;
    };
    for (const Shape& shape : {Shape{parts, "1 , 23"}, Shape{crs, "1 , 24"}}) {
        // The track is built and the fixture set up before the clock starts, so that the replay
        // alone is timed.
        const auto timed = [&shape](std::size_t runs) {
            const std::string track = shape.make(runs);
            Replay r;
            const auto start = threadCpuTime();
            EXPECT_EQ(r.run(track), NoError);
            const auto used = threadCpuTime() - start;
            EXPECT_EQ(r.moves.lines, std::vector<std::string>{shape.listed});
            return used;
        };
        const auto quarter = timed(std::size_t{1} << 18);
        const auto whole = timed(std::size_t{1} << 20);
        // From 262144 to 1048576 runs, linear cost grows about 4 times and quadratic cost about 16
        // times; the factor 8 lies between. The added 100 ms keep a tiny first time from making
        // the limit too tight.
        EXPECT_LT(whole, 8 * quarter + std::chrono::milliseconds(100)) << shape.listed;
    }
}

// ---- what a replay did ---------------------------------------------------------------

struct DidCase {
    const char* name;
    std::string track;
    int moves;
    int wallStops;
    std::string last;
    bool fails;
    // For each listed move, whether it ended on a wall.
    std::vector<bool> stopped;
};

void PrintTo(const DidCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplayDid : public testing::TestWithParam<DidCase> {};

// On a wall at (3, 0): what the list kept of the replay, also when it failed
// part-way (the third line's blank field), and each line's move number and stop.
TEST_P(ReplayDid, KeepsCountStopsAndLastLine)
{
    Replay r;
    r.state.Map[3][0] = 1;
    EXPECT_EQ(r.run(GetParam().track) != NoError, GetParam().fails);
    EXPECT_EQ(r.moves.moves(), GetParam().moves);
    EXPECT_EQ(r.moves.moves(), static_cast<int>(r.moves.lines.size()));
    EXPECT_EQ(r.moves.wallStops(), GetParam().wallStops);
    EXPECT_EQ(r.moves.last(), GetParam().last);
    std::vector<int> numbers(static_cast<std::size_t>(GetParam().moves));
    // Moves are numbered from 1 without gaps: for 4 moves the wanted numbers are 1 to 4, for none
    // the vector stays empty.
    std::iota(numbers.begin(), numbers.end(), 1);
    EXPECT_EQ(r.moves.numbers, numbers);
    EXPECT_EQ(r.moves.stopped, GetParam().stopped);
}

// A move that ends on the wall counts as a stop even if the car was already resting there, so
// three moves at (3, 0) give three stops. In fails_after_a_stop the car stops at x = 3 and goes on
// to 4; the blank third line then ends the replay, so the fourth line adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplayDid,
    testing::Values(
        DidCase{"empty_track", "", 0, 0, "", false, {}},
        DidCase{"no_wall_met", "0, 1\n1, 0\n", 2, 0, "1 , 22", false, {false, false}},
        DidCase{"one_stop_then_on",
                "1, 0\n1, 0\n1, 0\n0, 0\n",
                4,
                1,
                "5 , 24",
                false,
                {false, true, false, false}},
        DidCase{"resting_on_the_wall", "3, 0\n0, 0\n0, 0\n", 3, 3, "3 , 24", false, {true, true, true}},
        DidCase{"fails_after_a_stop", "3, 0\n1, 0\n\n1, 0\n", 2, 1, "4 , 24", true, {true, false}}),
    CaseName());

TEST(TrackReplay, ListLineCountsRowsFromTheBottomAndWraps)
{
    EXPECT_EQ(listLine(7, 3, 12), "7 , 9");
    EXPECT_EQ(listLine(-5, 30, 24), "-5 , -6");
    // 1 + 2147483648 = 2147483649 wraps to -2147483647. The argument is written as a difference
    // because 2147483648 does not fit in a 32-bit int.
    EXPECT_EQ(listLine(0, -2147483647 - 1, 1), "0 , -2147483647");
}

// ---- track length ----------------------------------------------------------------

TEST(TrackReplay, NinetyNineMovesFit)
{
    Replay r;
    r.state.StartX = 1;
    r.state.StartY = 1;
    EXPECT_EQ(r.run(repeatLine("0, 0", 99)), NoError);
    EXPECT_EQ(r.moves.lines, std::vector<std::string>(99, "1 , 23"));
    EXPECT_EQ(r.state.PathX[100], 1);
}

TEST(TrackReplay, TheHundredthMoveIsRefused)
{
    Replay r;
    r.state.StartX = 1;
    r.state.StartY = 1;
    // A hundredth move stored one entry past the end of PathX would overwrite this value, which
    // the test reads again after the replay.
    r.state.PathY[0] = 4242; // right after PathX[100]
    EXPECT_EQ(r.run(repeatLine("0, 0", 99) + "5, 5\n7, 7\n"), "Trať je příliš dlouhá: nejvýše 99 tahů");
    EXPECT_EQ(r.moves.lines, std::vector<std::string>(99, "1 , 23"));
    EXPECT_EQ(r.state.PathX[100], 1);
    EXPECT_EQ(r.state.PathY[100], 1);
    EXPECT_EQ(r.state.PathY[0], 4242);
    EXPECT_EQ(r.state.StartX, 1);
    EXPECT_EQ(r.state.StartY, 1);
    // Only the square at (1, 1): top 0, left 8, right 17.
    EXPECT_TRUE(yellowOnly(r.board, {{8, 16, 0, 10}}));
}

// ---- list and repeats ---------------------------------------------------------------

TEST(TrackReplay, ReplayingTwiceAppendsASecondCopy)
{
    Replay r;
    const std::string track = "1, 0\n0, 1\n";
    EXPECT_EQ(r.run(track), NoError);
    const std::vector<Color> once = r.board.pixels();
    EXPECT_EQ(r.run(track), NoError);
    // The third line is "1 , 24" again: the second replay begins at the start and at rest, not at
    // (2, 1), and the list is not emptied in between.
    EXPECT_EQ(r.moves.lines, (std::vector<std::string>{"1 , 24", "2 , 23", "1 , 24", "2 , 23"}));
    EXPECT_TRUE(r.board.pixels() == once);
}

TEST(TrackReplay, ListedRowCountsFromTheLastMapLine)
{
    Replay r(0, 0);
    r.files.add("map.txt", "S....\n.....\n.....\n.....\n.....\n");
    loadMap(r.state, r.board, "map.txt", r.files.opener());
    // Start (0, 0) on the first line: listed 5; the last line's row 4: 1.
    EXPECT_EQ(r.run("0, 0\n0, 4\n"), NoError);
    EXPECT_EQ(r.moves.lines, (std::vector<std::string>{"0 , 5", "0 , 1"}));
}

// ---- real files -------------------------------------------------------------------------

int openFileCount()
{
    // The directory iterator's own descriptor is counted too. It is there in each call, so two
    // counts can still be compared.
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(TrackReplay, RealTrackFileIsReadAndClosedOnFailure)
{
    ScratchDir dir;
    const std::string path = dir.write("track.txt", "5, 3\r\n0, 0\r\nbad\r\n1, 1\r\n");
    Replay r;
    // Taken after the track file has been written and closed, so that a later difference comes
    // from the replay.
    const int before = openFileCount();
    EXPECT_EQ(commandMessage([&] { replayTrack(r.state, r.board, r.moves, path); }),
              "'bad' is not a valid integer value");
    EXPECT_EQ(openFileCount(), before);
    // The zero move keeps the velocity (5, 3), so the second position is (10, 6), listed as 24 - 6
    // = 18. The third line fails and the fourth is not reached.
    EXPECT_EQ(r.moves.lines, (std::vector<std::string>{"5 , 21", "10 , 18"}));
}

TEST(TrackReplay, MissingTrackFileFailsBeforeAnything)
{
    ScratchDir dir;
    Replay r;
    r.state.StartX = 3;
    EXPECT_EQ(commandMessage([&] { replayTrack(r.state, r.board, r.moves, dir.file("none.txt")); }),
              "File not found");
    EXPECT_FALSE(r.board.hasBitmap());
    EXPECT_TRUE(r.moves.lines.empty());
    EXPECT_EQ(r.state.PathX[2], Unwritten);
}

} // namespace
