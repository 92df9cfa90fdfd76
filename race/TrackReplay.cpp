#include "TrackReplay.h"

#include "BoardGeometry.h"
#include "ByteSearch.h"
#include "Color.h"
#include "CommandError.h"
#include "Int32.h"
#include "IntegerText.h"

#include <algorithm>
#include <string_view>

namespace race {

namespace {

// Whether the bytes read so far decide the move's outcome; aEnded once a
// "," or space has been met.
bool decided(const MoveFields& fields, bool aEnded)
{
    if (!aEnded)
        return !fields.a.canBeValid() && fields.a.cut();
    if (!fields.a.value())
        return true;
    return !fields.b.canBeValid() && fields.b.cut();
}

// Length of the run at the start of bytes that holds neither "," nor space.
std::size_t fieldRun(std::string_view bytes)
{
    const char* const first = bytes.data();
    return static_cast<std::size_t>(findAny(first, first + bytes.size(), ", ") - first);
}

} // namespace

void parseMove(TextFile& file, LineBuffer& lineBuffer, MoveFields& fields)
{
    fields.a.clear();
    fields.b.clear();
    lineBuffer.clear();
    int state = 0;
    std::string_view piece;
    while (file.readLinePiece(piece)) {
        lineBuffer.append(piece);
        while (!piece.empty()) {
            if (piece.front() == ',') {
                state = 1;
                piece.remove_prefix(1);
            } else if (piece.front() == ' ') {
                state = 2;
                piece.remove_prefix(1);
            } else if (state == 1) {
                // Dropped up to the next space; a "," keeps state 1.
                piece.remove_prefix(std::min(piece.find(' '), piece.size()));
            } else {
                const std::size_t run = fieldRun(piece);
                (state == 0 ? fields.a : fields.b).append(piece.substr(0, run));
                piece.remove_prefix(run);
            }
        }
        if (decided(fields, state != 0))
            return;
    }
}

void paintCar(Board& board, std::int32_t x, std::int32_t y, std::int32_t rows, std::int32_t cols)
{
    board.setPenColor(clYellow);
    paintSpan(board, carSquare(board.width(), board.height(), x, y, rows, cols));
}

void replayTrack(RaceState& state, Board& board, LineBuffer& lineBuffer, MoveList& moves,
                 const std::string& path, const FileOpener& openFile)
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
        parseMove(file, lineBuffer, fields);
        vx = add32(vx, fields.a.integer());
        vy = add32(vy, fields.b.integer());
        const std::int32_t x = add32(state.PathX[k], vx);
        const std::int32_t y = add32(state.PathY[k], vy);
        state.PathX[k + 1] = x;
        state.PathY[k + 1] = y;
        paintCar(board, x, y, state.Rows, state.Cols);
        moves.append(integerToText(x) + " , " + integerToText(sub32(state.Rows, y)));
        if (state.isWall(x, y)) {
            vx = 0;
            vy = 0;
        }
        ++k;
    }
}

} // namespace race
