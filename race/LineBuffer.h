#pragma once

#include <cstddef>
#include <string>

namespace race {

// The line buffer every line read passes through: holds one line exactly,
// any length and any byte, NUL included.
class LineBuffer {
public:
    // Takes line as the buffer's text; line is left with the old text's
    // storage, ready for the next read.
    void assign(std::string& line) { text_.swap(line); }

    const std::string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }

private:
    std::string text_;
};

} // namespace race
