/*
 * Parses a signed decimal or hexadecimal field into 32 bits, with different overflow rules for the
 * two. The sign is taken off first, then a prefix selects the branch. Hexadecimal values wrap
 * around, while decimal values out of range are refused.
 */
#include "ReferenceInteger.h"

namespace fuzzref {

namespace {

constexpr std::int64_t TwoTo31 = std::int64_t{1} << 31;
constexpr std::int64_t TwoTo32 = std::int64_t{1} << 32;

std::optional<int> hexValue(char c)
{
    const std::string_view digits = "0123456789abcdef";
    const std::string_view upper = "0123456789ABCDEF";
    if (const auto i = digits.find(c); i != std::string_view::npos)
        return static_cast<int>(i);
    if (const auto i = upper.find(c); i != std::string_view::npos)
        return static_cast<int>(i);
    return std::nullopt;
}

// Brings v into -2^31 .. 2^31 - 1 modulo 2^32.
std::int32_t wrap(std::int64_t v)
{
    // The remainder keeps the sign of v, so negative results are first lifted into 0 .. 2^32 - 1.
    // For example, 2^31 ends as -2^31.
    v %= TwoTo32;
    if (v < 0)
        v += TwoTo32;
    if (v >= TwoTo31)
        v -= TwoTo32;
    return static_cast<std::int32_t>(v);
}

} // namespace

std::optional<std::int32_t> referenceInteger(std::string_view field)
{
    bool negative = false;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) {
        negative = field[0] == '-';
        field.remove_prefix(1);
    }

    std::size_t prefix = 0;
    if (field.size() >= 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X'))
        prefix = 2;
    else if (!field.empty() && (field[0] == '$' || field[0] == 'x' || field[0] == 'X'))
        prefix = 1;

    if (prefix > 0) {
        const std::string_view digits = field.substr(prefix);
        // Eight digits at most keep the pattern below 2^32; leading zeros count towards them.
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        std::int64_t pattern = 0;
        for (const char c : digits) {
            const auto d = hexValue(c);
            if (!d)
                return std::nullopt;
            pattern = pattern * 16 + *d;
        }
        // "$FFFFFFFF" gives -1. For "-$80000000" the negation gives 2^31, which wrap() brings back
        // to -2^31.
        const std::int64_t value = pattern >= TwoTo31 ? pattern - TwoTo32 : pattern;
        return wrap(negative ? -value : value);
    }

    if (field.empty())
        return std::nullopt;
    for (const char c : field)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Leading zeros do not count towards the length limit. A field of zeros alone leaves nothing
    // significant and yields 0.
    const std::size_t firstNonZero = field.find_first_not_of('0');
    const std::string_view significant =
        firstNonZero == std::string_view::npos ? std::string_view{} : field.substr(firstNonZero);
    // Ten digits fit easily in 64 bits, so the sum below cannot overflow.
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : significant)
        value = value * 10 + (c - '0');
    if (negative)
        value = -value;
    // Tested after the sign is applied: "-2147483648" is accepted, "2147483648" is not.
    if (value < -TwoTo31 || value > TwoTo31 - 1)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace fuzzref
