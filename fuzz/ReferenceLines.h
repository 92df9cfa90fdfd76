#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzref {

// The part of a file's bytes that is text: everything before the first
// byte 26 (Ctrl-Z).
std::string_view textPart(std::string_view bytes);

// The lines of a text file: LF or CR LF end a line and belong to none, any
// other CR is dropped, byte 26 ends the text, a last line without a line end
// counts, and a line end at the very end starts no further line. Every line
// starts where the previous one ended, so bytes left after the last LF (even
// lone CRs only) make one more line.
std::vector<std::string> referenceLines(std::string_view bytes);

} // namespace fuzzref
