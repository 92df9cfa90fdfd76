/*
 * Works out the picture that a map and its car squares should give, and compares a board with it.
 * referenceMapPicture makes the white picture and paints the map; addCarSquare then paints over
 * that same picture, so the map has to come first; samePicture takes the finished result. Both
 * painters leave clipping to fill, so the edges they compute may lie off the board.
 */
#include "ReferencePicture.h"

#include "PictureDifference.h"

#include <algorithm>
#include <cstdio>

namespace fuzzref {

// The colours of the map format's table, as red, green, blue.
race::Color cellColour(char cell)
{
    switch (cell) {
    case 'X': return race::rgb(0, 0, 0);
    case 'S': return race::rgb(0, 255, 255);
    case 'C': return race::rgb(255, 0, 0);
    case '.': return race::rgb(0, 128, 0);
    case ':': return race::rgb(0, 255, 0);
    default: return race::rgb(255, 255, 255);
    }
}

namespace {

// The 32-bit two's complement value of v.
std::int64_t wrap(std::int64_t v)
{
    // Works on the low 32 bits, then moves the upper half below zero: 0x80000000 gives -2147483648
    // and 0xFFFFFFFF gives -1.
    v &= 0xFFFFFFFF;
    return v >= 0x80000000 ? v - 0x100000000 : v;
}

// Colours columns first .. last of rows top .. bottom, clipped to the board.
void fill(Picture& picture, std::int64_t first, std::int64_t last, std::int64_t top, std::int64_t bottom,
          race::Color colour)
{
    // Clamping first keeps the index within the picture and the loops short even for edges near
    // 2^31; a range wholly outside ends with first > last and paints nothing.
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, BoardSize - 1);
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, BoardSize - 1);
    for (std::int64_t y = top; y <= bottom; ++y)
        for (std::int64_t x = first; x <= last; ++x)
            picture[static_cast<std::size_t>(y * BoardSize + x)] = colour;
}

} // namespace

Picture referenceMapPicture(const std::vector<std::string>& lines)
{
    Picture picture(BoardSize * BoardSize, race::rgb(255, 255, 255));
    const auto rows = static_cast<std::int64_t>(lines.size());
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r)];
        const auto length = static_cast<std::int64_t>(line.size());
        const std::int64_t top = (rows - r - 1) * BoardSize / rows;
        for (std::int64_t i = 0; i < length; ++i) {
            // A cell reaches into its right neighbour, which is painted later and wins: of 100
            // cells, cell 1 covers columns 2 to 4 and cell 2 repaints from 4.
            const std::int64_t left = i * BoardSize / length;
            fill(picture, left, left + BoardSize / length, top, top + 255 / rows,
                 cellColour(line[static_cast<std::size_t>(i)]));
        }
    }
    return picture;
}

void addCarSquare(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t rows, std::int32_t cols)
{
    // The product wraps before the division, which rounds toward zero: y = 0 with 100 rows gives
    // -240 / 100 = -2, so a square can start above the board and still show.
    const std::int64_t top = wrap((std::int64_t{y} - 1) * BoardSize) / rows;
    const std::int64_t left = wrap(std::int64_t{x} * BoardSize) / cols;
    const std::int64_t right = wrap(left + BoardSize / cols + 1);
    // A row beyond 2^31 - 1 wraps to a negative one: off the board either way.
    const std::int64_t bottom = top + BoardSize / rows;
    // With cols = 1, left = 2147483520 puts right at -2147483535; the line then runs backward and
    // crosses every column of the board.
    if (right > left)
        fill(picture, left, right - 1, top, bottom, race::rgb(255, 255, 0));
    else if (right < left)
        fill(picture, right + 1, left, top, bottom, race::rgb(255, 255, 0));
}

bool samePicture(const race::Board& board, const Picture& picture)
{
    if (!board.hasBitmap() || board.width() != BoardSize || board.height() != BoardSize) {
        std::fprintf(stderr, "board: no %d x %d bitmap\n", BoardSize, BoardSize);
        return false;
    }
    const std::string difference = pictureDifference(board.pixels(), picture, BoardSize);
    if (!difference.empty())
        std::fprintf(stderr, "board: %s\n", difference.c_str());
    return difference.empty();
}

} // namespace fuzzref
