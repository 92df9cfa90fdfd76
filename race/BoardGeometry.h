#pragma once

#include "Board.h"

#include <cstdint>

namespace race {

// Where map strips and car squares go on a board W wide and H tall, by the
// formulas of docs/maps-and-tracks.md: 32-bit wrapping arithmetic (Int32.h),
// each product before its division; rows == 0 or no cells throws "Division by zero".

// A map strip is 255 div R + 1 rows tall, R = rows: 255, the last row index of
// the 256-row map table, not H, so that no gap shows between strips.
constexpr std::int32_t MapStripHeightBase = 255;

// What the strips of one map row share: cell i spans columns
// (i * W) div L up to that + W div L + 1, from top = ((R - r - 1) * H) div R.
struct MapRow {
    std::int32_t boardWidth;    // W
    std::int32_t length;        // L, > 0
    std::int32_t width;         // W div L + 1
    std::int32_t top;           // ((R - r - 1) * H) div R
    std::int32_t lastRowOffset; // MapStripHeightBase div R
};

// Row `row` of a map of `rows` lines whose line holds `length` cells.
MapRow mapRow(std::int32_t boardWidth, std::int32_t boardHeight, std::int32_t rows, std::int32_t row,
              std::int32_t length);

// The strip of cell i of row.
Rect mapStrip(const MapRow& row, std::int32_t i);

// The car square of position (x, y) on a map of `rows` lines whose last line
// holds `cols` cells: rows counted from the top, ((y - 1) * H) div R, W div R + 1 tall.
Rect carSquare(std::int32_t boardWidth, std::int32_t boardHeight, std::int32_t x, std::int32_t y,
               std::int32_t rows, std::int32_t cols);

} // namespace race
