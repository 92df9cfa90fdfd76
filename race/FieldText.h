#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace race {

// Bytes that 200 characters take at most (4 bytes each): the part of a
// field that its text depends on.
constexpr std::size_t FieldTextBytes = 800;

// A field's bytes as UTF-8 text for a message: valid UTF-8 sequences stand
// as they are, every other byte is taken as its Latin-1 character. Longer
// than 200 characters, the text is cut to its first 200 followed by "…".
// Only the field's first bytes need be at hand: more tells that further
// bytes follow them, and then bytes must hold at least the field's first
// FieldTextBytes bytes. Reads no more of bytes than 200 characters need.
std::string fieldText(std::string_view bytes, bool more);

} // namespace race
