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
                 MapRowScratch& scratch)
{
    if (scratch.boardWidth != strips.boardWidth || scratch.length != strips.length) {
        // Strip after strip, each over the ones before: the first starts at
        // column 0 and each reaches the next one's left edge, so every pixel
        // up to the last right edge gets a cell. left = (i * W) div L, stepped
        // on from the cell before by additions alone: W = step * L + extra,
        // and rest = (i * W) mod L.
        scratch.boardWidth = strips.boardWidth;
        scratch.length = strips.length;
        scratch.cellAt.assign(static_cast<std::size_t>(strips.boardWidth), 0);
        const std::int32_t step = strips.boardWidth / strips.length;
        const std::int32_t extra = strips.boardWidth % strips.length;
        std::int32_t left = 0;
        std::int32_t rest = 0;
        std::int32_t right = 0;
        for (std::int32_t i = 0; i < strips.length; ++i) {
            right = std::min(left + strips.width, strips.boardWidth);
            for (std::int32_t x = left; x < right; ++x)
                scratch.cellAt[static_cast<std::size_t>(x)] = i;
            left += step;
            rest += extra;
            if (rest >= strips.length) {
                rest -= strips.length;
                ++left;
            }
        }
        scratch.cellAt.resize(static_cast<std::size_t>(right));
        scratch.line.resize(scratch.cellAt.size());
    }
    for (std::size_t x = 0; x < scratch.cellAt.size(); ++x)
        scratch.line[x] = colourOf[cells[scratch.cellAt[x]]];
    board.drawRows(0, strips.top, strips.lastRowOffset, scratch.line.data(),
                   static_cast<std::int32_t>(scratch.line.size()));
}

} // namespace race
