/*
 * Splits bytes into lines at each '\n', stopping at the first Ctrl-Z and dropping every '\r'.
 */
#include "ReferenceLines.h"

namespace fuzzref {

std::string_view textPart(std::string_view bytes)
{
    const std::size_t ctrlZ = bytes.find('\x1a');
    return ctrlZ == std::string_view::npos ? bytes : bytes.substr(0, ctrlZ);
}

std::vector<std::string> referenceLines(std::string_view bytes)
{
    const std::string_view text = textPart(bytes);
    std::vector<std::string> lines;
    std::string current;
    bool open = false; // bytes read since the last line end
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
        } else {
            open = true;
            if (c != '\r')
                current += c;
        }
    }
    // "a\n" gives one line and "a\nb" two. A lone '\r' at the end still counts as an empty last
    // line.
    if (open)
        lines.push_back(current);
    return lines;
}

} // namespace fuzzref
