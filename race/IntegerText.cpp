/*
 * Wraps IntegerScanner for a field held whole: parseInteger reports a bad field as nothing,
 * textToInteger as an exception quoting it.
 */
#include "IntegerText.h"

#include "CommandError.h"
#include "FieldText.h"
#include "IntegerScanner.h"

namespace race {

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    IntegerScanner scanner;
    scanner.append(text);
    return scanner.value();
}

std::int32_t textToInteger(std::string_view text)
{
    if (auto value = parseInteger(text))
        return *value;
    // The text is the complete field, so no bytes follow it: more is false.
    throw CommandError(notAnIntegerMessage(text, false));
}

std::string notAnIntegerMessage(std::string_view bytes, bool more)
{
    std::string message = "'";
    message += fieldText(bytes, more);
    message += "' is not a valid integer value";
    return message;
}

std::string integerToText(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace race
