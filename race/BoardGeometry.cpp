#include "BoardGeometry.h"

#include "Board.h"

#include <algorithm>
#include <vector>

namespace race {

MapRowStrips mapRowStrips(std::int32_t boardWidth, std::int32_t boardHeight, std::int32_t rows,
                          std::int32_t row, std::int32_t length)
{
    const std::int32_t top = div32(mul32(sub32(sub32(rows, row), 1), boardHeight), rows);
    const std::int32_t width = add32(div32(boardWidth, length), 1);
    return {boardWidth, length, width, top, div32(MapStripHeightBase, rows)};
}

Span carSquare(std::int32_t boardWidth, std::int32_t boardHeight, std::int32_t x, std::int32_t y,
               std::int32_t rows, std::int32_t cols)
{
    const std::int32_t top = div32(mul32(sub32(y, 1), boardHeight), rows);
    const std::int32_t left = div32(mul32(x, boardWidth), cols);
    const std::int32_t right = add32(add32(left, div32(boardWidth, cols)), 1);
    return {left, right, top, div32(boardWidth, rows)};
}

void paintMapRow(Board& board, const MapRowStrips& strips, const unsigned char* cells, const Color* colourOf,
                 std::vector<Color>& line)
{
    // The first strip starts at column 0 and each one reaches the next one's
    // left edge, so the strips cover the line up to the last one's right
    // edge without a gap; that edge lies at most strips.width past the board.
    line.resize(static_cast<std::size_t>(strips.boardWidth) + static_cast<std::size_t>(strips.width));
    // left = (i * W) div L, stepped on from the cell before by additions
    // alone: W = step * L + extra, and rest = (i * W) mod L.
    const std::int32_t step = strips.boardWidth / strips.length;
    const std::int32_t extra = strips.boardWidth % strips.length;
    std::int32_t left = 0;
    std::int32_t rest = 0;
    std::int32_t right = 0;
    for (std::int32_t i = 0; i < strips.length; ++i) {
        right = left + strips.width;
        std::fill(line.begin() + left, line.begin() + right, colourOf[cells[i]]);
        left += step;
        rest += extra;
        if (rest >= strips.length) {
            rest -= strips.length;
            ++left;
        }
    }
    board.drawRows(0, strips.top, strips.lastRowOffset, line.data(), std::min(right, strips.boardWidth));
}

} // namespace race
