#include "ReferencePicture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace reference {

race::Color cellColour(char cell)
{
    switch (cell) {
    case 'X': return Black;
    case 'S': return Aqua;
    case 'C': return Red;
    case '.': return Green;
    case ':': return Lime;
    default: return White;
    }
}

namespace {

// The 32-bit two's complement value of v.
std::int64_t wrap(std::int64_t v)
{
    v &= 0xFFFFFFFF;
    return v >= 0x80000000 ? v - 0x100000000 : v;
}

// Colours columns first .. last of rows top .. bottom, clipped to the board.
void fill(Picture& picture, std::int64_t first, std::int64_t last, std::int64_t top, std::int64_t bottom,
          race::Color colour)
{
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, BoardSize - 1);
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, BoardSize - 1);
    if (first > last || top > bottom)
        return;
    for (std::int64_t x = first; x <= last; ++x)
        picture[static_cast<std::size_t>(top * BoardSize + x)] = colour;
    // The other rows copy the first: under the sanitizers a copy is checked
    // once, a loop at every pixel.
    const std::size_t width = static_cast<std::size_t>(last - first + 1);
    const race::Color* const row = picture.data() + top * BoardSize + first;
    for (std::int64_t y = top + 1; y <= bottom; ++y)
        std::memcpy(picture.data() + y * BoardSize + first, row, width * sizeof(race::Color));
}

} // namespace

// Cell i of line r (R lines, the line L bytes long) covers columns
// (i * 240) div L to that + 240 div L and rows ((R - r - 1) * 240) div R to
// that + 255 div R. No value leaves 64 bits, so nothing wraps.
Picture mapPicture(const std::vector<std::string>& lines)
{
    Picture picture;
    paintMapPicture(picture, lines);
    return picture;
}

void paintMapPicture(Picture& picture, const std::vector<std::string>& lines)
{
    // A copy, not a fill: into kept storage it is one memcpy.
    static const Picture white(BoardSize * BoardSize, White);
    picture.resize(white.size());
    std::memcpy(picture.data(), white.data(), white.size() * sizeof(race::Color));
    const auto rows = static_cast<std::int64_t>(lines.size());
    // The cells of a line share their rows, so that where they cover the
    // width without a gap every row of the line's band is the same: worked
    // out once, cell after cell, and copied down the band.
    std::array<race::Color, BoardSize> band{};
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r)];
        const auto length = static_cast<std::int64_t>(line.size());
        const std::int64_t top = (rows - r - 1) * BoardSize / rows;
        const std::int64_t bottom = top + 255 / rows;
        bool whole = length > 0;
        std::int64_t reach = 0; // columns 0 .. reach - 1 painted
        for (std::int64_t i = 0; i < length; ++i) {
            const std::int64_t left = i * BoardSize / length;
            const std::int64_t right = std::min<std::int64_t>(left + BoardSize / length, BoardSize - 1);
            whole = whole && left <= reach;
            reach = std::max(reach, right + 1);
            for (std::int64_t x = left; x <= right; ++x)
                band[static_cast<std::size_t>(x)] = cellColour(line[static_cast<std::size_t>(i)]);
        }
        if (whole && reach == BoardSize) {
            for (std::int64_t y = top; y <= std::min<std::int64_t>(bottom, BoardSize - 1); ++y)
                std::memcpy(picture.data() + y * BoardSize, band.data(), sizeof band);
            continue;
        }
        for (std::int64_t i = 0; i < length; ++i) {
            const std::int64_t left = i * BoardSize / length;
            fill(picture, left, left + BoardSize / length, top, bottom,
                 cellColour(line[static_cast<std::size_t>(i)]));
        }
    }
}

// Rows ((y - 1) * 240) div R to that + 240 div R; columns from left =
// (x * 240) div C to right = left + 240 div C + 1, drawn as a line from left
// to right without its end point, in wrapping 32-bit arithmetic: a right
// that wrapped below left draws the line backward, over right + 1 .. left.
void addCarSquare(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t rows, std::int32_t cols)
{
    const std::int64_t top = wrap((std::int64_t{y} - 1) * BoardSize) / rows;
    const std::int64_t left = wrap(std::int64_t{x} * BoardSize) / cols;
    const std::int64_t right = wrap(left + BoardSize / cols + 1);
    // A row beyond 2^31 - 1 wraps to a negative one: off the board either way.
    const std::int64_t bottom = top + BoardSize / rows;
    if (right > left)
        fill(picture, left, right - 1, top, bottom, Yellow);
    else if (right < left)
        fill(picture, right + 1, left, top, bottom, Yellow);
}

} // namespace reference
