#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzzref {

// The value of a track field, worked out from the conversion rules alone:
// an optional "+" or "-"; then either decimal digits whose signed value lies
// in -2^31 .. 2^31 - 1, or one of the prefixes "0x", "0X", "$", "x", "X"
// followed by 1 to 8 hexadecimal digits of either case, read as a 32-bit
// two's complement pattern and negated (modulo 2^32) after a "-". Anything
// else has no value.
std::optional<std::int32_t> referenceInteger(std::string_view field);

} // namespace fuzzref
