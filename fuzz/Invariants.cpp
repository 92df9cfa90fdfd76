#include "Invariants.h"

#include "PictureDifference.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fuzzref {

bool onlyColors(const race::Board& board, std::initializer_list<race::Color> colors)
{
    // Boards are painted in runs of one colour: look up only where it changes.
    race::Color accepted = *colors.begin();
    const race::Color* const end = board.pixels().data() + board.pixels().size();
    for (const race::Color* p = board.pixels().data(); p != end; ++p) {
        const race::Color c = *p;
        if (c == accepted)
            continue;
        if (std::find(colors.begin(), colors.end(), c) == colors.end())
            return false;
        accepted = c;
    }
    return true;
}

bool wallsMatch(const race::RaceState& state, const std::vector<std::string>& lines)
{
    // Rows from lines.size() on and columns from the longest line on hold no
    // wall: compared with zeros in one memcmp a column, and one for the rest.
    static constexpr std::int32_t Zeros[race::RaceState::MapSize][race::RaceState::MapSize] = {};
    const std::size_t rows = std::min<std::size_t>(lines.size(), race::RaceState::MapSize);
    std::size_t longest = 0;
    for (std::size_t row = 0; row < rows; ++row)
        longest = std::max(longest, std::min<std::size_t>(lines[row].size(), race::RaceState::MapSize));
    for (std::size_t col = 0; col < longest; ++col) {
        for (std::size_t row = 0; row < rows; ++row) {
            const bool wall = col < lines[row].size() && lines[row][col] == 'X';
            if (state.Map[col][row] != (wall ? 1 : 0))
                return false;
        }
        if (std::memcmp(&state.Map[col][rows], Zeros, (256 - rows) * sizeof(std::int32_t)) != 0)
            return false;
    }
    return std::memcmp(&state.Map[longest], Zeros, (256 - longest) * sizeof Zeros[0]) == 0;
}

bool samePicture(const race::Board& board, const reference::Picture& picture)
{
    using reference::BoardSize;
    // The size is settled first because pictureDifference() is given only BoardSize.
    if (!board.hasBitmap() || board.width() != BoardSize || board.height() != BoardSize) {
        std::fprintf(stderr, "board: no %d x %d bitmap\n", BoardSize, BoardSize);
        return false;
    }
    const std::string difference = pictureDifference(board.pixels(), picture, BoardSize);
    if (!difference.empty())
        std::fprintf(stderr, "board: %s\n", difference.c_str());
    return difference.empty();
}

namespace {

bool within(race::Color c, std::initializer_list<race::Color> colors)
{
    return std::find(colors.begin(), colors.end(), c) != colors.end();
}

// Every colour reference pictures are painted in is one of colors.
bool paletteWithin(std::initializer_list<race::Color> colors, bool cars)
{
    bool all = within(reference::White, colors) && (!cars || within(reference::Yellow, colors));
    for (int byte = 0; byte < 256; ++byte)
        all = all && within(reference::cellColour(static_cast<char>(byte)), colors);
    return all;
}

} // namespace

BoardCheck checkBoard(const race::Board& board, const reference::Picture& picture,
                      std::initializer_list<race::Color> colors, bool cars)
{
    using reference::BoardSize;
    const std::vector<race::Color>& pixels = board.pixels();
    // memcmp: the sanitizer checks the two ranges once, then the C library compares.
    const bool same = board.width() == BoardSize && board.height() == BoardSize &&
                      pixels.size() == picture.size() &&
                      std::memcmp(pixels.data(), picture.data(), pixels.size() * sizeof(race::Color)) == 0;
    const bool allowed = (same && paletteWithin(colors, cars)) || onlyColors(board, colors);
    // The differing pixels are named as samePicture() names them.
    return {allowed, same || samePicture(board, picture)};
}

} // namespace fuzzref
