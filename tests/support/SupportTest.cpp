// The shared test support checked on its own, so that a comparison that
// always agreed could not pass the tests that rely on it.
#include "CaseName.h"
#include "CommandError.h"
#include "CommandMessage.h"
#include "PictureDifference.h"
#include "ReferencePicture.h"
#include "ScratchDir.h"
#include "TestData.h"
#include "VectorMoveList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using race::Color;
using race::rgb;

const Color W = reference::White;
const Color Y = reference::Yellow;

// Pixels stand row after row, so width turns an index into a place: index 5 at width 3 is (2,1).
struct DifferenceCase {
    const char* name;
    std::vector<Color> actual;
    std::vector<Color> expected;
    int width;
    // The whole message, compared to the letter; "" when the pictures agree.
    std::string difference;
};

std::vector<DifferenceCase> differenceCases()
{
    // The rows pin the wording too: singular or plural, each colour's channels in order, and at
    // most five places before "...", while the count still covers all six. Pictures of unequal
    // length give their two lengths alone, with no pixel named.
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

// googletest takes only letters, digits and underscores in a test's name, and no name twice in a
// suite.
INSTANTIATE_TEST_SUITE_P(Table, PictureDifferenceTest, testing::ValuesIn(differenceCases()), CaseName());

// Worked out by hand: columns x0 .. x1 and rows y0 .. y1 of colour, over white.
reference::Picture boxes(const std::vector<std::tuple<Color, int, int, int, int>>& rects)
{
    reference::Picture picture(240 * 240, W);
    // Both ends of a range are painted, and a later box covers an earlier one. The ranges must
    // stay within 0 .. 239, as nothing here clips them: {Y, 40, 48, 20, 30} is 9 columns by 11
    // rows, its first pixel at index 20 * 240 + 40 = 4840.
    for (const auto& [colour, x0, x1, y0, y1] : rects)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                picture[static_cast<std::size_t>(y * 240 + x)] = colour;
    return picture;
}

// Neighbouring strips and cells overlap, and the one painted later keeps the shared pixels: rows
// 120 .. 127 go to the red strip, so black and green begin at 128, and column 120 goes to green,
// so black ends at 119.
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
    reference::addCarSquare(square, 5, 3, 24, 30);
    EXPECT_EQ(pictureDifference(square, boxes({{Y, 40, 48, 20, 30}}), 240), "");
    // C = 1, x = 8947848: the right edge wraps below the left, and the line
    // drawn backward covers every column.
    reference::Picture wrapped(240 * 240, W);
    // The left edge, 8947848 * 240 = 2147483520, still fits a 32-bit int; 240 more is 2147483760,
    // past the largest value 2147483647, and wraps to -2147483536.
    reference::addCarSquare(wrapped, 8947848, 1, 1, 1);
    EXPECT_EQ(pictureDifference(wrapped, boxes({{Y, 0, 239, 0, 239}}), 240), "");
}

TEST(CommandMessageTest, ReturnsTheWholeMessageOfACommandError)
{
    using namespace std::string_literals;
    // The s suffix takes the literal's full length; made from a plain char pointer, the string
    // would end at the NUL, after "'1".
    const std::string withNul = "'1\0' is not a valid integer value"s;
    // Checked first, since a string already cut at the NUL would let a commandMessage that cuts
    // there pass as well.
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
    // Another kind of exception keeps its type on the way out, so that a fault in a test is not
    // read as a command's message.
    EXPECT_THROW(commandMessage([] { throw std::logic_error("not a command's"); }), std::logic_error);
}

TEST(VectorMoveListTest, KeepsTheLinesInOrder)
{
    VectorMoveList moves;
    // The lines go in through the base class's add and reach the vector by the overridden append.
    // The repeated and the empty line show that none is merged or dropped.
    race::MoveList& list = moves;
    list.add("5 , 21", false);
    list.add("", true);
    list.add("5 , 21", false);
    EXPECT_EQ(moves.lines, (std::vector<std::string>{"5 , 21", "", "5 , 21"}));
}

TEST(TestDataTest, ReadsAFixtureFileByName)
{
    const std::string map = testData("start-and-wall-24x30.map");
    // 24 lines of 30 cells, each with its "\n"; the second line therefore starts at byte 31.
    ASSERT_EQ(map.size(), 24u * 31u);
    EXPECT_EQ(map.substr(31, 31), "  S" + std::string(27, ' ') + "\n");
    EXPECT_EQ(testDataPath("start-and-wall-24x30.map").substr(0, 1), "/");
}

TEST(TestDataTest, ThrowsForAMissingFile)
{
    // An empty string instead would pass for an empty map.
    EXPECT_THROW(testData("no-such-fixture.map"), std::runtime_error);
}

