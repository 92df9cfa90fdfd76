#include "TrackReplay.h"

#include "BoardGeometry.h"
#include "Color.h"
#include "CommandError.h"
#include "Int32.h"
#include "IntegerText.h"

namespace race {

MoveFields parseMove(const std::string& line)
{
    MoveFields fields;
    int state = 0;
    std::size_t aLength = 0;
    for (char c : line) {
        if (c == ',')
            state = 1;
        else if (c == ' ')
            state = 2;
        else if (state == 0)
            ++aLength; // state 0 only ever holds the line's first characters
        else if (state == 2)
            fields.b += c;
    }
    fields.a = std::string_view(line).substr(0, aLength);
    return fields;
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
    std::string line;
    while (!file.atEnd()) {
        if (k > MaxTrackMoves)
            throw CommandError(TrackTooLongMessage);
        file.readLine(line);
        lineBuffer.assign(line);
        const MoveFields fields = parseMove(lineBuffer.text());
        vx = add32(vx, textToInteger(fields.a));
        vy = add32(vy, textToInteger(fields.b));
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
