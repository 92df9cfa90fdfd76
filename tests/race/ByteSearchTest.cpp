// The search for the next line end or field separator: the exact place of
// the first byte of the set, wherever it stands (before, on or after the
// boundaries of the search's windows), and the end when there is none.
#include "ByteSearch.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

const std::string_view LineEnds("\n\r\x1a", 3);

// Places around the boundaries of the search's 1024-byte windows.
constexpr std::size_t Places[] = {0, 1, 1023, 1024, 1025, 2047, 2048, 2049, 4000, 70000};

TEST(FindAny, FindsTheFirstByteOfTheSetWhereverItStands)
{
    for (const std::size_t place : Places) {
        for (const char c : LineEnds) {
            std::string bytes(place + 100, 'a');
            bytes[place] = c;
            bytes[place + 1 + place % 7] = '\n'; // a later one is not the first
            const char* first = bytes.data();
            EXPECT_EQ(race::findAny(first, first + bytes.size(), LineEnds) - first,
                      static_cast<std::ptrdiff_t>(place))
                << "byte " << int(c) << " at " << place;
        }
    }
}

TEST(FindAny, GivesTheEndWhenNoByteOfTheSetIsThere)
{
    for (const std::size_t length : Places) {
        // A separator just past the end must not be found.
        std::string bytes(length, 'a');
        bytes += ',';
        const char* first = bytes.data();
        EXPECT_EQ(race::findAny(first, first + length, ", ") - first, static_cast<std::ptrdiff_t>(length))
            << "length " << length;
    }
}

TEST(FindAny, TakesTheEarliestOfSeveral)
{
    std::string bytes(1000, 'a');
    bytes[300] = ' ';
    bytes[200] = ',';
    const char* first = bytes.data();
    EXPECT_EQ(race::findAny(first, first + bytes.size(), ", ") - first, 200);
    EXPECT_EQ(race::findAny(first + 201, first + bytes.size(), ", ") - first, 300);
}

} // namespace
