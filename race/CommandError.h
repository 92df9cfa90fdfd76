#pragma once

#include <stdexcept>
#include <string>

namespace race {

// A failure that ends a command at once. The message is UTF-8 text, shown
// to the user as it stands (the error box adds the closing ".").
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace race
