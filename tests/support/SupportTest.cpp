// The shared test support checked on its own, so that a comparison that
// always agreed could not pass the tests that rely on it.
#include "CaseName.h"
#include "CommandError.h"
#include "CommandMessage.h"
#include "PictureDifference.h"
#include "ReferencePicture.h"
#include "TestData.h"
#include "VectorMoveList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using race::Color;
using race::rgb;

const Color W = reference::White;
const Color Y = reference::Yellow;

// One row of the comparison table: two pictures, their shared width and the exact text expected.
// GoogleTest needs each name to be unique and made of letters, digits or underscores, as it
// becomes part of the test's name.
struct DifferenceCase {
    const char* name;
    std::vector<Color> actual;
    std::vector<Color> expected;
    int width;
    std::string difference;
};

// The rows cover equal and empty pictures, singular and plural wording, the cut after five named
// pixels, and sizes that differ. In one_pixel, index 5 at width 3 must come out as (2,1), which
// would show column and row swapped. red_and_blue_apart uses colours that differ just by
// exchanging two channels, so mixing those up would show too.
std::vector<DifferenceCase> differenceCases()
{
    return {
        {"same", {W, Y, W, W, Y, W}, {W, Y, W, W, Y, W}, 3, ""},
        {"empty", {}, {}, 3, ""},
        {"one_pixel",
         {W, W, W, W, W, Y},
         {W, W, W, W, W, W},
         3,
         "1 pixel differs: (2,1) rgb(255,255,0) for rgb(255,255,255)"},
        {"red_and_blue_apart",
         {rgb(1, 2, 3), W},
         {rgb(3, 2, 1), W},
         2,
         "1 pixel differs: (0,0) rgb(1,2,3) for rgb(3,2,1)"},
        {"two_pixels",
         {Y, W, W, Y},
         {W, W, W, W},
         2,
         "2 pixels differ: (0,0) rgb(255,255,0) for rgb(255,255,255), (1,1) rgb(255,255,0) for "
         "rgb(255,255,255)"},
        {"first_five_named",
         {Y, Y, Y, Y, Y, Y, W},
         {W, W, W, W, W, W, W},
         7,
         "6 pixels differ: (0,0) rgb(255,255,0) for rgb(255,255,255), (1,0) rgb(255,255,0) for "
         "rgb(255,255,255), "
         "(2,0) rgb(255,255,0) for rgb(255,255,255), (3,0) rgb(255,255,0) for rgb(255,255,255), "
         "(4,0) rgb(255,255,0) for rgb(255,255,255), ..."},
        {"sizes_differ", {W, W}, {W, W, W}, 3, "2 pixels for 3"},
    };
}

class PictureDifferenceTest : public testing::TestWithParam<DifferenceCase> {};

TEST_P(PictureDifferenceTest, NamesTheDifferingPixels)
{
    const DifferenceCase& c = GetParam();
    EXPECT_EQ(pictureDifference(c.actual, c.expected, c.width), c.difference);
}

INSTANTIATE_TEST_SUITE_P(Table, PictureDifferenceTest, testing::ValuesIn(differenceCases()), CaseName());

// Worked out by hand: columns x0 .. x1 and rows y0 .. y1 of colour, over white.
reference::Picture boxes(const std::vector<std::tuple<Color, int, int, int, int>>& rects)
{
    // Later boxes paint over earlier ones. Both bounds are inclusive and nothing is clipped, so
    // they must stay within 0..239.
    reference::Picture picture(240 * 240, W);
    for (const auto& [colour, x0, x1, y0, y1] : rects)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                picture[static_cast<std::size_t>(y * 240 + x)] = colour;
    return picture;
}

// The lines overlap on rows 120..127, and the second line, painted later, wins there; so the boxes
// of the first line start at row 128. Likewise the second cell takes column 120 from the first.
TEST(ReferencePictureTest, PaintsAMapAsWorkedOutByHand)
{
    // R = 2: row 0 from 120, 128 rows tall (clipped), in two cells 0..120
    // and 120..240; row 1 from 0 over 0..127, one cell.
    EXPECT_EQ(pictureDifference(reference::mapPicture({"X.", "C"}),
                                boxes({{reference::Red, 0, 239, 0, 127},
                                       {reference::Black, 0, 119, 128, 239},
                                       {reference::Green, 120, 239, 128, 239}}),
                                240),
              "");
}

