// One map file through the map load on an in-memory board, then the race
// state and the board checked against the map worked out from the line rule:
// a file within 256 lines of 256 cells and 256 KiB is loaded whole, any other
// is refused with the map-size message before Rows changes. The picture is
// compared pixel for pixel with one worked out from the painting rules.
#include "Board.h"
#include "Color.h"
#include "CommandError.h"
#include "FuzzCheck.h"
#include "Invariants.h"
#include "MapLoader.h"
#include "RaceState.h"
#include "ReferenceLines.h"
#include "ReferencePicture.h"
#include "TextFile.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace {

constexpr std::initializer_list<race::Color> CellColors = {
    reference::White, reference::Black, reference::Aqua, reference::Red, reference::Green, reference::Lime};
constexpr race::Color Unpainted = race::rgb(1, 2, 3);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // One state and board for every run, so that no run maps and faults in
    // their 256 KiB and 225 KiB afresh. The state is reset to its start (a
    // fresh one is the same zeros). The board is covered in a colour that
    // nothing paints, so that a pixel the load fails to whiten shows; that the
    // load gives a board without bitmap one is checked on the first run.
    static race::RaceState state;
    state = race::RaceState{};
    static race::Board board;
    if (board.hasBitmap())
        board.fill({0, 0, board.width(), board.height()}, Unpainted);
    int opened = 0;
    const race::FileOpener openFile = [&](const std::string& path) {
        FUZZ_CHECK(path == "map.txt");
        ++opened;
        return race::TextFile::fromBytes(bytes);
    };

    std::optional<std::string> error;
    try {
        race::loadMap(state, board, "map.txt", openFile);
    } catch (const race::CommandError& e) {
        error = e.message();
    }

    const auto lines = fuzzref::referenceLines(bytes);
    bool fits = fuzzref::textPart(bytes).size() <= race::MaxMapFileBytes && lines.size() <= 256;
    for (const auto& line : lines)
        fits = fits && line.size() <= 256;

    // The board is whitened first whatever follows, and holds cell colours
    // only; a refused map leaves it white. Both looked at in one pass with the
    // comparison of the picture below.
    FUZZ_CHECK(board.hasBitmap());
    static reference::Picture picture;
    reference::paintMapPicture(picture, fits ? lines : std::vector<std::string>{});
    const fuzzref::BoardCheck check = fuzzref::checkBoard(board, picture, CellColors, false);
    FUZZ_CHECK(check.onlyColors);

    for (const std::int32_t v : state.PathX)
        FUZZ_CHECK(v == 0);
    for (const std::int32_t v : state.PathY)
        FUZZ_CHECK(v == 0);

    if (!fits) {
        FUZZ_CHECK(error && *error == race::MapTooLargeMessage);
        FUZZ_CHECK(opened == 1);
        FUZZ_CHECK(state.Rows == 0 && state.Cols == 0 && state.StartX == 0 && state.StartY == 0);
        FUZZ_CHECK(fuzzref::wallsMatch(state, {}));
        FUZZ_CHECK(check.samePicture); // white
        return 0;
    }

    FUZZ_CHECK(!error);
    FUZZ_CHECK(opened == 2);
    FUZZ_CHECK(state.Rows == static_cast<std::int32_t>(lines.size()));
    FUZZ_CHECK(state.Cols == (lines.empty() ? 0 : static_cast<std::int32_t>(lines.back().size())));

    std::int32_t startX = 0;
    std::int32_t startY = 0;
    bool painted = false;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        for (std::size_t i = 0; i < lines[r].size(); ++i) {
            painted = true;
            if (lines[r][i] == 'S') {
                startX = static_cast<std::int32_t>(i);
                startY = static_cast<std::int32_t>(r);
            }
        }
    }
    FUZZ_CHECK(state.StartX == startX && state.StartY == startY);
    FUZZ_CHECK(startX >= 0 && startX <= 255 && startY >= 0 && startY <= 255);

    FUZZ_CHECK(fuzzref::wallsMatch(state, lines));

    // A one-line map paints its row over the whole board; pixel column 0 is
    // covered last by the rightmost cell i whose left edge (i * 240) div L is 0.
    if (lines.size() == 1 && !lines[0].empty()) {
        const std::size_t length = lines[0].size();
        std::size_t last = 0;
        while ((last + 1) * 240 < length)
            ++last;
        const race::Color expected = reference::cellColour(lines[0][last]);
        FUZZ_CHECK(board.pixel(0, 0) == expected && board.pixel(0, 239) == expected);
    }
    // Pixel for pixel, the picture worked out from the painting rules; white
    // where no line holds a cell, as mapPicture paints nothing then.
    static const reference::Picture white(picture.size(), reference::White);
    FUZZ_CHECK(painted || picture == white);
    FUZZ_CHECK(check.samePicture);
    return 0;
}
