#include "IntegerText.h"

#include "CommandError.h"
#include "FieldText.h"
#include "Int32.h"

namespace race {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decimal digits, at least one, whose value with its sign fits 32 bits.
std::optional<std::int32_t> parseDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::int64_t{1} << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// 1 to 8 hexadecimal digits taken as a 32-bit pattern, negated wrapping.
std::optional<std::int32_t> parseHex(std::string_view digits, bool negative)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    const auto value = static_cast<std::int32_t>(pattern);
    return negative ? neg32(value) : value;
}

} // namespace

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.starts_with("0x") || text.starts_with("0X"))
        return parseHex(text.substr(2), negative);
    if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X"))
        return parseHex(text.substr(1), negative);
    return parseDecimal(text, negative);
}

std::int32_t textToInteger(std::string_view text)
{
    if (auto value = parseInteger(text))
        return *value;
    throw CommandError("'" + fieldText(text) + "' is not a valid integer value");
}

std::string integerToText(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace race
