#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzzref {

// A track field's value from the rule alone: a sign or none, then decimal
// digits in -2^31 .. 2^31 - 1, or "0x", "0X", "$", "x" or "X" and 1 to 8 hex
// digits as a 32-bit pattern ("-" negates it modulo 2^32); else no value.
std::optional<std::int32_t> referenceInteger(std::string_view field);

} // namespace fuzzref
