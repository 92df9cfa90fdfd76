/*
 * Turns arbitrary bytes into well-formed UTF-8 text of limited length. referenceFieldText() walks
 * the field from left to right and asks sequenceAt() at each position whether a well-formed
 * sequence starts there. If so, it copies the sequence whole; otherwise it converts a single byte
 * and tries again at the next one.
 */
#include "ReferenceFieldText.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzref {

namespace {

struct Range {
    std::uint8_t low, high;
};

// Each row: the allowed range of every byte of one form of well-formed sequence.
const std::vector<std::vector<Range>>& wellFormed()
{
    // The first-byte ranges do not overlap, so at most one form fits. The narrower second-byte
    // ranges after E0, ED, F0 and F4 shut out overlong forms, surrogates and values above
    // U+10FFFF.
    static const std::vector<std::vector<Range>> forms = {
        {{0x00, 0x7F}},
        {{0xC2, 0xDF}, {0x80, 0xBF}},
        {{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}},
        {{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}},
        {{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}},
        {{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}},
        {{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}},
        {{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}},
        {{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}},
    };
    return forms;
}

// Bytes of the well-formed sequence at field[at], or 0.
std::size_t sequenceAt(std::string_view field, std::size_t at)
{
    for (const auto& form : wellFormed()) {
        // A sequence cut off by the end of the field does not match. The subtraction cannot wrap,
        // as the caller keeps at below field.size().
        if (field.size() - at < form.size())
            continue;
        bool fits = true;
        for (std::size_t k = 0; k < form.size() && fits; ++k) {
            const auto b = static_cast<std::uint8_t>(field[at + k]);
            fits = b >= form[k].low && b <= form[k].high;
        }
        if (fits)
            return form.size();
    }
    return 0;
}

} // namespace

std::string referenceFieldText(std::string_view field)
{
    std::string text;
    std::size_t at = 0;
    for (int characters = 0; characters < 200 && at < field.size(); ++characters) {
        if (const std::size_t n = sequenceAt(field, at)) {
            text += field.substr(at, n);
            at += n;
        } else {
            // U+0080 .. U+00FF in UTF-8.
            const auto b = static_cast<std::uint8_t>(field[at]);
            // Bytes below 0x80 have already matched the one-byte form. Byte 0xE9, for example,
            // becomes 0xC3 0xA9.
            text += static_cast<char>(b < 0xC0 ? 0xC2 : 0xC3);
            text += static_cast<char>(0x80 + (b & 0x3F));
            ++at;
        }
    }
    if (at < field.size())
        text += "\xE2\x80\xA6";
    return text;
}

} // namespace fuzzref
