#pragma once

#include "Color.h"
#include "Int32.h"

#include <cstdint>
#include <vector>

namespace race {

class Board;

// Where the two commands paint on the board: the map's cell strips and the
// car's squares. W and H are the board's width and height, R is Rows. All
// arithmetic is 32-bit and wraps (Int32.h); each product is formed before its
// division, and every division truncates toward zero.
//
// Across, both count the same way: in a line of L cells, cell i spans pixel
// columns left = (i * W) div L up to right = left + (W div L) + 1, right left
// out. A span is one column wider than the spacing of the cells, and the
// next cell, painted later, covers the overlap. Map strips take L from their
// own line; car squares from Cols, the length of the map's last line.
//
// Down, they count rows in opposite directions and take their heights from
// different numbers:
//  - map strip of row r (row 0 is the file's first line): rows are counted
//    from the bottom of the board, top = ((R - r - 1) * H) div R, and the
//    strip is MapStripHeightBase div R + 1 pixel rows tall, whatever H is;
//  - car square of row y: rows are counted from the top of the board,
//    top = ((y - 1) * H) div R, and the square is W div R + 1 pixel rows
//    tall, from the board's width.

// The number a map strip's height is worked out from: 255, the last row index
// of the 256-row map table, and not the board height. It makes every strip
// at least as tall as the distance to the next strip's top, so no gap shows
// between rows; the extra rows are covered by the row painted after it.
constexpr std::int32_t MapStripHeightBase = 255;

// A rectangle painted as lines: for j = 0 .. lastRowOffset, from
// (left, top + j) to (right, top + j), right left out; top + j wraps like the
// rest.
struct Span {
    std::int32_t left;
    std::int32_t right;
    std::int32_t top;
    std::int32_t lastRowOffset; // the last line's row less top
};

// What the strips of one map row share, worked out once per row.
struct MapRowStrips {
    std::int32_t boardWidth;    // W
    std::int32_t length;        // L, > 0
    std::int32_t width;         // W div L + 1
    std::int32_t top;           // ((R - r - 1) * H) div R
    std::int32_t lastRowOffset; // MapStripHeightBase div R
};

// The strips of row `row` of a map of `rows` lines whose line holds `length`
// cells. rows == 0 or length == 0 throws CommandError "Division by zero".
MapRowStrips mapRowStrips(std::int32_t boardWidth, std::int32_t boardHeight, std::int32_t rows,
                          std::int32_t row, std::int32_t length);

// What paintMapRow keeps from row to row: which cell shows at each pixel of
// a line of `length` cells on a board `boardWidth` wide (rows of one map
// mostly share their length), and the line of pixels itself.
struct MapRowScratch {
    std::int32_t boardWidth = -1;
    std::int32_t length = 0;
    std::vector<std::int32_t> cellAt; // up to the last strip's right edge, within the board
    std::vector<Color> line;
};

// Paints the strips of a map row of length cells, cell i in the colour
// colourOf[cells[i]] (colourOf has 256 entries, one per byte), as if strip
// after strip in reading order. All cells of a row cover the same pixel rows,
// so the row is worked out once as one line of pixels and that line is
// copied over the strip's height. W >= 0, as any board's width. The pen is
// left as it was: each command sets its colour and moves it before it draws.
void paintMapRow(Board& board, const MapRowStrips& strips, const unsigned char* cells, const Color* colourOf,
                 MapRowScratch& scratch);

// The car square for position (x, y) on a map of `rows` lines whose last line
// holds `cols` cells. rows == 0 or cols == 0 throws CommandError
// "Division by zero".
Span carSquare(std::int32_t boardWidth, std::int32_t boardHeight, std::int32_t x, std::int32_t y,
               std::int32_t rows, std::int32_t cols);

} // namespace race
