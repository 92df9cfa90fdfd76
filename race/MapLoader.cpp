#include "MapLoader.h"

#include "BoardGeometry.h"
#include "CommandError.h"

#include <array>
#include <vector>

namespace race {

namespace {

// cellColor for every byte, looked up once per cell during a load.
constexpr std::array<Color, 256> CellColors = [] {
    std::array<Color, 256> colors{};
    colors.fill(clWhite);
    colors['X'] = clBlack;
    colors['S'] = clAqua;
    colors['C'] = clRed;
    colors['.'] = clGreen;
    colors[':'] = clLime;
    return colors;
}();

} // namespace

Color cellColor(unsigned char cell)
{
    return CellColors[cell];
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
    board.setPenColor(color);
    paintSpan(board,
              mapCellStrip(mapRowStrips(board.width(), board.height(), rows, row, lineLength), column));
}

namespace {

// Reads the next map line, refusing a file beyond the limits; rowsSoFar
// lines have been read before it.
void readMapLine(TextFile& file, std::string& line, std::int32_t rowsSoFar)
{
    if (rowsSoFar >= MaxMapRows || !file.readLine(line, MaxMapColumns))
        throw CommandError(MapTooLargeMessage);
}

// Sets the Map cells and the start cell of map row r from its line text
// (not empty, Cols long) and paints its strips in reading order; colours and
// line are scratch space.
void loadRow(RaceState& state, Board& board, const std::string& text, std::int32_t r,
             std::vector<Color>& colours, std::vector<Color>& line)
{
    colours.resize(text.size());
    for (std::int32_t i = 0; i < state.Cols; ++i) {
        const auto cell = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        state.Map[i][r] = cell == 'X' ? 1 : 0;
        if (cell == 'S') {
            state.StartX = i;
            state.StartY = r;
        }
        colours[static_cast<std::size_t>(i)] = cellColor(cell);
    }
    paintMapRow(board, mapRowStrips(board.width(), board.height(), state.Rows, r, state.Cols), colours.data(),
                line);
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
    std::vector<Color> colours;
    std::vector<Color> pixelLine;
    std::int32_t r = 0;
    while (!file.atEnd()) {
        readMapLine(file, line, r);
        lineBuffer.assign(line);
        state.Cols = static_cast<std::int32_t>(lineBuffer.length());
        if (state.Cols > 0)
            loadRow(state, board, lineBuffer.text(), r, colours, pixelLine);
        ++r;
    }
}

} // namespace race
