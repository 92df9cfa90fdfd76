#pragma once

#include "Board.h"
#include "FileOpener.h"
#include "LineBuffer.h"
#include "MoveList.h"
#include "RaceState.h"
#include "TextFile.h"
#include "TrackField.h"

#include <cstdint>
#include <string>

namespace race {

// Moves a replay keeps at most: PathX/PathY hold entries up to 100.
constexpr int MaxTrackMoves = RaceState::PathSize - 2;
inline constexpr const char* TrackTooLongMessage = "Trať je příliš dlouhá: nejvýše 99 tahů";

// The two fields of a track line. a gathers the text before the first ","
// or space; b the characters that follow a space, up to the next ",".
struct MoveFields {
    TrackField a;
    TrackField b;
};

// Reads the next line of file and splits it, as its bytes arrive, into
// fields: "," sets state 1, a space state 2; any other character goes to a
// in state 0, to b in state 2, and is dropped in state 1. lineBuffer gets the
// line's first bytes. Stops reading, leaving the rest of the line unread,
// once the move's outcome is decided: a can no longer be valid and its text
// is known (it has ended or is cut), or a has ended valid and the same holds
// for b. Otherwise the line is read to its end. Either way a.integer() and
// then b.integer() give what the whole line would give.
void parseMove(TextFile& file, LineBuffer& lineBuffer, MoveFields& fields);

// Paints the car square for position (x, y) in yellow. rows == 0 or
// cols == 0 throws CommandError "Division by zero" after the pen is set and
// before anything is drawn.
void paintCar(Board& board, std::int32_t x, std::int32_t y, std::int32_t rows, std::int32_t cols);

// Replays the track file at path from the start cell: for each line, read
// by parseMove, adds its accelerations to the velocity and the velocity to the
// position, paints the car, appends "X , Rows-Y" to moves and stops the car
// on a wall. A failure (file, conversion, no map, a 100th move) stops the
// replay with what was done before it kept; the file is closed. Memory stays
// bounded whatever the file: no line is held whole.
void replayTrack(RaceState& state, Board& board, LineBuffer& lineBuffer, MoveList& moves,
                 const std::string& path, const FileOpener& openFile = openTextFile);

} // namespace race
