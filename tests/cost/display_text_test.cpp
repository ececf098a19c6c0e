// Display texts: 18-significant-digit pre-rounding (ties to even), then the
// cut with halves away from zero; decimal comma; never "-0".

#include "display_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct DecimalTextCase {
    long double value;
    std::string text;
};

class TwoToThreeDecimals : public testing::TestWithParam<DecimalTextCase> {};

TEST_P(TwoToThreeDecimals, Writes)
{
    EXPECT_EQ(TextTwoToThreeDecimals(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, TwoToThreeDecimals,
    testing::Values(DecimalTextCase {5.835688888888889, "5,836"},
        DecimalTextCase {2626.06, "2626,06"}, DecimalTextCase {63025.44, "63025,44"},
        DecimalTextCase {5, "5,00"},
        DecimalTextCase {0.0625, "0,063"},  // a true half goes away from zero
        DecimalTextCase {-0.0625, "-0,063"}, DecimalTextCase {0, "0,00"},
        DecimalTextCase {-0.0, "0,00"}, DecimalTextCase {-0.0004, "0,00"},
        DecimalTextCase {-0.0005, "-0,001"}, DecimalTextCase {0.0004999, "0,00"},
        DecimalTextCase {0.123, "0,123"}, DecimalTextCase {0.12, "0,12"},
        DecimalTextCase {4.169, "4,169"},
        // Carries run through every digit and grow the integer part.
        DecimalTextCase {999.9995, "1000,00"}, DecimalTextCase {-9.9999, "-10,00"},
        // The double nearest 1.0005 lies below it; its 18 digits show that.
        DecimalTextCase {1.0005, "1,00"},
        // The extended value nearest 0.0015 lies below it too, but its 18
        // digits read 0.00150000000000000000, so it rounds up.
        DecimalTextCase {0.0015L, "0,002"},
        // Every integer digit is written: 18 significant ones, then zeros.
        DecimalTextCase {1e20, "100000000000000000000,00"},
        DecimalTextCase {123456789012345678901.0, "123456789012345684000,00"},
        // A tie at the 19th digit goes to the even 18th, not upward.
        DecimalTextCase {1000000000000000005.0L, "1000000000000000000,00"},
        DecimalTextCase {1000000000000000015.0L, "1000000000000000020,00"},
        DecimalTextCase {1e-30, "0,00"}));

class UpToOneDecimal : public testing::TestWithParam<DecimalTextCase> {};

TEST_P(UpToOneDecimal, Writes)
{
    EXPECT_EQ(TextUpToOneDecimal(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, UpToOneDecimal,
    testing::Values(DecimalTextCase {5.5L, "5,5"}, DecimalTextCase {4.5L, "4,5"},
        DecimalTextCase {0.5L, "0,5"}, DecimalTextCase {6, "6"}, DecimalTextCase {0, "0"},
        DecimalTextCase {-0.04, "0"}, DecimalTextCase {-5.5L, "-5,5"}, DecimalTextCase {9.96, "10"},
        DecimalTextCase {0.05, "0,1"},
        // The double 0.15 is 0.149999999999999994… at 18 digits.
        DecimalTextCase {0.15, "0,1"},
        // The extended 0.35 is below 0.35 but shows 0.350000….
        DecimalTextCase {0.35L, "0,4"},
        // The largest second fare: 19 digits, pre-rounded to 18.
        DecimalTextCase {9223372036854775807.5L, "9223372036854775810"}));

TEST(NonFiniteValues, GiveAWordNotGarbage)
{
    EXPECT_EQ(TextTwoToThreeDecimals(std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(TextUpToOneDecimal(-std::numeric_limits<long double>::infinity()), "-INF");
    EXPECT_EQ(TextTwoToThreeDecimals(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

struct IntegerTextCase {
    int64_t value;
    std::string text;
};

class IntegerTexts : public testing::TestWithParam<IntegerTextCase> {};

TEST_P(IntegerTexts, Writes)
{
    EXPECT_EQ(IntegerText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerTexts,
    testing::Values(IntegerTextCase {0, "0"}, IntegerTextCase {140, "140"},
        IntegerTextCase {-5, "-5"}, IntegerTextCase {INT64_MAX, "9223372036854775807"},
        IntegerTextCase {INT64_MIN, "-9223372036854775808"}));

class ClockTexts : public testing::TestWithParam<IntegerTextCase> {};

TEST_P(ClockTexts, Writes)
{
    EXPECT_EQ(ClockText(GetParam().value), GetParam().text);
}

// No leading zeros, no wrapping at 24 hours; a negative count is "-" and the
// text of its magnitude.
INSTANTIATE_TEST_SUITE_P(Table, ClockTexts,
    testing::Values(IntegerTextCase {485, "8:5"}, IntegerTextCase {420, "7:0"},
        IntegerTextCase {414, "6:54"}, IntegerTextCase {0, "0:0"}, IntegerTextCase {1789, "29:49"},
        IntegerTextCase {-5, "-0:5"}, IntegerTextCase {-115, "-1:55"},
        IntegerTextCase {-60, "-1:0"}, IntegerTextCase {INT32_MIN, "-35791394:8"},
        IntegerTextCase {INT64_MIN, "-153722867280912930:8"}));

class HoursMinutesTexts : public testing::TestWithParam<IntegerTextCase> {};

TEST_P(HoursMinutesTexts, Writes)
{
    EXPECT_EQ(HoursMinutesText(GetParam().value), GetParam().text);
}

// The same clock with two minute digits, for programs and spreadsheets.
INSTANTIATE_TEST_SUITE_P(Table, HoursMinutesTexts,
    testing::Values(IntegerTextCase {485, "8:05"}, IntegerTextCase {420, "7:00"},
        IntegerTextCase {414, "6:54"}, IntegerTextCase {0, "0:00"}, IntegerTextCase {1789, "29:49"},
        IntegerTextCase {-5, "-0:05"}, IntegerTextCase {-115, "-1:55"},
        IntegerTextCase {INT64_MIN, "-153722867280912930:08"}));

TEST(MoneyText, AddsBlankAndCurrencyWord)
{
    EXPECT_EQ(WithRoubles("5,836"), "5,836 руб");
}

}  // namespace
