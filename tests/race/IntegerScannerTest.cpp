// Conversion of track fields to integers, whole and in pieces, and the
// refusal's message.
#include "IntegerScanner.h"
#include "CaseName.h"
#include "CommandMessage.h"
#include "TrackField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// The value of text taken in one piece.
std::optional<std::int32_t> parseInteger(std::string_view text)
{
    // The scanner accumulates across append calls, so each text needs a fresh one, and the value
    // is asked for after the last piece.
    race::IntegerScanner scanner;
    scanner.append(text);
    return scanner.value();
}

constexpr std::int32_t Min = INT32_MIN;
constexpr std::int32_t Max = INT32_MAX;
// The expected value of a refused field. Being empty, it differs from every number, so a refusal
// cannot pass for a 0.
const std::optional<std::int32_t> Fails = std::nullopt;

struct ParseCase {
    const char* name;
    std::string text;
    std::optional<std::int32_t> value;
};

class ParseInteger : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseInteger, AcceptsOnlyTheRunTimeLibraryForms)
{
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().value) << "text: " << GetParam().text;
}

// The field's bytes arrive split at every place, and a byte at a time: the
// value is the same, and a field never lost on the way ends valid.
TEST_P(ParseInteger, GivesTheSameValueInPieces)
{
    const std::string& text = GetParam().text;
    // The upper bound is inclusive, so the first or the last piece may be empty: "123" is split in
    // four ways, and the empty text still runs once. An empty piece must change nothing.
    for (std::size_t split = 0; split <= text.size(); ++split) {
        race::IntegerScanner scanner;
        scanner.append(std::string_view(text).substr(0, split));
        // Has to be read between the two appends, as it is about the bytes seen so far.
        const bool lostAtSplit = !scanner.canBeValid();
        scanner.append(std::string_view(text).substr(split));
        EXPECT_EQ(scanner.value(), GetParam().value) << "split at " << split;
        // The check goes one way only. A field lost at the split must fail in the end, but a
        // failing field need not be lost: "$" alone does not convert, yet a digit after it would.
        if (lostAtSplit) {
            EXPECT_EQ(GetParam().value, Fails) << "lost after " << split << " bytes";
        }
    }
    // With single bytes the sign, each character of the prefix and each digit arrive in different
    // calls, so "-0x80000000" works only if the scanner remembers all of them. Two pieces test
    // just one such boundary at a time.
    race::IntegerScanner byByte;
    for (char c : text)
        byByte.append(std::string_view(&c, 1));
    EXPECT_EQ(byByte.value(), GetParam().value);
    // Asked for valid fields only, because a refused one may end either way.
    if (GetParam().value) {
        EXPECT_TRUE(byByte.canBeValid()) << "a valid field is never lost";
    }
}

// Decimal values are checked against the signed range, with the sign taken into account:
// 2147483648 fails but -2147483648 converts. Hexadecimal digits are a 32-bit pattern instead, so
// $FFFFFFFF is -1, and a minus then negates with wrapping: -$FFFFFFFF is 1 and -0x80000000 stays
// the minimum. Leading zeros are free in decimal but count towards the eight digits in
// hexadecimal, so $000000001 fails.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseInteger,
    testing::Values(
        // decimal
        ParseCase{"zero", "0", 0}, ParseCase{"decimal", "123", 123}, ParseCase{"plus", "+5", 5},
        ParseCase{"minus", "-5", -5}, ParseCase{"minus_zero", "-0", 0}, ParseCase{"max", "2147483647", Max},
        ParseCase{"min", "-2147483648", Min}, ParseCase{"one_over_max", "2147483648", Fails},
        ParseCase{"one_under_min", "-2147483649", Fails},
        ParseCase{"far_over", "99999999999999999999", Fails},
        ParseCase{"far_over_negative", "-4294967296", Fails},
        ParseCase{"leading_zeros", "000000000000000000042", 42},
        ParseCase{"leading_zeros_min", "-000002147483648", Min},
        ParseCase{"leading_zero_is_not_octal", "010", 10},
        // hexadecimal
        ParseCase{"dollar_ffffffff", "$FFFFFFFF", -1}, ParseCase{"minus_dollar_1", "-$1", -1},
        ParseCase{"dollar_lower_case", "$ff", 255}, ParseCase{"plus_dollar", "+$10", 16},
        ParseCase{"zero_x_max", "0x7fffffff", Max}, ParseCase{"zero_x_min_pattern", "0x80000000", Min},
        ParseCase{"minus_zero_x_min", "-0x80000000", Min},
        ParseCase{"minus_dollar_ffffffff", "-$FFFFFFFF", 1}, ParseCase{"x_lower", "x10", 16},
        ParseCase{"x_upper", "X10", 16}, ParseCase{"zero_x_upper", "0X1f", 31},
        ParseCase{"zero_x_eight_digits", "0xFFFFFFFF", -1},
        ParseCase{"eight_digits_leading_zeros", "$00000001", 1},
        ParseCase{"nine_hex_digits", "$123456789", Fails},
        ParseCase{"nine_hex_digits_zeros", "$000000001", Fails}, ParseCase{"dollar_alone", "$", Fails},
        ParseCase{"zero_x_alone", "0x", Fails}, ParseCase{"x_alone", "x", Fails},
        ParseCase{"minus_dollar_alone", "-$", Fails}, ParseCase{"sign_after_prefix", "$-1", Fails},
        ParseCase{"bad_hex_digit", "$1G", Fails}, ParseCase{"two_prefixes", "$0x1", Fails},
        ParseCase{"zero_x_x", "0xx1", Fails},
        // everything else
        ParseCase{"empty", "", Fails}, ParseCase{"plus_alone", "+", Fails},
        ParseCase{"minus_alone", "-", Fails}, ParseCase{"two_signs", "+-1", Fails},
        ParseCase{"double_minus", "--1", Fails}, ParseCase{"leading_blank", " 1", Fails},
        ParseCase{"trailing_blank", "1 ", Fails}, ParseCase{"leading_tab", "\t1", Fails},
        ParseCase{"trailing_tab", "1\t", Fails}, ParseCase{"exponent", "1e3", Fails},
        ParseCase{"octal_prefix", "0o7", Fails}, ParseCase{"binary_prefix", "0b1", Fails},
        ParseCase{"decimal_then_letter", "1a", Fails}, ParseCase{"decimal_point", "1.0", Fails},
        ParseCase{"digit_separator", "1_000", Fails}, ParseCase{"arabic_indic_digit", "\xd9\xa3", Fails},
        ParseCase{"fullwidth_digit", "\xef\xbc\x91", Fails},
        ParseCase{"nul_after_digit", std::string("1\0", 2), Fails},
        ParseCase{"sign_after_digits", "1-", Fails}),
    CaseName());

