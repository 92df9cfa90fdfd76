#pragma once

#include "MapText.h"

#include <cstdint>

namespace race {

// The data the two commands share, held by the window for the whole run.
// Every field starts at 0; nothing resets it as a whole.
struct RaceState {
    static constexpr int MapSize = 256;  // columns and rows of Map
    static constexpr int PathSize = 101; // PathX/PathY entries 0..100

    // Column and row of the car: entry 1 is the start, entry k + 1 the
    // position after move k; entry 0 is never used.
    std::int32_t PathX[PathSize] = {};
    std::int32_t PathY[PathSize] = {};
    std::int32_t StartX = 0;
    std::int32_t StartY = 0;
    // Lines of the map file loaded last.
    std::int32_t Rows = 0;
    // Wall flags by [column][row], 1 = wall.
    std::int32_t Map[MapSize][MapSize] = {};
    // Length of the map line read last.
    std::int32_t Cols = 0;
    // The bytes of the map lines read by the last load that got past its
    // count pass, which the board shows.
    MapText Text;

    // Whether (col, row) is on the map's grid, Cols x Rows, where the car's
    // squares are placed.
    bool isOnMap(std::int32_t col, std::int32_t row) const
    {
        return col >= 0 && col < Cols && row >= 0 && row < Rows;
    }

    // Map[col][row] == 1 for 0 <= col, row < 256; no wall anywhere else.
    bool isWall(std::int32_t col, std::int32_t row) const
    {
        return col >= 0 && col < MapSize && row >= 0 && row < MapSize && Map[col][row] == 1;
    }
};

} // namespace race
