// Reading field texts: the forms the model must accept, and pasted notations
// it refuses with the conversion error text.

#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct IntegerCase {
    std::string text;
    int32_t value;
};

class ReadsIntegers : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadsIntegers, GivesValue)
{
    const Reading<int32_t> reading = ReadInteger(GetParam().text);
    ASSERT_TRUE(reading.Ok()) << reading.Error;
    EXPECT_EQ(reading.Value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadsIntegers,
    testing::Values(IntegerCase {"0", 0}, IntegerCase {"00", 0}, IntegerCase {"-0", 0},
        IntegerCase {"450", 450}, IntegerCase {"007", 7}, IntegerCase {"+5", 5},
        IntegerCase {"-5", -5}, IntegerCase {"2147483647", 2147483647},
        IntegerCase {"-2147483648", INT32_MIN}, IntegerCase {"00000000000000000000042", 42}));

class RefusesIntegers : public testing::TestWithParam<std::string> {};

TEST_P(RefusesIntegers, WithTheQuotedText)
{
    const Reading<int32_t> reading = ReadInteger(GetParam());
    EXPECT_EQ(reading.Error, "'" + GetParam() + "' is not a valid integer value.");
}

// Surrounding blanks, hexadecimal and exponents are refused, as are values
// past the 32-bit range and digits of other scripts.
INSTANTIATE_TEST_SUITE_P(Table, RefusesIntegers,
    testing::Values("", "-", "+", "abc", " 5", "5 ", "0x10", "$10", "1e3", "5,0", "1-2", "--5",
        "+-5", "2147483648", "-2147483649", "99999999999999999999", "５", "٣"));

struct DecimalCase {
    std::string text;
    long double value;
};

class ReadsDecimals : public testing::TestWithParam<DecimalCase> {};

TEST_P(ReadsDecimals, GivesCorrectlyRoundedExtended)
{
    const Reading<long double> reading = ReadDecimal(GetParam().text);
    ASSERT_TRUE(reading.Ok()) << reading.Error;
    EXPECT_EQ(reading.Value, GetParam().value);
    EXPECT_EQ(std::signbit(reading.Value), std::signbit(GetParam().value));
}

// 1 + 2^-53 + 2^-66 written out in full: correctly rounded to extended it is
// 1 + 2^-53, a double halfway point; going straight to double would give
// 1 + 2^-52 instead, so this tells the two conversions apart.
const char* const NearDoubleHalfway
    = "1,000000000000000111035854989671722847788259969092905521392822265625";
const long double NearDoubleHalfwayExtended = 1.0L + std::ldexp(1.0L, -53);

INSTANTIATE_TEST_SUITE_P(Table, ReadsDecimals,
    testing::Values(DecimalCase {"5,", 5.0L}, DecimalCase {",", 0.0L}, DecimalCase {"-,", -0.0L},
        DecimalCase {",5", 0.5L}, DecimalCase {"14,2", 14.2L}, DecimalCase {"-20,5", -20.5L},
        DecimalCase {"+3", 3.0L}, DecimalCase {"0,0", 0.0L}, DecimalCase {"000123,4500", 123.45L},
        DecimalCase {"0,1", 0.1L}, DecimalCase {NearDoubleHalfway, NearDoubleHalfwayExtended},
        // Beyond the extended range: an infinity, reported as an
        // overflow when stored; far below it: zero.
        DecimalCase {"1" + std::string(5000, '0'), HUGE_VALL},
        DecimalCase {"-1" + std::string(5000, '0'), -HUGE_VALL},
        DecimalCase {"0," + std::string(5000, '0') + "1", 0.0L}));

class RefusesDecimals : public testing::TestWithParam<std::string> {};

TEST_P(RefusesDecimals, WithTheQuotedText)
{
    const Reading<long double> reading = ReadDecimal(GetParam());
    EXPECT_EQ(reading.Error, "'" + GetParam() + "' is not a valid floating point value.");
}

INSTANTIATE_TEST_SUITE_P(Table, RefusesDecimals,
    testing::Values("", "-", "+", ",,", "1,2,3", "1.5", " 1", "1 ", "1 000", "1e5", "1E5", "0x1p3",
        "inf", "nan", "abc", "--1", "1-", "１"));

TEST(ZeroIntegerText, OnlyWellFormedZeros)
{
    EXPECT_TRUE(IsZeroIntegerText("0"));
    EXPECT_TRUE(IsZeroIntegerText("00"));
    EXPECT_TRUE(IsZeroIntegerText("-000"));
    EXPECT_FALSE(IsZeroIntegerText(""));
    EXPECT_FALSE(IsZeroIntegerText("0,0"));
    EXPECT_FALSE(IsZeroIntegerText("10"));
    EXPECT_FALSE(IsZeroIntegerText("abc"));
}

struct ClassStartCase {
    std::string text;
    int32_t minutes;
};

class ReadsClassStart : public testing::TestWithParam<ClassStartCase> {};

TEST_P(ReadsClassStart, AsMinutesAfterMidnight)
{
    const Reading<int32_t> reading = ReadClassStart(GetParam().text);
    ASSERT_TRUE(reading.Ok()) << reading.Error;
    EXPECT_EQ(reading.Value, GetParam().minutes);
}

// The third character is never looked at; each part is an integer text.
INSTANTIATE_TEST_SUITE_P(Table, ReadsClassStart,
    testing::Values(ClassStartCase {"08:15", 495}, ClassStartCase {"29:59", 1799},
        ClassStartCase {"00:00", 0}, ClassStartCase {"08-15", 495}, ClassStartCase {"08я15", 495},
        ClassStartCase {"-1:05", -55}, ClassStartCase {"00:-5", -5}));

struct ClassStartFault {
    std::string text;
    std::string Error;
};

class RefusesClassStart : public testing::TestWithParam<ClassStartFault> {};

TEST_P(RefusesClassStart, QuotingThePartThatIsNoNumber)
{
    EXPECT_EQ(ReadClassStart(GetParam().text).Error, GetParam().Error);
}

// Parts are counted in characters, so a Cyrillic letter is one of them.
INSTANTIATE_TEST_SUITE_P(Table, RefusesClassStart,
    testing::Values(ClassStartFault {"ab:15", "'ab' is not a valid integer value."},
        ClassStartFault {"08:1x", "'1x' is not a valid integer value."},
        ClassStartFault {"0я:15", "'0я' is not a valid integer value."},
        ClassStartFault {"08:1я", "'1я' is not a valid integer value."},
        ClassStartFault {" 8:15", "' 8' is not a valid integer value."},
        ClassStartFault {"08:", "'' is not a valid integer value."}));

TEST(CharacterCount, CountsCharactersNotBytes)
{
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount("08:15"), 5u);
    EXPECT_EQ(CharacterCount("08:1я"), 5u);
    EXPECT_EQ(CharacterCount("ЧЧ:ММ"), 5u);
}

}  // namespace
