/*
 * Clips each square to the board and keeps the distinct results in a set.
 */
#include "ShownSquares.h"

#include <algorithm>

namespace race {

void ShownSquares::add(const Rect& square)
{
    const std::int64_t left = std::max<std::int64_t>(square.left, 0);
    const std::int64_t top = std::max<std::int64_t>(square.top, 0);
    const std::int64_t right = std::min<std::int64_t>(square.right, board_.width());
    const std::int64_t bottom = std::min<std::int64_t>(square.bottom, board_.height());
    // On a board 240 wide, a square from 250 to 260 clips to 250 .. 240 and is skipped.
    if (left < right && top < bottom)
        squares_.insert({left, top, right, bottom});
}

} // namespace race
