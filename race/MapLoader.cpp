#include "MapLoader.h"

#include "BoardGeometry.h"
#include "CommandError.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// Wall flags on their way into Map, gathered for up to 16 rows at a time.
// Map keeps a column's rows side by side, so a row's flags land in a
// different cache line for every cell; written a block of rows at a time,
// each column's flags of the block go in together. flush() writes them, and
// so does the destructor: a pass that fails leaves Map written for every row
// read before the failure, as if each cell had been written at once.
class PendingWalls {
public:
    explicit PendingWalls(RaceState& state) : state_(state) {}
    ~PendingWalls() { flush(); }
    PendingWalls(const PendingWalls&) = delete;
    PendingWalls& operator=(const PendingWalls&) = delete;

    // Space for the flags of map row `row`, `length` cells (<= 256); rows
    // come in increasing order.
    std::uint8_t* add(std::int32_t row, std::int32_t length)
    {
        if (count_ == Block)
            flush();
        rows_[count_] = row;
        lengths_[count_] = length;
        widest_ = std::max(widest_, length);
        return flags_[count_++];
    }

    void flush()
    {
        for (std::int32_t i = 0; i < widest_; ++i)
            for (int k = 0; k < count_; ++k)
                if (i < lengths_[k])
                    state_.Map[i][rows_[k]] = flags_[k][i];
        count_ = 0;
        widest_ = 0;
    }

private:
    static constexpr int Block = 16;
    RaceState& state_;
    int count_ = 0;
    std::int32_t widest_ = 0;
    std::int32_t rows_[Block] = {};
    std::int32_t lengths_[Block] = {};
    std::uint8_t flags_[Block][RaceState::MapSize] = {};
};

// Records the wall flags (into walls) and the start cell of map row r from
// its line text (not empty, Cols long) and paints its strips in reading
// order; line is scratch space.
void loadRow(RaceState& state, Board& board, const std::string& text, std::int32_t r, PendingWalls& walls,
             std::vector<Color>& line)
{
    const auto* cells = reinterpret_cast<const unsigned char*>(text.data());
    std::uint8_t* const flags = walls.add(r, state.Cols);
    for (std::int32_t i = 0; i < state.Cols; ++i)
        flags[i] = cells[i] == 'X' ? 1 : 0;
    // The last "S" of the row; a later row's overrides it.
    const std::size_t start = text.rfind('S');
    if (start != std::string::npos) {
        state.StartX = static_cast<std::int32_t>(start);
        state.StartY = r;
    }
    paintMapRow(board, mapRowStrips(board.width(), board.height(), state.Rows, r, state.Cols), cells,
                CellColors.data(), line);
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
    PendingWalls walls(state);
    std::vector<Color> pixelLine;
    std::int32_t r = 0;
    while (!file.atEnd()) {
        readMapLine(file, line, r);
        lineBuffer.assign(line);
        state.Cols = static_cast<std::int32_t>(lineBuffer.length());
        if (state.Cols > 0)
            loadRow(state, board, lineBuffer.text(), r, walls, pixelLine);
        ++r;
    }
    walls.flush();
}

} // namespace race