// Whether further bytes can still make a field valid.
struct StillValidCase {
    const char* name;
    std::string text;
    // True also for a text that does not convert yet, such as "-$", and for one that is already
    // complete.
    bool canBeValid;
};

class StillValid : public testing::TestWithParam<StillValidCase> {};

TEST_P(StillValid, IsLostOnlyWhenNoContinuationConverts)
{
    race::IntegerScanner scanner;
    scanner.append(GetParam().text);
    EXPECT_EQ(scanner.canBeValid(), GetParam().canBeValid) << "text: " << GetParam().text;
}

// "2147483647" and "$FFFFFFFF" remain possible because they are valid as they stand, though one
// more digit would lose them. The x prefix allows a single zero before it, so "00x" is lost while
// "0x" is not. The 5000 zeros show that the decimal limit is on the value and not on the number of
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, StillValid,
    testing::Values(
        StillValidCase{"empty", "", true}, StillValidCase{"plus", "+", true},
        StillValidCase{"minus", "-", true}, StillValidCase{"zero", "0", true},
        StillValidCase{"zero_x", "0x", true}, StillValidCase{"minus_dollar", "-$", true},
        StillValidCase{"x", "x", true}, StillValidCase{"max", "2147483647", true},
        StillValidCase{"over_max", "2147483648", false}, StillValidCase{"min", "-2147483648", true},
        StillValidCase{"under_min", "-2147483649", false},
        StillValidCase{"many_leading_zeros", std::string(5000, '0'), true},
        StillValidCase{"leading_zeros_then_max", std::string(5000, '0') + "2147483647", true},
        StillValidCase{"eight_hex_digits", "$FFFFFFFF", true},
        StillValidCase{"nine_hex_digits", "$000000000", false}, StillValidCase{"letter", "a", false},
        StillValidCase{"two_signs", "+-", false}, StillValidCase{"blank_after_digit", "1 ", false},
        StillValidCase{"sign_after_prefix", "$-", false}, StillValidCase{"zero_x_x", "0xx", false},
        StillValidCase{"zero_zero_x", "00x", false}, StillValidCase{"nul", std::string(1, '\0'), false}),
    CaseName());

// A field gathered in pieces keeps its first bytes only, yet converts and
// reports as the whole field would.
struct LongFieldCase {
    const char* name;
    std::string bytes;
    std::optional<std::int32_t> value;
    // Left empty for a field that converts; the test then expects the "(no error)" text of
    // commandMessage.
    std::string message; // when it does not convert
};

class LongField : public testing::TestWithParam<LongFieldCase> {};

