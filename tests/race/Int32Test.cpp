// 32-bit two's complement arithmetic that wraps on overflow, and division that
// truncates toward zero.
#include "Int32.h"
#include "CaseName.h"
#include "CommandMessage.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace race;

namespace {

TEST(Int32, AdditionSubtractionAndProductWrap)
{
    // Plain signed overflow is undefined in C++, so these results cannot be had from the bare
    // operators.
    EXPECT_EQ(add32(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(add32(2000000000, 2000000000), -294967296); // 4000000000 - 2^32
    EXPECT_EQ(sub32(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(sub32(24, INT32_MIN), -2147483624); // 24 + 2^31 - 2^32
    // The product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(mul32(65536, 65536), 0);
    // The LL operands keep the expected value in 64 bits until the difference, -1036337152, fits
    // in 32.
    EXPECT_EQ(mul32(2000000000, 240), 3258630144LL - 4294967296LL); // 480000000000 - 111 * 2^32
    // 2^31 has no positive 32-bit form and wraps back to the minimum.
    EXPECT_EQ(neg32(INT32_MIN), INT32_MIN);
    EXPECT_EQ(neg32(5), -5);
}

struct DivCase {
    const char* name;
    std::int32_t a;
    std::int32_t b;
    std::int32_t quotient;
};

class Div32 : public testing::TestWithParam<DivCase> {};

TEST_P(Div32, TruncatesTowardZero)
{
    EXPECT_EQ(div32(GetParam().a, GetParam().b), GetParam().quotient);
}

// -7 / 2 is -3.5 and gives -3, where rounding down would give -4. The minimum divided by -1 would
// be 2^31, which wraps.
INSTANTIATE_TEST_SUITE_P(
    Table, Div32,
    testing::Values(DivCase{"positive", 7, 2, 3}, DivCase{"negative_dividend", -7, 2, -3},
                    DivCase{"negative_divisor", 7, -2, -3}, DivCase{"both_negative", -7, -2, 3},
                    DivCase{"small_negative", -1, 240, 0}, DivCase{"exact", -480, 24, -20},
                    DivCase{"min_by_minus_one_wraps", INT32_MIN, -1, INT32_MIN},
                    DivCase{"min_by_one", INT32_MIN, 1, INT32_MIN}),
    CaseName());

TEST(Div32, ByZeroFailsWithDivisionByZero)
{
    EXPECT_EQ(commandMessage([] { div32(5, 0); }), "Division by zero");
}

} // namespace
