// A field's bytes as message text: UTF-8 where valid, Latin-1 byte by byte
// elsewhere, cut after 200 characters.
#include "FieldText.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>

using race::fieldText;

namespace {

// One character, U+2026, in three UTF-8 bytes. It comes on top of the 200 characters kept and is
// not counted among them.
const std::string Ellipsis = "\xe2\x80\xa6";

// The count constructor of std::string repeats a single byte only; this repeats a whole multi-byte
// character.
std::string repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

struct FieldCase {
    const char* name;
    // A std::string and not a C string, so that a zero byte can be part of the field; such a case
    // must give its length, as nul_kept does.
    std::string bytes;
    std::string text;
};

class FieldText : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldText, ShowsTheBytesAsText)
{
    // The false says that the bytes are the whole field, so an ellipsis can come only from the
    // character count.
    EXPECT_EQ(fieldText(GetParam().bytes, false), GetParam().text);
}

// Of a longer field only its first FieldTextBytes bytes are at hand.
TEST_P(FieldText, ShowsTheSameTextFromTheFirstBytes)
{
    const std::string& bytes = GetParam().bytes;
    // 800 is 200 characters of four bytes, the longest UTF-8 form, so the first 800 bytes are
    // enough for any text shown. The literal below relies on this value, hence the stop if it
    // changes.
    ASSERT_EQ(race::FieldTextBytes, 800u);
    // The flag carries what the bytes alone cannot show: four_byte_201_cut has 804 bytes, and its
    // first 800 are exactly 200 complete characters, which would otherwise look like a field that
    // needs no ellipsis. For shorter fields substr gives all the bytes and the flag is false.
    EXPECT_EQ(fieldText(std::string_view(bytes).substr(0, 800), bytes.size() > 800), GetParam().text);
}

// A byte that starts no valid sequence becomes a character of its own: in cut_sequence E2 turns
// into C3 A2 and 82 into C2 82. Overlong forms, surrogates and values above U+10FFFF count as
// invalid too. The limit is in characters, not bytes, so utf8_200_kept passes with 400 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldText,
    testing::Values(FieldCase{"empty", "", ""}, FieldCase{"ascii", "abc 12", "abc 12"},
                    FieldCase{"markup_verbatim", "<b>x</b>&amp;", "<b>x</b>&amp;"},
                    FieldCase{"nul_kept", std::string("a\0b", 3), std::string("a\0b", 3)},
                    FieldCase{"utf8_two_bytes", "\xc5\x99", "\xc5\x99"},
                    FieldCase{"utf8_three_bytes", "\xe2\x82\xac", "\xe2\x82\xac"},
                    FieldCase{"utf8_four_bytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
                    FieldCase{"latin1_e_acute", "\xe9", "\xc3\xa9"},
                    FieldCase{"latin1_y_diaeresis", "\xff", "\xc3\xbf"},
                    FieldCase{"latin1_control", "\x80", "\xc2\x80"},
                    FieldCase{"latin1_between_ascii", "a\xe9z", "a\xc3\xa9z"},
                    FieldCase{"cut_sequence", "\xe2\x82", "\xc3\xa2\xc2\x82"},
                    FieldCase{"overlong_nul", "\xc0\x80", "\xc3\x80\xc2\x80"},
                    FieldCase{"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
                    FieldCase{"beyond_unicode", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
                    FieldCase{"lead_then_ascii", "\xc5z", "\xc3\x85z"},
                    FieldCase{"ascii_200_kept", std::string(200, 'a'), std::string(200, 'a')},
                    FieldCase{"ascii_201_cut", std::string(201, 'a'), std::string(200, 'a') + Ellipsis},
                    FieldCase{"utf8_200_kept", repeat("\xc5\x99", 200), repeat("\xc5\x99", 200)},
                    FieldCase{"utf8_201_cut", repeat("\xc5\x99", 201), repeat("\xc5\x99", 200) + Ellipsis},
                    FieldCase{"latin1_200_kept", std::string(200, '\xe9'), repeat("\xc3\xa9", 200)},
                    FieldCase{"latin1_201_cut", std::string(201, '\xe9'), repeat("\xc3\xa9", 200) + Ellipsis},
                    FieldCase{"four_byte_200_kept", repeat("\xf0\x9f\x98\x80", 200),
                              repeat("\xf0\x9f\x98\x80", 200)},
                    FieldCase{"four_byte_201_cut", repeat("\xf0\x9f\x98\x80", 201),
                              repeat("\xf0\x9f\x98\x80", 200) + Ellipsis},
                    FieldCase{"four_byte_200_then_ascii_cut", repeat("\xf0\x9f\x98\x80", 200) + "a",
                              repeat("\xf0\x9f\x98\x80", 200) + Ellipsis},
                    FieldCase{"four_byte_after_199_ascii_cut",
                              std::string(199, 'a') + "\xf0\x9f\x98\x80" + std::string(900, 'b'),
                              std::string(199, 'a') + "\xf0\x9f\x98\x80" + Ellipsis},
                    FieldCase{"megabyte_cut", std::string(1 << 20, 'q'), std::string(200, 'q') + Ellipsis}),
    CaseName());

} // namespace