TEST(ReferencePictureTest, PaintsCarSquaresAsWorkedOutByHand)
{
    // R = 24, C = 30, (5, 3): columns 40 .. 48, rows 20 .. 30.
    reference::Picture square(240 * 240, W);
    // Top is (3 - 1) * 240 / 24 = 20 and bottom 20 + 10 = 30. Left is 5 * 240 / 30 = 40 and right
    // 40 + 8 + 1 = 49, whose column is left out.
    reference::addCarSquare(square, 5, 3, 24, 30);
    EXPECT_EQ(pictureDifference(square, boxes({{Y, 40, 48, 20, 30}}), 240), "");
    // C = 1, x = 8947848: the right edge wraps below the left, and the line
    // drawn backward covers every column.
    reference::Picture wrapped(240 * 240, W);
    // Left is 8947848 * 240 = 2147483520, which still fits in 32 bits. Adding 241 gives
    // 2147483761, which wraps to -2147483535, so the columns run from just above that up to left
    // and are clipped to the whole board.
    reference::addCarSquare(wrapped, 8947848, 1, 1, 1);
    EXPECT_EQ(pictureDifference(wrapped, boxes({{Y, 0, 239, 0, 239}}), 240), "");
}

TEST(CommandMessageTest, ReturnsTheWholeMessageOfACommandError)
{
    using namespace std::string_literals;
    // The s suffix keeps the text after the NUL; a plain literal turned into a string would end at
    // it, with 2 characters. The size check makes sure of this first, since otherwise the
    // comparison below would prove nothing about NUL bytes.
    const std::string withNul = "'1\0' is not a valid integer value"s;
    ASSERT_EQ(withNul.size(), 33u);
    EXPECT_EQ(commandMessage([&] { throw race::CommandError(withNul); }), withNul);
    EXPECT_EQ(commandMessage([] { throw race::CommandError("File not found"); }), "File not found");
}

TEST(CommandMessageTest, SaysWhenTheCommandThrowsNothing)
{
    EXPECT_EQ(commandMessage([] {}), "(no error)");
}

TEST(CommandMessageTest, LetsOtherExceptionsThrough)
{
    // An unexpected exception must not be turned into text, or a test could take it for a
    // command's own message.
    EXPECT_THROW(commandMessage([] { throw std::logic_error("not a command's"); }), std::logic_error);
}

TEST(VectorMoveListTest, KeepsTheLinesInOrder)
{
    VectorMoveList moves;
    // Appends through the base interface, as code that knows just race::MoveList would. The empty
    // and the repeated line show that none is dropped or merged.
    race::MoveList& list = moves;
    list.append("5 , 21");
    list.append("");
    list.append("5 , 21");
    EXPECT_EQ(moves.lines, (std::vector<std::string>{"5 , 21", "", "5 , 21"}));
}

TEST(TestDataTest, ReadsAFixtureFileByName)
{
    const std::string map = testData("start-and-wall-24x30.map");
    // 24 lines of 30 cells, each with a newline, make 31 bytes a line; offset 31 is therefore the
    // start of the second line. The exact size would also reveal newlines changed to two bytes.
    ASSERT_EQ(map.size(), 24u * 31u);
    EXPECT_EQ(map.substr(31, 31), "  S" + std::string(27, ' ') + "\n");
    // A leading slash means an absolute path, which doesn't depend on the directory the tests are
    // run from.
    EXPECT_EQ(testDataPath("start-and-wall-24x30.map").substr(0, 1), "/");
}

TEST(TestDataTest, ThrowsForAMissingFile)
{
    // A missing fixture has to throw, as an empty string could pass for an empty map.
    EXPECT_THROW(testData("no-such-fixture.map"), std::runtime_error);
}

} // namespace
