#pragma once

#include "Board.h"
#include "Color.h"
#include "RaceState.h"
#include "ReferencePicture.h"

#include <initializer_list>
#include <string>
#include <vector>

// Whole-table checks of the fuzz targets. They are compiled without coverage
// feedback, so that scanning the board and the map does not steer the fuzzer.
namespace fuzzref {

// Every pixel of the board is one of colors, which is not empty (true for a
// board without bitmap).
bool onlyColors(const race::Board& board, std::initializer_list<race::Color> colors);

// Map[col][row] is 1 exactly where row < lines.size(), col < lines[row].size()
// and lines[row][col] is "X"; 0 everywhere else.
bool wallsMatch(const race::RaceState& state, const std::vector<std::string>& lines);

// board has a bitmap equal to picture; if not, the differing pixels are
// written to stderr (pictureDifference()).
bool samePicture(const race::Board& board, const reference::Picture& picture);

// onlyColors(board, colors) and samePicture(board, picture), for a picture
// of reference::mapPicture() and, if cars, addCarSquare(). The pictures are
// compared in one memcmp; while they agree, the board's colours are the
// picture's, which are all in colors if the colours those two paint are.
struct BoardCheck {
    bool onlyColors;
    bool samePicture;
};
BoardCheck checkBoard(const race::Board& board, const reference::Picture& picture,
                      std::initializer_list<race::Color> colors, bool cars);

} // namespace fuzzref
