#pragma once

#include <string>
#include <string_view>

namespace fuzzref {

// A refused field's text from the rules: each character a well-formed UTF-8
// sequence (the Unicode standard's byte ranges) kept, or a byte as its Latin-1
// character; after 200 characters, if a byte is left, "…".
std::string referenceFieldText(std::string_view field);

} // namespace fuzzref
