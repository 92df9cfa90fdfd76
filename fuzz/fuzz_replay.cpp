// A map and a track together: the input up to its first NUL byte is the map
// file and the rest the track file (without a NUL, the same bytes serve as
// both). The map is loaded, the track replayed on an in-memory board and
// move list, and the list compared with the replay worked out from the rules:
// every line "<x> , <Rows - y>", one per move, none after the failure that
// ends a replay, the failure's message, and the tables written only within
// entries 1 to 100. The board is compared pixel for pixel with the picture
// worked out from the painting rules. Each input is replayed twice, its
// files read all at once and a few bytes at a time (as reads of a file may
// hand them over), with the same outcome.
#include "Board.h"
#include "Color.h"
#include "CommandError.h"
#include "FuzzCheck.h"
#include "Invariants.h"
#include "MapLoader.h"
#include "RaceState.h"
#include "ReferenceFieldText.h"
#include "ReferenceInteger.h"
#include "ReferenceLines.h"
#include "ReferencePicture.h"
#include "TextFile.h"
#include "TrackReplay.h"
#include "VectorMoveList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t Untouched = 0x5A5A5A5A;
constexpr std::string_view InvalidSuffix = "' is not a valid integer value";

std::int32_t wrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// "-?[0-9]+ , -?[0-9]+"
bool isListLine(const std::string& line)
{
    std::size_t i = 0;
    const auto number = [&] {
        if (i < line.size() && line[i] == '-')
            ++i;
        const std::size_t first = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        return i > first;
    };
    if (!number() || line.compare(i, 3, " , ") != 0)
        return false;
    i += 3;
    return number() && i == line.size();
}

struct ExpectedReplay {
    std::vector<std::string> lines;
    std::vector<std::int32_t> pathX; // entries from 1 on
    std::vector<std::int32_t> pathY;
    enum class Failure { None, BadField, NoMapSize, TooLong } failure = Failure::None;
    std::string badField;
};

// The two fields of a track line: "," switches to dropping, a space to
// gathering the second field; other characters go to the first field until
// either has been seen.
void splitFields(const std::string& line, std::string& a, std::string& b)
{
    int mode = 0;
    for (const char c : line) {
        if (c == ',')
            mode = 1;
        else if (c == ' ')
            mode = 2;
        else if (mode == 0)
            a += c;
        else if (mode == 2)
            b += c;
    }
}

ExpectedReplay expectReplay(const race::RaceState& s, std::string_view track)
{
    ExpectedReplay out;
    std::int32_t x = s.StartX;
    std::int32_t y = s.StartY;
    std::int32_t vx = 0;
    std::int32_t vy = 0;
    out.pathX.push_back(x);
    out.pathY.push_back(y);
    for (const std::string& line : fuzzref::referenceLines(track)) {
        if (out.lines.size() == 99) {
            out.failure = ExpectedReplay::Failure::TooLong;
            return out;
        }
        std::string a;
        std::string b;
        splitFields(line, a, b);
        const auto ax = fuzzref::referenceInteger(a);
        if (!ax) {
            out.failure = ExpectedReplay::Failure::BadField;
            out.badField = a;
            return out;
        }
        const auto ay = fuzzref::referenceInteger(b);
        if (!ay) {
            out.failure = ExpectedReplay::Failure::BadField;
            out.badField = b;
            return out;
        }
        vx = wrapAdd(vx, *ax);
        vy = wrapAdd(vy, *ay);
        x = wrapAdd(x, vx);
        y = wrapAdd(y, vy);
        out.pathX.push_back(x);
        out.pathY.push_back(y);
        if (s.Rows == 0 || s.Cols == 0) {
            out.failure = ExpectedReplay::Failure::NoMapSize;
            return out;
        }
        const auto rowsMinusY = static_cast<std::int64_t>(s.Rows) - y;
        const auto listed = static_cast<std::int32_t>(static_cast<std::uint32_t>(rowsMinusY));
        out.lines.push_back(std::to_string(x) + " , " + std::to_string(listed));
        if (x >= 0 && x < 256 && y >= 0 && y < 256 && s.Map[x][y] == 1) {
            vx = 0;
            vy = 0;
        }
    }
    return out;
}

// What the runs keep from one to the next: the states and boards are
// assigned afresh each run (a copy into kept storage is the same copy), so
// that no run maps and faults in their 256 KiB and 225 KiB again.
struct Loaded {
    race::RaceState state;
    race::Board board;
    bool mapLoaded = true; // false when the map was refused
};

// The map loaded as the program would load it, into a reset state and on the
// board the last run left (the load whitens it first); its outcome is
// fuzz_map_load's to check.
void loadMap(Loaded& loaded, const std::string& map)
{
    loaded.state = race::RaceState{};
    loaded.mapLoaded = true;
    const race::FileOpener openFile = [&](const std::string& path) {
        FUZZ_CHECK(path == "map.txt");
        return race::TextFile::fromBytes(map);
    };
    try {
        race::loadMap(loaded.state, loaded.board, "map.txt", openFile);
    } catch (const race::CommandError& e) {
        FUZZ_CHECK(e.message() == race::MapTooLargeMessage);
        loaded.mapLoaded = false;
    }
}

