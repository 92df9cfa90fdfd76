#pragma once

#include <cstdio>
#include <string>

namespace ui {

// What the program answers in a terminal instead of opening its window: the
// help for --help and its version for --version, as the first argument.
// Every other argument, Qt's own options included, asks for nothing.
class CommandLineAnswer {
public:
    CommandLineAnswer(int argc, const char* const argv[]);

    // Whether the arguments ask for an answer, and so for no window.
    [[nodiscard]] bool asked() const { return !text_.empty(); }

    // Writes the answer to out and gives the exit status: 0, or 1 with a
    // word on standard error when it could not be written.
    [[nodiscard]] int print(std::FILE* out) const;

private:
    std::string text_;
};

} // namespace ui