// The scratch files are as big as asked, with their bytes where asked, on
// every architecture: sizes at and past 4 GiB do not wrap in a 32-bit off_t.
constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
// The 64-bit type carries into the products below: 4 * GiB is 4294967296, which 32 bits would turn
// into 0.
constexpr std::uint64_t GiB = std::uint64_t{1} << 30;

struct ScratchFileCase {
    const char* name;
    std::function<std::string(const ScratchDir& dir)> make; // "" where the file system refuses
    std::uint64_t size;
    // The length of the string is also the number of bytes read at the offset.
    std::vector<std::pair<std::uint64_t, std::string>> bytesAt; // offset, the bytes found there
};

// googletest finds this by the argument's namespace, so it must stay beside the type; without it a
// failure prints the object's raw bytes.
void PrintTo(const ScratchFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// count bytes of the file at offset, or fewer where it ends.
std::string bytesAt(const std::string& path, std::uint64_t offset, std::size_t count)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return "(cannot open)";
    std::string bytes(count, '?');
    // Reads at the offset directly, so a place past 4 GiB costs no more than the start.
    const ssize_t got = ::pread(fd, bytes.data(), count, static_cast<off_t>(offset));
    ::close(fd);
    // Drops the '?' that no byte replaced: 3 bytes asked with 1 left give 1, and a failed read
    // gives "".
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

using Run = ScratchDir::Run;

class ScratchFileTest : public testing::TestWithParam<ScratchFileCase> {};

TEST_P(ScratchFileTest, HasTheSizeAndBytesAsked)
{
    const ScratchFileCase& c = GetParam();
    // One directory for each case, so that names may repeat between cases and a big file goes
    // before the next is made; skipping removes it too.
    ScratchDir dir;
    const std::string path = c.make(dir);
    if (path.empty())
        GTEST_SKIP() << "the file system refused to make the file";
    EXPECT_EQ(std::filesystem::file_size(path), c.size);
    for (const auto& [offset, bytes] : c.bytesAt)
        EXPECT_EQ(bytesAt(path, offset, bytes.size()), bytes) << "at offset " << offset;
}

// Expected bytes with a NUL inside are given with their length, as a bare literal would stop at
// the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, ScratchFileTest,
    testing::Values(
        ScratchFileCase{"sparse_empty", [](const ScratchDir& d) { return d.sparse("e", 0); }, 0, {{0, ""}}},
        ScratchFileCase{"sparse_4GiB",
                        [](const ScratchDir& d) { return d.sparse("s", 4 * GiB); },
                        4 * GiB,
                        {{4 * GiB - 2, std::string(2, '\0')}, {4 * GiB, ""}}},
        ScratchFileCase{"sparse_4GiB_plus_3",
                        [](const ScratchDir& d) { return d.sparse("s", 4 * GiB + 3); },
                        4 * GiB + 3,
                        {{4 * GiB + 1, std::string(2, '\0')}}},
        // Text on both sides of a hole that ends past 4 GiB.
        ScratchFileCase{"runs_across_4GiB",
                        [](const ScratchDir& d) {
                            // "ab" fills 0 and 1, the hole ends at 4 GiB + 1, and "cd" takes the
                            // last two bytes; the second check starts on the hole's last byte.
                            return d.writeRuns("r", {Run{"ab"}, Run{"", '\0', 4 * GiB}, Run{"cd"}});
                        },
                        4 * GiB + 4,
                        {{0, std::string("ab\0", 3)}, {4 * GiB + 1, std::string("\0cd", 3)}}},
        // A filled run longer than one write, a hole at the end.
        ScratchFileCase{
            "runs_filled_then_hole",
            [](const ScratchDir& d) {
                // The sevens fill 1 .. 3 MiB and the NULs the five bytes after. No data follows
                // this hole, so the file has its full size only if the hole itself lengthens it.
                return d.writeRuns("f", {Run{"x"}, Run{"", '7', 3 * MiB}, Run{"", '\0', 5}});
            },
            3 * MiB + 6,
            {{0, "x77"}, {3 * MiB - 1, std::string("77\0", 3)}, {3 * MiB + 5, std::string(1, '\0')}}},
        ScratchFileCase{"repeated_after_prefix",
                        [](const ScratchDir& d) { return d.writeRepeated("p", "S", '\r', 2 * MiB + 1); },
                        2 * MiB + 2,
                        {{0, "S\r"}, {2 * MiB, "\r\r"}}},
        ScratchFileCase{"written_bytes",
                        [](const ScratchDir& d) { return d.write("w", std::string("a\0b", 3)); },
                        3,
                        {{0, std::string("a\0b", 3)}}}),
    CaseName());

} // namespace
