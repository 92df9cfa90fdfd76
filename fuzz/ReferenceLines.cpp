#include "ReferenceLines.h"

#include <algorithm>

namespace fuzzref {

std::string_view textPart(std::string_view bytes)
{
    const std::size_t ctrlZ = bytes.find('\x1a');
    return ctrlZ == std::string_view::npos ? bytes : bytes.substr(0, ctrlZ);
}

std::vector<std::string> referenceLines(std::string_view bytes)
{
    std::string_view text = textPart(bytes);
    std::vector<std::string> lines;
    // Up to each LF, or to the end if bytes are left after the last one; the
    // line's bytes taken in runs between its CRs.
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string& line = lines.emplace_back();
        std::string_view rest = text.substr(0, end);
        for (std::size_t cr = rest.find('\r'); cr != std::string_view::npos; cr = rest.find('\r')) {
            line.append(rest.substr(0, cr));
            rest.remove_prefix(cr + 1);
        }
        line.append(rest);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

} // namespace fuzzref
