/*
 * Checks a whole board or wall map against an expected state and answers with a bool.
 * samePicture() also prints the reason for a mismatch to stderr.
 */
#include "Invariants.h"

#include "PictureDifference.h"

#include <algorithm>
#include <cstdio>

namespace fuzzref {

bool onlyColors(const race::Board& board, std::initializer_list<race::Color> colors)
{
    // Boards are painted in runs of one colour: look up only where it changes.
    race::Color accepted = *colors.begin();
    for (const race::Color c : board.pixels()) {
        if (c == accepted)
            continue;
        // Reached only when the colour differs from the last accepted one, so a long run costs one
        // search.
        if (std::find(colors.begin(), colors.end(), c) == colors.end())
            return false;
        accepted = c;
    }
    return true;
}

bool wallsMatch(const race::RaceState& state, const std::vector<std::string>& lines)
{
    for (std::size_t col = 0; col < 256; ++col) {
        for (std::size_t row = 0; row < 256; ++row) {
            // The bounds tests must precede the indexing. Missing rows and short lines count as no
            // wall: for the single line "X.", only Map[0][0] may be 1.
            const bool wall = row < lines.size() && col < lines[row].size() && lines[row][col] == 'X';
            if (state.Map[col][row] != (wall ? 1 : 0))
                return false;
        }
    }
    return true;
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

} // namespace fuzzref
