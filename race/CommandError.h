#pragma once

#include <stdexcept>
#include <string>

namespace race {

// A failure that ends a command at once. message() is UTF-8 text, shown to
// the user as it stands (the error box adds the closing "."); unlike what(),
// it keeps a NUL byte that came from a file and everything after it.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message) : std::runtime_error(message), message_(message) {}

    const std::string& message() const { return message_; }

private:
    std::string message_;
};

} // namespace race
