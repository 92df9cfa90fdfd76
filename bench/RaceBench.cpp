// The two commands against the time to read their files. The full map load
// and the 99-move replay each have a ".../read_twice" row beside them: the
// time merely to read the same file twice line by line (the map load reads
// its file twice). Each huge track file has a ".../read_once" row: the time
// to read it once, piece by piece as the replay does, to its end.
#include "Board.h"
#include "CommandError.h"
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
    void append(const std::string& line, int, bool) override
    {
        ++count;
        benchmark::DoNotOptimize(line.data());
    }
    std::size_t count = 0;
};

// 256 lines of 256 cells drawn from every kind of cell.
std::string fullMapText()
{
    static const std::string cells = "..X:C. S..:X";
    std::string text;
    for (std::size_t r = 0; r < 256; ++r) {
        for (std::size_t i = 0; i < 256; ++i)
            text += cells[(i + r) % cells.size()];
        text += '\n';
    }
    return text;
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

void loadMap(benchmark::State& st, const std::string& path)
{
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    for (auto _ : st) {
        race::loadMap(*state, board, path);
        benchmark::DoNotOptimize(board.pixels().data());
    }
}

// A replay on the map at mapPath that lists `listed` moves and then ends,
// or fails when failing.
void replay(benchmark::State& st, const std::string& mapPath, const std::string& trackPath,
            std::size_t listed, bool failing)
{
    auto state = std::make_unique<race::RaceState>();
    race::Board board;
    race::loadMap(*state, board, mapPath);
    CountedMoves moves;
    bool failed = false;
    for (auto _ : st) {
        moves.count = 0;
        try {
            race::replayTrack(*state, board, moves, trackPath);
            failed = false;
        } catch (const race::CommandError&) {
            failed = true;
        }
    }
    if (moves.count != listed || failed != failing)
        st.SkipWithError("the replay did not end as expected");
}

} // namespace

int main(int argc, char** argv)
{
    const ScratchDir files;
    const auto us = benchmark::kMicrosecond;

    const std::string fullMap = files.write("map_256x256.txt", fullMapText());
    benchmark::RegisterBenchmark("load_map/256_rows_x_256_cols", loadMap, fullMap)->Unit(us);
    benchmark::RegisterBenchmark("load_map/256_rows_x_256_cols/read_twice", readTwice, fullMap)->Unit(us);

    const std::string track = files.write("track_99.txt", trackText());
    benchmark::RegisterBenchmark("replay/99_moves_on_256x256", replay, fullMap, track, 99, false)->Unit(us);
    benchmark::RegisterBenchmark("replay/99_moves_on_256x256/read_twice", readTwice, track)->Unit(us);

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
        const std::string name = std::string("replay_huge/") + huge.name;
        benchmark::RegisterBenchmark(name.c_str(), replay, smallMap, path, huge.listed, huge.failing)
            ->Unit(us);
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
