#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace race {

// The line buffer every line read passes through, holding any byte, NUL
// included. A map line (at most 256 bytes) is held whole; of a track line,
// which may be of any length, only its first Capacity bytes.
class LineBuffer {
public:
    static constexpr std::size_t Capacity = 256;

    // Takes line whole as the buffer's text; line is left with the old
    // text's storage, ready for the next read.
    void assign(std::string& line) { text_.swap(line); }

    // Starts an empty text, to be given its bytes by append().
    void clear() { text_.clear(); }

    // Adds bytes to the text as long as it holds fewer than Capacity bytes;
    // the rest is not kept.
    void append(std::string_view bytes)
    {
        if (text_.size() < Capacity)
            text_.append(bytes.substr(0, std::min(bytes.size(), Capacity - text_.size())));
    }

    const std::string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }

private:
    std::string text_;
};

} // namespace race
