#include "BoardGeometry.h"

#include "Board.h"

#include <algorithm>
#include <limits>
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

void paintSpan(Board& board, const Span& span)
{
    board.drawLines(span.left, span.right, span.top, span.lastRow);
}

void paintMapRow(Board& board, const MapRowStrips& strips, const unsigned char* cells, const Color* colourOf,
                 std::vector<Color>& line)
{
    const std::int32_t w = strips.boardWidth;
    const std::int32_t length = strips.length;
    // Where n = i * W stays below 2^32 / L for every cell, n div L is
    // (n * m) >> 32 with m = ceil(2^32 / L): m * L = 2^32 + e with e < L, so
    // the product's excess n * e / 2^32 stays below 1 / L and never reaches the
    // next multiple of L. 240 * 255 * 256 is about 15.7 million.
    const std::int64_t limit = std::int64_t{1} << 32;
    if (w < 0 || std::int64_t{length - 1} * w * length >= limit) {
        for (std::int32_t i = 0; i < length; ++i) {
            board.setPenColor(colourOf[cells[i]]);
            paintSpan(board, mapCellStrip(strips, i));
        }
        return;
    }
    // left_0 = 0 and every strip reaches the next one's left edge, so the
    // strips cover the columns 0 .. last right - 1 without a gap. The line
    // has room for the last strip's overhang beyond the board.
    const std::uint64_t m = (static_cast<std::uint64_t>(limit) + static_cast<std::uint64_t>(length) - 1) /
                            static_cast<std::uint64_t>(length);
    const std::int32_t width = strips.width;
    line.resize(static_cast<std::size_t>(w) + static_cast<std::size_t>(width));
    std::int32_t left = 0;
    for (std::int32_t i = 0; i < length; ++i) {
        const std::uint64_t n = static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(w);
        left = static_cast<std::int32_t>((n * m) >> 32);
        Color* const strip = line.data() + left;
        const Color colour = colourOf[cells[i]];
        for (std::int32_t k = 0; k < width; ++k)
            strip[k] = colour;
    }
    const std::int64_t right = std::int64_t{left} + width;
    board.drawRows(0, strips.top, strips.lastRow, line.data(),
                   static_cast<std::int32_t>(std::min<std::int64_t>(right, w)));
    board.setPenColor(colourOf[cells[length - 1]]);
    if (strips.lastRow >= 0)
        board.moveTo(static_cast<std::int32_t>(right), add32(strips.top, strips.lastRow));
}

} // namespace race
