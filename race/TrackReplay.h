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

// Replays the track file at path from the start cell: for each line, adds
// its accelerations to the velocity and the velocity to the position, paints
// the car's square in yellow, appends "X , Rows-Y" to moves and stops the car
// on a wall. A line's first field is the text before its first "," or space,
// its second the characters that follow a space, up to the next ",". A failure (file, conversion, no
// map, a 100th move) stops the replay with what was done before it kept; the
// file is closed. Memory stays bounded whatever the file: no line is held
// whole. openFile opens the file (a seam for the tests and fuzzers, which
// hand in texts held in memory).
void replayTrack(RaceState& state, Board& board, MoveList& moves, const std::string& path,
                 const FileOpener& openFile = &TextFile::open);

} // namespace race
