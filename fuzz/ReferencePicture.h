#pragma once

#include "Board.h"
#include "Color.h"

#include <cstdint>
#include <string>
#include <vector>

// The board picture worked out from the painting rules alone, in 64-bit
// arithmetic with its own colour table: it shares no code with the race
// library's painting, which it checks.
namespace fuzzref {

constexpr int BoardSize = 240;

// The colour of a map cell byte, from the map format's table.
race::Color cellColour(char cell);

// 240 x 240 colours, row by row from the top.
using Picture = std::vector<race::Color>;

// A white board with the map of these lines painted on it: cell i of line r
// (R lines, the line L bytes long) covers columns (i * 240) div L up to
// (i * 240) div L + 240 div L + 1, excluded, and rows ((R - r - 1) * 240) div R
// to that + 255 div R, clipped; cells are painted in reading order.
Picture referenceMapPicture(const std::vector<std::string>& lines);

// Paints the yellow car square of position (x, y) on picture, for a map of
// rows > 0 lines whose last line holds cols > 0 cells: rows
// ((y - 1) * 240) div R to that + 240 div R and columns from left =
// (x * 240) div C to left + 240 div C + 1, excluded, as a line from left to
// right without its end point (right may wrap below left), all in wrapping
// 32-bit arithmetic; clipped.
void addCarSquare(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t rows, std::int32_t cols);

// board has a bitmap equal to picture; if not, the differing pixels are
// written to stderr (pictureDifference()).
bool samePicture(const race::Board& board, const Picture& picture);

} // namespace fuzzref
