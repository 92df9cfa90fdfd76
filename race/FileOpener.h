#pragma once

#include "TextFile.h"

#include <functional>
#include <string>

namespace race {

// Opens a text file by name for a command. The program's is TextFile::open;
// the parameter is a seam for the tests and fuzzers, which hand in texts held
// in memory (TextFile::fromBytes).
using FileOpener = std::function<TextFile(const std::string& path)>;

} // namespace race
