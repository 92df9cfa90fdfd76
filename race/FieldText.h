#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace race {

// Bytes that 200 characters take at most (4 bytes each): the part of a
// field that its text depends on.
constexpr std::size_t FieldTextBytes = 800;

// A field's bytes as UTF-8 for a message: valid UTF-8 stays, another byte is
// its Latin-1 character; past 200 characters, the first 200 and "…". more: the
// field goes on after bytes, which then hold at least FieldTextBytes.
std::string fieldText(std::string_view bytes, bool more);

} // namespace race
