#pragma once

#include <string>
#include <string_view>

namespace fuzzref {

// The text a refused field shows in its message, worked out from the rules:
// the field's characters in order, each either a well-formed UTF-8 sequence
// (the byte ranges of the Unicode standard's table of well-formed
// sequences) kept as it is, or a single byte taken as the Latin-1 character
// of its value; after 200 characters, if any byte is left, "…" ends it.
std::string referenceFieldText(std::string_view field);

} // namespace fuzzref
