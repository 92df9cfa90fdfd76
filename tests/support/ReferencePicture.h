#pragma once

#include "Color.h"

#include <cstdint>
#include <string>
#include <vector>

// The board's picture worked out from docs/maps-and-tracks.md's painting rules
// alone, in 64-bit arithmetic with the tests' one colour table: it shares no
// code with the race library's painting, which it checks.
namespace reference {

constexpr int BoardSize = 240;

// The board's colours, from the tests' table.
#define COLOUR(name, red, green, blue) constexpr race::Color name = race::rgb(red, green, blue);
#include "BoardColours.def"
#undef COLOUR

// The colour of a map cell byte, from the map format's table.
race::Color cellColour(char cell);

// 240 x 240 colours, row by row from the top.
using Picture = std::vector<race::Color>;

// A white board with the map of these lines painted on it, cell after cell
// in reading order.
Picture mapPicture(const std::vector<std::string>& lines);
// The same into picture, which keeps its storage (for the fuzzers' runs).
void paintMapPicture(Picture& picture, const std::vector<std::string>& lines);

// Paints the yellow car square of position (x, y) for a map of rows > 0
// lines whose last line holds cols > 0 cells.
void addCarSquare(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t rows, std::int32_t cols);

} // namespace reference
