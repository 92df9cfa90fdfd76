#pragma once

#include "Board.h"
#include "FileOpener.h"
#include "MoveList.h"
#include "RaceState.h"
#include "TextFile.h"

#include <string>

namespace race {

// Moves a replay keeps at most: PathX/PathY hold entries up to 100.
constexpr int MaxTrackMoves = RaceState::PathSize - 2;
inline constexpr const char* TrackTooLongMessage = "Trať je příliš dlouhá: nejvýše 99 tahů";

// Replays the track at path ("Track file" in docs/maps-and-tracks.md): a yellow
// square and a listLine() in moves per move, which also keeps the count, the
// wall stops and the last line. A failure ends it, keeping what was done; no
// line is held whole, so memory stays bounded whatever the file.
void replayTrack(RaceState& state, Board& board, MoveList& moves, const std::string& path,
                 const FileOpener& openFile = &TextFile::open);

} // namespace race
