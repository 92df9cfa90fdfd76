#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzref {

// The part of a file's bytes that is text: everything before the first
// byte 26 (Ctrl-Z).
std::string_view textPart(std::string_view bytes);

// The lines of a text file: LF ends a line, every CR is dropped, byte 26 ends
// the text; bytes after the last LF (even lone CRs only) make one more line,
// and a line end at the very end starts none.
std::vector<std::string> referenceLines(std::string_view bytes);

} // namespace fuzzref
