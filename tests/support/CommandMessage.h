#pragma once

#include <functional>
#include <string>

// Runs command and returns the message() of the CommandError it throws, the
// text the window's error box shows (a NUL byte and what follows it
// included, which what() would cut off), or "(no error)" when it throws none.
std::string commandMessage(const std::function<void()>& command);
