#include "MapLoader.h"

#include "BoardGeometry.h"
#include "CommandError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace race {

namespace {

// The colour of every map cell byte.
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

// Reads the next map line, refusing a file beyond the limits; rowsSoFar
// lines have been read before it.
void readMapLine(TextFile& file, std::string& line, std::int32_t rowsSoFar)
{
    if (rowsSoFar >= MaxMapRows || !file.readLine(line, MaxMapColumns))
        throw CommandError(MapTooLargeMessage);
}

// The wall flags of the rows read so far, kept row by row. Map keeps a
// column's rows side by side, so that writing a row's flags straight into it
// would touch a cache line per cell; they are written column by column once
// the pass ends, whether it ends at the last line or at a refused one.
struct RowWalls {
    std::int32_t length;
    std::array<std::uint8_t, MaxMapColumns> flags;
};

void writeWalls(RaceState& state, const std::vector<RowWalls>& rows)
{
    // Columns beyond the longest row are written by none.
    std::int32_t longest = 0;
    for (const RowWalls& row : rows)
        longest = std::max(longest, row.length);
    for (std::int32_t c = 0; c < longest; ++c)
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (c < rows[r].length)
                state.Map[c][r] = rows[r].flags[static_cast<std::size_t>(c)];
}

// Records the wall flags (into walls) and the start cell of map row r from
// its line text (not empty, Cols long) and paints its strips in reading order.
void loadRow(RaceState& state, Board& board, const std::string& text, std::int32_t r, RowWalls& walls)
{
    const auto* cells = reinterpret_cast<const unsigned char*>(text.data());
    walls.length = state.Cols;
    for (std::int32_t i = 0; i < state.Cols; ++i)
        walls.flags[static_cast<std::size_t>(i)] = cells[i] == 'X' ? 1 : 0;
    // The last "S" of the row; a later row's overrides it.
    const std::size_t start = text.rfind('S');
    if (start != std::string::npos) {
        state.StartX = static_cast<std::int32_t>(start);
        state.StartY = r;
    }
    const MapRow row = mapRow(board.width(), board.height(), state.Rows, r, state.Cols);
    for (std::int32_t i = 0; i < state.Cols; ++i)
        board.fill(mapStrip(row, i), CellColors[cells[i]]);
}

} // namespace

void loadMap(RaceState& state, Board& board, const std::string& path, const FileOpener& openFile)
{
    board.fill({0, 0, board.width(), board.height()}, clWhite);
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
    std::vector<RowWalls> walls;
    walls.reserve(static_cast<std::size_t>(state.Rows));
    std::int32_t r = 0;
    state.Text.clear();
    try {
        while (!file.atEnd()) {
            readMapLine(file, line, r);
            state.Text.addLine(line);
            state.Cols = static_cast<std::int32_t>(line.size());
            RowWalls& rowWalls = walls.emplace_back();
            rowWalls.length = 0;
            if (state.Cols > 0)
                loadRow(state, board, line, r, rowWalls);
            ++r;
        }
    } catch (...) {
        writeWalls(state, walls);
        throw;
    }
    writeWalls(state, walls);
}

} // namespace race
