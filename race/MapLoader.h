#pragma once

#include "Board.h"
#include "FileOpener.h"
#include "RaceState.h"

#include <cstdint>
#include <string>

namespace race {

// Limits of a map file: RaceState's table, and the raw bytes the count pass
// reads at most before it refuses a file (stray CRs count; a map of 256
// lines of 256 cells with CR LF ends is 66 048 bytes).
constexpr int MaxMapRows = RaceState::MapSize;
constexpr int MaxMapColumns = RaceState::MapSize;
constexpr std::uint64_t MaxMapFileBytes = std::uint64_t{256} * 1024;
inline constexpr const char* MapTooLargeMessage = "Mapa je příliš velká: nejvýše 256 řádků po 256 znacích";

// Loads the map file at path: whitens the board, counts the lines into Rows,
// then reads the file again and, line by line, sets Cols and
// the Map cells, the start cell for every "S", and paints every cell: "X"
// black, "S" aqua, "C" red, "." green, ":" lime, any other byte white.
// A file over the limits is refused (CommandError MapTooLargeMessage) during
// the count pass, before the state changes. Failures to open or read throw
// InOutError; what was done before them stays. openFile opens the file
// (a seam for the tests and fuzzers, which hand in texts held in memory).
void loadMap(RaceState& state, Board& board, const std::string& path,
             const FileOpener& openFile = &TextFile::open);

} // namespace race
