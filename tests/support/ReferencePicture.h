#pragma once

#include "Color.h"

#include <cstdint>
#include <string>
#include <vector>

// The board's picture worked out from docs/internals.md's painting rules
// alone, in 64-bit arithmetic with the tests' one colour table: it shares no
// code with the race library's painting, which it checks.
namespace reference {

constexpr int BoardSize = 240;

// The board's colours as red, green, blue.
constexpr race::Color White = race::rgb(255, 255, 255);
constexpr race::Color Black = race::rgb(0, 0, 0);
constexpr race::Color Aqua = race::rgb(0, 255, 255);
constexpr race::Color Red = race::rgb(255, 0, 0);
constexpr race::Color Green = race::rgb(0, 128, 0);
constexpr race::Color Lime = race::rgb(0, 255, 0);
constexpr race::Color Yellow = race::rgb(255, 255, 0);

// The colour of a map cell byte, from the map format's table.
race::Color cellColour(char cell);

// 240 x 240 colours, row by row from the top.
using Picture = std::vector<race::Color>;

// A white board with the map of these lines painted on it, cell after cell
// in reading order.
Picture mapPicture(const std::vector<std::string>& lines);

// Paints the yellow car square of position (x, y) for a map of rows > 0
// lines whose last line holds cols > 0 cells.
void addCarSquare(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t rows, std::int32_t cols);

} // namespace reference
