#include "MapLoader.h"

#include "CommandError.h"
#include "Int32.h"

namespace race {

Color cellColor(unsigned char cell)
{
    switch (cell) {
    case 'X': return clBlack;
    case 'S': return clAqua;
    case 'C': return clRed;
    case '.': return clGreen;
    case ':': return clLime;
    default: return clWhite;
    }
}

void clearBoard(Board& board)
{
    board.setPenColor(clWhite);
    for (std::int32_t y = 0; y <= board.width(); ++y) {
        board.moveTo(0, y);
        board.lineTo(board.height(), y);
    }
}

void paintCell(Board& board, std::int32_t column, std::int32_t row, std::int32_t rows,
               std::int32_t lineLength, Color color)
{
    const std::int32_t w = board.width();
    const std::int32_t h = board.height();
    board.setPenColor(color);
    const std::int32_t top = div32(mul32(sub32(sub32(rows, row), 1), h), rows);
    const std::int32_t left = div32(mul32(column, w), lineLength);
    const std::int32_t right = add32(add32(left, div32(w, lineLength)), 1);
    const std::int32_t last = div32(255, rows);
    for (std::int32_t j = 0; j <= last; ++j) {
        board.moveTo(left, add32(top, j));
        board.lineTo(right, add32(top, j));
    }
}

namespace {

// Reads the next map line, refusing a file beyond the limits; rowsSoFar
// lines have been read before it.
void readMapLine(TextFile& file, std::string& line, std::int32_t rowsSoFar)
{
    if (rowsSoFar >= MaxMapRows || !file.readLine(line, MaxMapColumns))
        throw CommandError(MapTooLargeMessage);
}

} // namespace

void loadMap(RaceState& state, Board& board, LineBuffer& lineBuffer, const std::string& path,
             const FileOpener& openFile)
{
    clearBoard(board);
    std::string line;

    // Count pass: only a file that fits changes Rows.
    {
        TextFile file = openFile(path);
        file.setByteBudget(MaxMapFileBytes);
        std::int32_t rows = 0;
        while (!file.atEnd()) {
            readMapLine(file, line, rows);
            ++rows;
        }
        state.Rows = rows;
    }

    // Paint pass. The limits hold again, in case the file grew meanwhile.
    TextFile file = openFile(path);
    file.setByteBudget(MaxMapFileBytes);
    std::int32_t r = 0;
    while (!file.atEnd()) {
        readMapLine(file, line, r);
        lineBuffer.assign(line);
        state.Cols = static_cast<std::int32_t>(lineBuffer.length());
        const std::string& text = lineBuffer.text();
        for (std::int32_t i = 0; i < state.Cols; ++i) {
            const auto cell = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
            state.Map[i][r] = cell == 'X' ? 1 : 0;
            if (cell == 'S') {
                state.StartX = i;
                state.StartY = r;
            }
            paintCell(board, i, r, state.Rows, state.Cols, cellColor(cell));
        }
        ++r;
    }
}

} // namespace race
