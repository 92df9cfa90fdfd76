#pragma once

#include "Board.h"

#include <array>
#include <cstdint>
#include <set>

namespace race {

// The car squares painted on a board since its map: a square counts once
// for each distinct part of the board it covers, and not at all off it.
class ShownSquares {
public:
    explicit ShownSquares(const Board& board) : board_(board) {}

    void clear() { squares_.clear(); }
    // One more square painted, at any coordinate.
    void add(const Rect& square);
    int count() const { return static_cast<int>(squares_.size()); }

private:
    const Board& board_;
    // Left, top, right and bottom of each square clipped to the board.
    std::set<std::array<std::int64_t, 4>> squares_;
};

} // namespace race
