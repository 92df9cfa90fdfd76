#pragma once

#include "TextFile.h"

#include <functional>
#include <string>

namespace race {

// Opens a text file by name for a command; the real one is TextFile::open,
// tests hand in texts held in memory.
using FileOpener = std::function<TextFile(const std::string& path)>;

inline TextFile openTextFile(const std::string& path)
{
    return TextFile::open(path);
}

} // namespace race
