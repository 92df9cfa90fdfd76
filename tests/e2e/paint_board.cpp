// paint_board MAP [TRACK ...] OUT
//
// Loads MAP and then replays each TRACK in turn on one fresh race state and
// one 240 x 240 board, exactly as the window's two commands do. Prints the
// move list's lines on stdout and writes the board to OUT as raw pixels:
// 240 rows from the top, each of 240 pixels of three bytes red, green,
// blue; no header. The end-to-end tests compare it with the board captured
// from the running program.
//
// Exit status: 0 when every command ran through; 3 when one stopped with a
// failure (its message on stderr; the tracks after it are not replayed, and
// the board is still written as the window would show it); 2 on a usage
// error or when OUT cannot be written.

#include "Board.h"
#include "CommandError.h"
#include "MapLoader.h"
#include "MoveList.h"
#include "RaceState.h"
#include "TrackReplay.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

class PrintedMoves : public race::MoveList {
public:
    void append(const std::string& line, int, bool) override { std::cout << line << '\n'; }
};

bool writeRaw(const race::Board& board, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            const race::Color c = board.pixel(x, y);
            const char rgb[3] = {static_cast<char>(race::redOf(c)), static_cast<char>(race::greenOf(c)),
                                 static_cast<char>(race::blueOf(c))};
            out.write(rgb, 3);
        }
    }
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: paint_board MAP [TRACK ...] OUT\n";
        return 2;
    }
    const std::string mapPath = argv[1];
    const std::string outPath = argv[argc - 1];

    auto state = std::make_unique<race::RaceState>(); // Map alone is 256 KiB
    race::Board board;
    PrintedMoves moves;
    int status = 0;
    try {
        race::loadMap(*state, board, mapPath);
        for (int i = 2; i < argc - 1; ++i)
            race::replayTrack(*state, board, moves, argv[i]);
    } catch (const race::CommandError& error) {
        std::cerr << error.message() << '\n';
        status = 3;
    }
    if (!board.hasBitmap() || !writeRaw(board, outPath)) {
        std::cerr << "cannot write " << outPath << '\n';
        return 2;
    }
    return status;
}
