#pragma once

#include <string>
#include <string_view>

namespace race {

// A file's bytes as UTF-8 text for a message: valid UTF-8 sequences stand
// as they are, every other byte is taken as its Latin-1 character. Longer
// than 200 characters, the text is cut to its first 200 followed by "…".
// Reads no more of bytes than those 200 characters need.
std::string fieldText(std::string_view bytes);

} // namespace race