TEST_P(LongField, ConvertsAndReportsAsTheWholeField)
{
    const LongFieldCase& c = GetParam();
    // Size 1 puts a boundary after every byte. With 799 the second piece straddles the limit of
    // 800 kept bytes, so only part of it can be stored. With 65536 a long field passes the limit
    // within its first piece.
    for (std::size_t pieceSize : {std::size_t{1}, std::size_t{799}, std::size_t{65536}}) {
        race::TrackField field;
        for (std::size_t i = 0; i < c.bytes.size(); i += pieceSize)
            field.append(std::string_view(c.bytes).substr(i, pieceSize));
        // Exactly 800 bytes are still kept whole; the 801st makes the field cut.
        EXPECT_EQ(field.cut(), c.bytes.size() > 800) << "pieces of " << pieceSize;
        EXPECT_EQ(field.value(), c.value) << "pieces of " << pieceSize;
        // When the conversion is refused, integer() leaves by its error before the comparison
        // takes place, so the inner check matters only for fields that convert. The message is
        // compared separately below.
        const std::string message =
            commandMessage([&] { EXPECT_EQ(field.integer(), c.value) << "pieces of " << pieceSize; });
        EXPECT_EQ(message, c.message.empty() ? "(no error)" : c.message) << "pieces of " << pieceSize;
    }
}

const std::string Ellipsis = "\xe2\x80\xa6";
// Starts with the closing quote, so an ellipsis placed before it falls inside the quotes.
const std::string Suffix = "' is not a valid integer value";

// Needed for characters of several bytes, which the count constructor of std::string cannot
// repeat.
std::string repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// The value depends on all the bytes, including those no longer kept: 42 is found after 1048576
// zeros, and a letter in the same place refuses the field although the message shows just 200
// zeros. The 800 and 801 byte cases have the same 200 characters and differ only in the ellipsis.
// In the last case 199 single bytes and one four-byte character make 200 characters in 203 bytes,
// so the character must appear whole.
INSTANTIATE_TEST_SUITE_P(
    Table, LongField,
    testing::Values(
        LongFieldCase{"leading_zeros_megabyte", std::string(1 << 20, '0') + "42", 42, ""},
        LongFieldCase{"leading_zeros_min", "-" + std::string(1 << 20, '0') + "2147483648", Min, ""},
        LongFieldCase{"digits_megabyte", std::string(1 << 20, '7'), Fails,
                      "'" + std::string(200, '7') + Ellipsis + Suffix},
        LongFieldCase{"zeros_then_letter", std::string(1 << 20, '0') + "a", Fails,
                      "'" + std::string(200, '0') + Ellipsis + Suffix},
        LongFieldCase{"nul_bytes", std::string(100000, '\0'), Fails,
                      "'" + std::string(200, '\0') + Ellipsis + Suffix},
        LongFieldCase{"four_byte_characters_800_bytes", repeat("\xf0\x9f\x98\x80", 200), Fails,
                      "'" + repeat("\xf0\x9f\x98\x80", 200) + Suffix},
        LongFieldCase{"four_byte_characters_801_bytes", repeat("\xf0\x9f\x98\x80", 200) + "1", Fails,
                      "'" + repeat("\xf0\x9f\x98\x80", 200) + Ellipsis + Suffix},
        LongFieldCase{"four_byte_character_after_199_latin1",
                      std::string(199, '\xe9') + "\xf0\x9f\x98\x80" + std::string(1000, 'z'), Fails,
                      "'" + repeat("\xc3\xa9", 199) + "\xf0\x9f\x98\x80" + Ellipsis + Suffix}),
    CaseName());

struct MessageCase {
    const char* name;
    std::string text;
    std::string message;
};

class ConversionMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(ConversionMessage, QuotesTheField)
{
    race::TrackField field;
    field.append(GetParam().text);
    // The result of integer() is dropped, since only the message matters; a field that converted
    // by mistake would show up as "(no error)".
    EXPECT_EQ(commandMessage([&] { field.integer(); }), GetParam().message);
}

// The field is quoted without escaping, so a tab or markup appears as it came, and an empty field
// gives two adjacent quotes. Only invalid UTF-8 is changed: the byte E9 becomes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Table, ConversionMessage,
    testing::Values(MessageCase{"letters", "abc", "'abc' is not a valid integer value"},
                    MessageCase{"empty", "", "'' is not a valid integer value"},
                    MessageCase{"tab_kept", "\t2", "'\t2' is not a valid integer value"},
                    MessageCase{"markup_kept", "<b>x</b>", "'<b>x</b>' is not a valid integer value"},
                    MessageCase{"latin1_byte", "\xe9", "'\xc3\xa9' is not a valid integer value"},
                    MessageCase{"utf8_kept", "\xc5\x99", "'\xc5\x99' is not a valid integer value"},
                    MessageCase{"long_field_cut", std::string(1 << 20, '7') + "x",
                                "'" + std::string(200, '7') + "\xe2\x80\xa6' is not a valid integer value"}),
    CaseName());

} // namespace
