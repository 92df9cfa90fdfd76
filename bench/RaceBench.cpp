// Where the time of the two commands goes. Every file benchmark has a
// ".../read_twice" row beside it: the time merely to read the same file twice
// line by line with TextFile (the map load reads its file twice), so that a
// command's cost shows as a ratio to its input/output. The replays of huge
// track files have a ".../read_once" row instead: the time to read the file
// once, piece by piece as the replay reads it, to its end.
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

void readOnce(benchmark::State& st, const std::string& path)
{
    std::string_view piece;
    for (auto _ : st) {
        race::TextFile file = race::TextFile::open(path);
        while (!file.atEnd()) {
            while (file.readLinePiece(piece))
                benchmark::DoNotOptimize(piece.data());
        }
    }
}

// Reads the file at path once to its end.
void warm(const std::string& path)
{
    race::TextFile file = race::TextFile::open(path);
    std::string_view piece;
    while (!file.atEnd()) {
        while (file.readLinePiece(piece)) {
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

// A replay of a huge track file, which lists listed moves and then fails or
// ends; a failure that ends it is expected when failing.
void replayHuge(benchmark::State& st, const std::string& mapPath, const std::string& trackPath,
                std::size_t listed, bool failing)
{
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    race::LineBuffer lineBuffer;
    race::loadMap(*state, board, lineBuffer, mapPath);
    CountedMoves moves;
    bool failed = false;
    for (auto _ : st) {
        moves.count = 0;
        try {
            race::replayTrack(*state, board, lineBuffer, moves, trackPath);
            failed = false;
        } catch (const race::CommandError&) {
            failed = true;
        }
    }
    if (moves.count != listed || failed != failing)
        st.SkipWithError("the replay did not end as expected");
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

    using Run = ScratchDir::Run;
    constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
    struct HugeTrack {
        const char* name;
        std::vector<Run> runs;
        std::size_t listed;
        bool failing;
    };
    std::vector<Run> ninetyNine;
    for (int k = 0; k < 99; ++k)
        ninetyNine.insert(ninetyNine.end(), {Run{"1,"}, Run{"", '\0', 8 * MiB - 5}, Run{" 0\n"}});
    const HugeTrack hugeTracks[] = {
        {"nul_bytes_1GiB", {Run{"", '\0', 1024 * MiB}}, 0, true},
        {"first_field_256MiB", {Run{"1, 0\n"}, Run{"", '7', 256 * MiB}}, 1, true},
        {"bad_second_field_256MiB", {Run{"1, "}, Run{"", '\0', 256 * MiB}, Run{"\n"}}, 0, true},
        {"valid_line_256MiB", {Run{"1,"}, Run{"", '\0', 256 * MiB}, Run{" 0\n"}}, 1, false},
        {"second_field_256MiB", {Run{"1, "}, Run{"", '0', 256 * MiB}, Run{"1\n"}}, 1, false},
        {"lines_99_of_8MiB", ninetyNine, 99, false},
    };
    const std::string smallMap = files.write("map_3x3.txt", "...\nS..\n...\n");
    for (const HugeTrack& huge : hugeTracks) {
        const std::string path = files.writeRuns(std::string(huge.name) + ".txt", huge.runs);
        if (path.empty()) {
            std::fprintf(stderr, "the file system refuses %s: left out\n", huge.name);
            continue;
        }
        // Read once beforehand, so that every row finds it in the page cache.
        warm(path);
        const std::string name = std::string("replay_huge/") + huge.name;
        benchmark::RegisterBenchmark(name.c_str(), replayHuge, smallMap, path, huge.listed, huge.failing)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/read_once").c_str(), readOnce, path)
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
