// Where the time of the two commands goes. Every file benchmark has a
// ".../read_twice" row beside it: the time merely to read the same file twice
// line by line with TextFile (the map load reads its file twice), so that a
// command's cost shows as a ratio to its input/output.
#include "Board.h"
#include "CommandError.h"
#include "IntegerText.h"
#include "LineBuffer.h"
#include "MapLoader.h"
#include "MoveList.h"
#include "RaceState.h"
#include "ScratchDir.h"
#include "TextFile.h"
#include "TrackReplay.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class CountedMoves : public race::MoveList {
public:
    void append(const std::string& line) override
    {
        ++count;
        benchmark::DoNotOptimize(line.data());
    }
    std::size_t count = 0;
};

// A map line of length cells drawn from every kind of cell.
std::string mapLine(std::size_t length, std::size_t row)
{
    static const std::string cells = "..X:C. S..:X";
    std::string line;
    for (std::size_t i = 0; i < length; ++i)
        line += cells[(i + row) % cells.size()];
    return line;
}

std::string mapText(std::size_t rows, std::size_t cols)
{
    std::string text;
    for (std::size_t r = 0; r < rows; ++r)
        text += mapLine(cols, r) + "\n";
    return text;
}

// 256 rows whose lengths run over 1 .. 256 in a scattered order.
std::string raggedText()
{
    std::string text;
    for (std::size_t r = 0; r < 256; ++r)
        text += mapLine((r * 97) % 256 + 1, r) + "\n";
    return text;
}

void readTwice(benchmark::State& st, const std::string& path)
{
    std::string line;
    for (auto _ : st) {
        for (int pass = 0; pass < 2; ++pass) {
            race::TextFile file = race::TextFile::open(path);
            while (!file.atEnd()) {
                file.readLine(line);
                benchmark::DoNotOptimize(line.data());
            }
        }
    }
}

void loadMap(benchmark::State& st, const std::string& path)
{
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    race::LineBuffer lineBuffer;
    for (auto _ : st) {
        race::loadMap(*state, board, lineBuffer, path);
        benchmark::DoNotOptimize(board.pixels().data());
    }
}

void refuseMap(benchmark::State& st, const std::string& path)
{
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    race::LineBuffer lineBuffer;
    for (auto _ : st) {
        try {
            race::loadMap(*state, board, lineBuffer, path);
            st.SkipWithError("the map was not refused");
            break;
        } catch (const race::CommandError&) {
        }
    }
}

void replay(benchmark::State& st, const std::string& mapPath, const std::string& trackPath)
{
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    race::LineBuffer lineBuffer;
    race::loadMap(*state, board, lineBuffer, mapPath);
    CountedMoves moves;
    for (auto _ : st) {
        moves.count = 0;
        race::replayTrack(*state, board, lineBuffer, moves, trackPath);
    }
    if (moves.count != 99)
        st.SkipWithError("the replay did not list 99 moves");
}

void textToInteger(benchmark::State& st, const std::string& field)
{
    for (auto _ : st) {
        std::string_view text = field;
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(race::textToInteger(text));
    }
}

// 99 moves that keep the car on a 256 x 256 map, crossing walls now and then.
std::string trackText()
{
    static const char* const moves[] = {"1, 1", "1, 0", "0, 1", "-1, -1", "0, 0", "2, -1", "-2, 1", "$1, x0"};
    std::string text;
    for (int k = 0; k < 99; ++k)
        text += std::string(moves[k % 8]) + "\n";
    return text;
}

void registerFile(const std::string& name, void (*run)(benchmark::State&, const std::string&),
                  const std::string& path)
{
    benchmark::RegisterBenchmark(name.c_str(), run, path)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/read_twice").c_str(), readTwice, path)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    const ScratchDir files;

    registerFile("load_map/1_row_x_1_col", loadMap, files.write("map_1x1.txt", "S\n"));
    registerFile("load_map/1_row_x_256_cols", loadMap, files.write("map_1x256.txt", mapText(1, 256)));
    registerFile("load_map/256_rows_x_1_col", loadMap, files.write("map_256x1.txt", mapText(256, 1)));
    const std::string fullMap = files.write("map_256x256.txt", mapText(256, 256));
    registerFile("load_map/256_rows_x_256_cols", loadMap, fullMap);
    registerFile("load_map/256_ragged_rows", loadMap, files.write("map_ragged.txt", raggedText()));

    const std::string track = files.write("track_99.txt", trackText());
    benchmark::RegisterBenchmark("replay/99_moves_on_256x256", replay, fullMap, track)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("replay/99_moves_on_256x256/read_twice", readTwice, track)
        ->Unit(benchmark::kMicrosecond);

    for (const char* field : {"0", "7", "-3", "12", "255", "$FF", "0x7FFFFFFF", "-2147483648"})
        benchmark::RegisterBenchmark((std::string("text_to_integer/") + field).c_str(), textToInteger,
                                     std::string(field));

    registerFile("refuse_map/257_rows", refuseMap, files.write("rows_257.txt", mapText(257, 1)));
    registerFile("refuse_map/257_cols", refuseMap, files.write("cols_257.txt", mapText(1, 257)));
    registerFile("refuse_map/endless_line_64MiB", refuseMap,
                 files.writeRepeated("endless.txt", "", 'X', 64 << 20));
    const std::string sparse = files.sparse("sparse_4GiB.txt", std::uint64_t{4} << 30);
    if (sparse.empty()) {
        std::fprintf(stderr,
                     "the file system refuses a 4 GiB sparse file: refuse_map/sparse_4GiB left out\n");
    } else {
        benchmark::RegisterBenchmark("refuse_map/sparse_4GiB", refuseMap, sparse)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("refuse_map/sparse_4GiB/read_twice", readTwice, sparse)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
