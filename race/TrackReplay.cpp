#include "TrackReplay.h"

#include "BoardGeometry.h"
#include "ByteSearch.h"
#include "Color.h"
#include "CommandError.h"
#include "Int32.h"
#include "TrackField.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace race {

namespace {

// The two fields of a track line: first gathers the text before the first
// "," or space; second the characters that follow a space, up to the next ",".
struct MoveFields {
    TrackField first;
    TrackField second;
};

// Where parseMove is in a track line.
enum class FieldState {
    First,    // before any "," or space: characters go to the first field
    Dropping, // after a ",": characters are dropped up to the next space
    Second,   // after a space: characters go to the second field
};

// Whether the bytes read so far decide the move's outcome.
bool decided(const MoveFields& fields, FieldState state)
{
    if (state == FieldState::First)
        return !fields.first.canBeValid() && fields.first.cut();
    if (!fields.first.value())
        return true;
    return !fields.second.canBeValid() && fields.second.cut();
}

// Length of the run at the start of bytes that holds neither "," nor space.
std::size_t fieldRun(std::string_view bytes)
{
    const char* const first = bytes.data();
    return static_cast<std::size_t>(findAny(first, first + bytes.size(), ", ") - first);
}

// Reads the next line of file and splits it, as its bytes arrive, into the
// fields: a "," starts dropping characters, a space starts gathering the
// second field; until either is met, characters go to the first field.
// Stops reading, leaving the rest of the line unread, once the move's outcome
// is decided: the first field can no longer be valid and its text is known
// (it has ended or is cut), or it has ended valid and the same holds for the
// second. Otherwise the line is read to its end. Either way first.integer()
// and then second.integer() give what the whole line would give.
void parseMove(TextFile& file, MoveFields& fields)
{
    fields.first.clear();
    fields.second.clear();
    FieldState state = FieldState::First;
    std::string_view piece;
    while (file.readLinePiece(piece)) {
        while (!piece.empty()) {
            if (piece.front() == ',') {
                state = FieldState::Dropping;
                piece.remove_prefix(1);
            } else if (piece.front() == ' ') {
                state = FieldState::Second;
                piece.remove_prefix(1);
            } else if (state == FieldState::Dropping) {
                // A "," on the way changes nothing.
                piece.remove_prefix(std::min(piece.find(' '), piece.size()));
            } else {
                const std::size_t run = fieldRun(piece);
                (state == FieldState::First ? fields.first : fields.second).append(piece.substr(0, run));
                piece.remove_prefix(run);
            }
        }
        if (decided(fields, state))
            return;
    }
}

// Paints the car square for position (x, y) in yellow. The bitmap is made
// first: without a map (rows or cols 0) the square's "Division by zero"
// leaves a white board, as the window shows it.
void paintCar(Board& board, std::int32_t x, std::int32_t y, std::int32_t rows, std::int32_t cols)
{
    board.ensureBitmap();
    board.fill(carSquare(board.width(), board.height(), x, y, rows, cols), clYellow);
}

} // namespace

void replayTrack(RaceState& state, Board& board, MoveList& moves, const std::string& path,
                 const FileOpener& openFile)
{
    std::int32_t vx = 0;
    std::int32_t vy = 0;
    int k = 1;
    state.PathX[1] = state.StartX;
    state.PathY[1] = state.StartY;

    TextFile file = openFile(path);
    MoveFields fields;
    while (!file.atEnd()) {
        if (k > MaxTrackMoves)
            throw CommandError(TrackTooLongMessage);
        parseMove(file, fields);
        vx = add32(vx, fields.first.integer());
        vy = add32(vy, fields.second.integer());
        const std::int32_t x = add32(state.PathX[k], vx);
        const std::int32_t y = add32(state.PathY[k], vy);
        state.PathX[k + 1] = x;
        state.PathY[k + 1] = y;
        paintCar(board, x, y, state.Rows, state.Cols);
        const bool wallStop = state.isWall(x, y);
        moves.add(listLine(x, y, state.Rows), wallStop);
        if (wallStop) {
            vx = 0;
            vy = 0;
        }
        ++k;
    }
}

} // namespace race
