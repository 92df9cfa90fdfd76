#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace race {

// Text-to-integer conversion of track fields: an optional "+" or "-", then
// either decimal digits whose value lies in the 32-bit signed range, or a
// "$", "x", "X", "0x" or "0X" prefix and 1 to 8 hexadecimal digits (either
// case) taken as a 32-bit pattern ("$FFFFFFFF" is -1; "-" negates,
// wrapping). Nothing else is accepted: no blanks, no empty field. The
// conversion is IntegerScanner's, over the whole text.
std::optional<std::int32_t> parseInteger(std::string_view text);

// parseInteger, or throws CommandError "'<field>' is not a valid integer value".
std::int32_t textToInteger(std::string_view text);

// The refusal's message for a field of which bytes are the first bytes and
// more tells whether others follow (as fieldText takes them).
std::string notAnIntegerMessage(std::string_view bytes, bool more);

// Decimal text: "-" for negative values, digits without leading zeros.
std::string integerToText(std::int32_t value);

} // namespace race