// Replays track on state and board, which hold what loaded holds, its bytes
// handed over readSize at a time, and checks the outcome against expected,
// the replay worked out from loaded's state.
void checkReplay(const Loaded& loaded, const ExpectedReplay& expected, const std::string& track,
                 std::size_t readSize, race::RaceState& state, race::Board& board)
{
    VectorMoveList moves;
    const race::FileOpener openFile = [&](const std::string& path) {
        FUZZ_CHECK(path == "track.txt");
        return race::TextFile::fromBytes(track, readSize);
    };

    // Entry 0 and the fields around the tables must survive the replay; the
    // rest of the state starts as loaded's.
    state.PathX[0] = Untouched;
    state.PathY[0] = Untouched;
    const race::RaceState& before = loaded.state;

    std::optional<std::string> error;
    try {
        race::replayTrack(state, board, moves, "track.txt", openFile);
    } catch (const race::CommandError& e) {
        error = e.message();
    }

    FUZZ_CHECK(state.PathX[0] == Untouched && state.PathY[0] == Untouched);
    FUZZ_CHECK(state.StartX == before.StartX && state.StartY == before.StartY);
    FUZZ_CHECK(state.Rows == before.Rows && state.Cols == before.Cols);
    FUZZ_CHECK(std::memcmp(state.Map, before.Map, sizeof state.Map) == 0);

    for (const std::string& line : moves.lines)
        FUZZ_CHECK(isListLine(line));

    FUZZ_CHECK(moves.lines == expected.lines);
    for (std::size_t k = 0; k < expected.pathX.size(); ++k) {
        FUZZ_CHECK(state.PathX[k + 1] == expected.pathX[k]);
        FUZZ_CHECK(state.PathY[k + 1] == expected.pathY[k]);
    }
    for (std::size_t k = expected.pathX.size() + 1; k < race::RaceState::PathSize; ++k)
        FUZZ_CHECK(state.PathX[k] == before.PathX[k] && state.PathY[k] == before.PathY[k]);

    switch (expected.failure) {
    case ExpectedReplay::Failure::None: FUZZ_CHECK(!error); break;
    case ExpectedReplay::Failure::TooLong: FUZZ_CHECK(error && *error == race::TrackTooLongMessage); break;
    case ExpectedReplay::Failure::NoMapSize: FUZZ_CHECK(error && *error == "Division by zero"); break;
    case ExpectedReplay::Failure::BadField:
        FUZZ_CHECK(error && *error == "'" + fuzzref::referenceFieldText(expected.badField) +
                                          std::string(InvalidSuffix));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string map(nul == std::string_view::npos ? input : input.substr(0, nul));
    const std::string track(nul == std::string_view::npos ? input : input.substr(nul + 1));
    static Loaded loaded;
    loadMap(loaded, map);
    const ExpectedReplay expected = expectReplay(loaded.state, track);
    static race::RaceState state;
    state = loaded.state;
    static race::Board whole;
    whole = loaded.board;
    checkReplay(loaded, expected, track, std::numeric_limits<std::size_t>::max(), state, whole);

    // Pixel for pixel: the map worked out from the painting rules (a refused
    // map leaves the board white), then a square for every listed move; the
    // colours looked at in the same pass.
    const race::RaceState& start = loaded.state;
    static reference::Picture picture;
    reference::paintMapPicture(picture,
                               loaded.mapLoaded ? fuzzref::referenceLines(map) : std::vector<std::string>{});
    for (std::size_t k = 1; k <= expected.lines.size(); ++k)
        reference::addCarSquare(picture, expected.pathX[k], expected.pathY[k], start.Rows, start.Cols);
    const fuzzref::BoardCheck check =
        fuzzref::checkBoard(whole, picture,
                            {reference::White, reference::Black, reference::Aqua, reference::Red,
                             reference::Green, reference::Lime, reference::Yellow},
                            true);
    FUZZ_CHECK(check.onlyColors);
    FUZZ_CHECK(check.samePicture);

    // Again on the loaded board itself, which no later check needs. The
    // checks above found state as loaded but for its path tables.
    std::memcpy(state.PathX, start.PathX, sizeof state.PathX);
    std::memcpy(state.PathY, start.PathY, sizeof state.PathY);
    race::Board& inPieces = loaded.board;
    checkReplay(loaded, expected, track, 1 + size % 7, state, inPieces);
    FUZZ_CHECK(inPieces.hasBitmap() == whole.hasBitmap());
    FUZZ_CHECK(!whole.hasBitmap() || inPieces.pixels() == whole.pixels());
    return 0;
}
