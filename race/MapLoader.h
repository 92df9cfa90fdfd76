#pragma once

#include "Board.h"
#include "FileOpener.h"
#include "RaceState.h"

#include <cstdint>
#include <string>

namespace race {

// Limits of a map file: RaceState's table, and the raw bytes, stray CRs
// included, the count pass reads before it refuses a file.
constexpr int MaxMapRows = RaceState::MapSize;
constexpr int MaxMapColumns = RaceState::MapSize;
constexpr std::uint64_t MaxMapFileBytes = std::uint64_t{256} * 1024;
inline constexpr const char* MapTooLargeMessage = "Mapa je příliš velká: nejvýše 256 řádků po 256 znacích";

// Loads the map at path ("Map file" in docs/maps-and-tracks.md): whitens the board,
// refuses a file over the limits before the state changes, then sets Rows,
// Cols, Map, Text and the start and paints every cell; a failure keeps what
// was done.
void loadMap(RaceState& state, Board& board, const std::string& path,
             const FileOpener& openFile = &TextFile::open);

} // namespace race
