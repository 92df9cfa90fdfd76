#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace race {

// The bytes of the map lines read last, each line as its file holds it (no
// line end, no CR): at most 256 lines of at most 256 bytes, in a fixed table.
class MapText {
public:
    static constexpr int MaxLines = 256;
    static constexpr int MaxLength = 256;

    // Forgets every line.
    void clear() { lines_ = 0; }
    // Keeps the next line; one beyond the limits is cut to them.
    void addLine(std::string_view bytes);

    int lines() const { return lines_; }
    // Line `line`, 0 the file's first; empty outside 0 .. lines() - 1.
    std::string_view line(std::int32_t line) const;

private:
    std::array<std::array<char, MaxLength>, MaxLines> bytes_{};
    std::array<std::uint16_t, MaxLines> lengths_{};
    int lines_ = 0;
};

} // namespace race
