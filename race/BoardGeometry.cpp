#include "BoardGeometry.h"

#include "Int32.h"

namespace race {

namespace {

// What 1-pixel lines from (from, top + j) to (to, top + j), j = 0 ..
// lastRowOffset, cover: the end point is left out, so a line drawn backward
// (to < from) covers to + 1 .. from. A row past 2^31 - 1 would wrap to a
// negative one, off the board as well.
Rect lines(std::int32_t from, std::int32_t to, std::int32_t top, std::int32_t lastRowOffset)
{
    const std::int64_t left = to >= from ? from : std::int64_t{to} + 1;
    const std::int64_t right = to >= from ? to : std::int64_t{from} + 1;
    return {left, top, right, std::int64_t{top} + lastRowOffset + 1};
}

} // namespace

MapRow mapRow(std::int32_t boardWidth, std::int32_t boardHeight, std::int32_t rows, std::int32_t row,
              std::int32_t length)
{
    const std::int32_t top = div32(mul32(sub32(sub32(rows, row), 1), boardHeight), rows);
    const std::int32_t width = add32(div32(boardWidth, length), 1);
    return {boardWidth, length, width, top, div32(MapStripHeightBase, rows)};
}

Rect mapStrip(const MapRow& row, std::int32_t i)
{
    const std::int32_t left = div32(mul32(i, row.boardWidth), row.length);
    return lines(left, add32(left, row.width), row.top, row.lastRowOffset);
}

Rect carSquare(std::int32_t boardWidth, std::int32_t boardHeight, std::int32_t x, std::int32_t y,
               std::int32_t rows, std::int32_t cols)
{
    const std::int32_t top = div32(mul32(sub32(y, 1), boardHeight), rows);
    const std::int32_t left = div32(mul32(x, boardWidth), cols);
    const std::int32_t right = add32(add32(left, div32(boardWidth, cols)), 1);
    return lines(left, right, top, div32(boardWidth, rows));
}

} // namespace race
