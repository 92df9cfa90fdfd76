/*
 * Turns a field's raw bytes into valid UTF-8, whatever they are. Well-formed sequences are copied
 * unchanged, any other byte becomes the Latin-1 character of its value, and an ellipsis marks text
 * that was cut.
 */
#include "FieldText.h"

#include <cstddef>
#include <cstdint>

namespace race {

namespace {

constexpr std::size_t MaxCharacters = 200;

// Length of the valid UTF-8 sequence at the start of s, or 0.
std::size_t utf8Sequence(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length;
    std::uint32_t minimum;
    std::uint32_t code;
    if (lead < 0x80)
        return 1;
    // Leads C0 and C1 could only start overlong forms, and F5 upward would exceed 10FFFF, so they
    // end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Refuses what the lead byte alone cannot rule out: E0 80 80 decodes to 0, below its minimum
    // 0x800, and ED A0 80 to the surrogate D800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string fieldText(std::string_view bytes, bool more)
{
    std::string text;
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Tested only while bytes remain, so exactly 200 characters get no ellipsis here.
        if (characters == MaxCharacters)
            return text + "…";
        const std::size_t n = utf8Sequence(bytes.substr(i));
        if (n > 0) {
            text.append(bytes.substr(i, n));
            i += n;
        } else {
            // A lone E9 becomes C3 A9. Just this one byte is consumed, so the bytes after a broken
            // lead are each tried afresh.
            const auto latin1 = static_cast<std::uint8_t>(bytes[i]);
            text += static_cast<char>(0xC0 | (latin1 >> 6));
            text += static_cast<char>(0x80 | (latin1 & 0x3F));
            ++i;
        }
        ++characters;
    }
    // FieldTextBytes bytes hold at least 200 characters, and each of them
    // was told from its own bytes alone.
    if (more)
        text += "…";
    return text;
}

} // namespace race
