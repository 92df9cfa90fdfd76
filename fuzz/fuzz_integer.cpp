// Track field conversion against the reference worked out from the rules:
// same value or same refusal, the refusal's message built around the field,
// and the decimal text of every value converting back to it.
#include "CommandError.h"
#include "FuzzCheck.h"
#include "IntegerText.h"
#include "ReferenceInteger.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view InvalidSuffix = "' is not a valid integer value";

// Decimal text by the rule: "-" for negative values, no leading zeros.
bool isPlainDecimal(const std::string& text)
{
    std::string_view digits = text;
    if (digits.starts_with('-'))
        digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    return digits == "0" ? text == "0" : digits[0] != '0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view field(reinterpret_cast<const char*>(data), size);
    const auto expected = fuzzref::referenceInteger(field);
    const auto actual = race::parseInteger(field);
    FUZZ_CHECK(expected == actual);

    try {
        const std::int32_t value = race::textToInteger(field);
        FUZZ_CHECK(expected && value == *expected);
    } catch (const race::CommandError& error) {
        FUZZ_CHECK(!expected);
        const std::string_view message = error.message();
        FUZZ_CHECK(message.starts_with('\''));
        FUZZ_CHECK(message.ends_with(InvalidSuffix));
        const bool shortAscii = field.size() <= 200 && std::all_of(field.begin(), field.end(), [](char c) {
                                    return static_cast<unsigned char>(c) < 0x80;
                                });
        if (shortAscii)
            FUZZ_CHECK(message.substr(1, message.size() - 1 - InvalidSuffix.size()) == field);
    }

    if (actual) {
        const std::string text = race::integerToText(*actual);
        FUZZ_CHECK(isPlainDecimal(text));
        FUZZ_CHECK(fuzzref::referenceInteger(text) == actual);
    }
    return 0;
}
