// Exact decimal ranges: the texts a sweep walks through, their count and
// the faults of a range.

#include "decimal_steps.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects every text of a range in order: the cursor starts at the range's start and is stepped
// once before each value after the first, so a range with Count values gives exactly Count texts,
// and a Count of zero gives an empty vector.
std::vector<std::string> Texts(const DecimalRange& range)
{
    std::vector<std::string> texts;
    DecimalCursor cursor = RangeStart(range);
    for (int64_t k = 0; k < range.Count; ++k) {
        // The first value is the start itself. Stepping before it would drop FROM and yield one
        // value past the end.
        if (k > 0)
            StepForward(range, cursor);
        texts.emplace_back();
        // Each text is written into a fresh string at the back of the vector, so no text carries
        // over into the next.
        AppendDecimalText(range, cursor, texts.back());
    }
    return texts;
}

// One table row: a name that rowName uses to label the instance, FROM, TO and the step as
// comma-decimal texts, and the texts the walk must give in order.
struct RangeCase {
    const char* name;
    const char* from;
    const char* to;
    const char* step;
    std::vector<std::string> texts;
};

class DecimalRanges : public testing::TestWithParam<RangeCase> {};

TEST_P(DecimalRanges, WalkExactly)
{
    const RangeCase& c = GetParam();
    // The limit of 1000 is far above any row's count (at most 11 values), so Count here is the
    // exact number of values in the range.
    const DecimalRangeResult made = MakeDecimalRange(c.from, c.to, c.step, 1000);
    ASSERT_TRUE(made.Ok()) << made.Error;
    // For example, "1" to "2" by "0,3" counts 4 values: 1, 1,3, 1,6 and 1,9, because one more step
    // would give 2,2, which is past TO.
    EXPECT_EQ(made.Range.Count, static_cast<int64_t>(c.texts.size()));
    EXPECT_EQ(Texts(made.Range), c.texts);
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalRanges,
    testing::Values(
        // Binary floating point would give 12.100000000000001 and miss 13.
        RangeCase {"TenthsOfFuelPrice", "12", "13", "0,1",
            {"12", "12,1", "12,2", "12,3", "12,4", "12,5", "12,6", "12,7", "12,8", "12,9", "13"}},
        RangeCase {"LastStepShortOfTo", "1", "2", "0,3", {"1", "1,3", "1,6", "1,9"}},
        RangeCase {"SingleValue", "14,2", "14,2", "1", {"14,2"}},
        RangeCase {"ShortestForms", "007,50", "+9,5", "1,00", {"7,5", "8,5", "9,5"}},
        RangeCase {"CommaForms", ",5", "2,", "0,5", {"0,5", "1", "1,5", "2"}},
        RangeCase {
            "ThroughZeroWithoutMinusZero", "-1", "1", "0,5", {"-1", "-0,5", "0", "0,5", "1"}},
        RangeCase {"NegativeOnly", "-0,03", "-0,01", "0,01", {"-0,03", "-0,02", "-0,01"}},
        RangeCase {"MinusZeroStart", "-0", "0", "1", {"0"}},
        RangeCase {"CarryIntoNewDigit", "98", "102", "2", {"98", "100", "102"}},
        RangeCase {"SmallFractions", "0,0009", "0,0012", "0,0001",
            {"0,0009", "0,001", "0,0011", "0,0012"}},
        // Far beyond double precision: still exact.
        RangeCase {"TwentyFiveDigits", "1234567890123456789012345", "1234567890123456789012347",
            "1",
            {"1234567890123456789012345", "1234567890123456789012346",
                "1234567890123456789012347"}},
        RangeCase {"TinyStepOnLargeValue", "100000000000000000000", "100000000000000000000,2",
            "0,1",
            {"100000000000000000000", "100000000000000000000,1", "100000000000000000000,2"}}),
    rowName);

// The texts are std::string because the FarPast row builds its TO text at run time.
struct CountCase {
    const char* name;
    std::string from;
    std::string to;
    std::string step;
    int64_t limit;
    int64_t count;
};

class DecimalRangeCounts : public testing::TestWithParam<CountCase> {};

// Per these rows, Count is capped at one past the limit. From 0 to 10000000 by 1 has 10000001
// values, and so does a span of 10^300 by 0,001. From 0 to 0,99999 by 0,00001 is 99999 steps plus
// the start, giving 100000.
TEST_P(DecimalRangeCounts, StopPastTheLimit)
{
    const CountCase& c = GetParam();
    const DecimalRangeResult made = MakeDecimalRange(c.from, c.to, c.step, c.limit);
    ASSERT_TRUE(made.Ok()) << made.Error;
    EXPECT_EQ(made.Range.Count, c.count);
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalRangeCounts,
    testing::Values(CountCase {"AtTheLimit", "1", "10000000", "1", 10000000, 10000000},
        CountCase {"OnePast", "0", "10000000", "1", 10000000, 10000001},
        CountCase {"FarPast", "0", "1" + std::string(300, '0'), "0,001", 10000000, 10000001},
        CountCase {"FractionalSpan", "0", "0,99999", "0,00001", 10000000, 100000}),
    rowName);

// Error holds the exact message MakeDecimalRange must report for the row.
struct FaultCase {
    const char* name;
    const char* from;
    const char* to;
    const char* step;
    const char* Error;
};

class DecimalRangeFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(DecimalRangeFaults, NameTheFault)
{
    const FaultCase& c = GetParam();
    // Only the error text is compared, so the message must match letter for letter.
    EXPECT_EQ(MakeDecimalRange(c.from, c.to, c.step, 100).Error, c.Error);
}

// FROM above TO is caught even by a tenth between negatives, since -1,1 lies above -1,2. A step of
// zero in any written form, including a lone comma, is refused, as is a negative step.
INSTANTIATE_TEST_SUITE_P(Table, DecimalRangeFaults,
    testing::Values(FaultCase {"FromAboveTo", "13", "12", "1", "FROM is above TO"},
        FaultCase {"FromAboveToByATenth", "-1,1", "-1,2", "0,1", "FROM is above TO"},
        FaultCase {"ZeroStep", "1", "2", "0", "the step must be above zero"},
        FaultCase {"ZeroStepWithComma", "1", "2", "0,00", "the step must be above zero"},
        FaultCase {"LoneCommaStep", "1", "2", ",", "the step must be above zero"},
        FaultCase {"NegativeStep", "1", "2", "-0,1", "the step must be above zero"}),
    rowName);

}  // namespace
