/*
 * Compares two pictures and words the result for a test's failure message. Equal pictures give an
 * empty string, and unequal sizes are reported before any pixel is looked at, so the loop can
 * index both vectors with one counter.
 */
#include "PictureDifference.h"

namespace {

constexpr std::size_t NamedPixels = 5;

std::string rgbText(race::Color c)
{
    return "rgb(" + std::to_string(race::redOf(c)) + "," + std::to_string(race::greenOf(c)) + "," +
           std::to_string(race::blueOf(c)) + ")";
}

} // namespace

std::string pictureDifference(const std::vector<race::Color>& actual,
                              const std::vector<race::Color>& expected, int width)
{
    if (actual == expected)
        return "";
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " pixels for " + std::to_string(expected.size());
    std::size_t differing = 0;
    std::string where;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i])
            continue;
        // Counts every difference but describes only the first NamedPixels. The index gives column
        // and row: i = 5 at width 3 is (2,1).
        if (++differing <= NamedPixels) {
            const std::size_t w = static_cast<std::size_t>(width);
            where += (differing > 1 ? ", (" : "(") + std::to_string(i % w) + "," + std::to_string(i / w) +
                     ") " + rgbText(actual[i]) + " for " + rgbText(expected[i]);
        }
    }
    if (differing == 0)
        return "";
    return std::to_string(differing) + (differing == 1 ? " pixel differs: " : " pixels differ: ") + where +
           (differing > NamedPixels ? ", ..." : "");
}
