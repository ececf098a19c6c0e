// Reading a sweep: the texts each kind of field steps through, the faults
// that make a sweep malformed, and the order of a two-field grid.

#include "sweep.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers every text ForEachAxisText hands to its callback, in the order given, so a case can
// compare the whole stepped sequence at once.
std::vector<std::string> AxisTexts(const SweepAxis& axis)
{
    std::vector<std::string> texts;
    ForEachAxisText(axis, [&](const std::string& text) { texts.push_back(text); });
    return texts;
}

// One table row: rowName uses name for the test's label, sweepText is the --sweep argument, and
// texts are the values expected in order.
struct AxisCase {
    const char* name;
    const char* sweepText;
    std::vector<std::string> texts;
};

class SweepAxes : public testing::TestWithParam<AxisCase> {};

TEST_P(SweepAxes, StepTheFieldTexts)
{
    // A row whose text fails to parse stops here and prints the parser's message rather than
    // comparing an empty list.
    const SweepAxisResult parsed = ParseSweepAxis(GetParam().sweepText);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    EXPECT_EQ(AxisTexts(parsed.Axis), GetParam().texts);
}

// Both bounds are stepped through when the step lands on TO. For example, 20..21/0,25 gives five
// texts, and 2147483646..2147483647 shows that stepping stops at the largest 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Table, SweepAxes,
    testing::Values(AxisCase {"StepDefaultsToOne", "bus-count=8..10", {"8", "9", "10"}},
        AxisCase {"IntegerStep", "students=400..500/50", {"400", "450", "500"}},
        AxisCase {"DecimalComma", "mileage-to-parking=20..21/0,25",
            {"20", "20,25", "20,5", "20,75", "21"}},
        // Minutes carry into hours; texts keep two digits each.
        AxisCase {"TimesInMinutes", "class-start=07:45..08:15/15", {"07:45", "08:00", "08:15"}},
        AxisCase {"LastTime", "class-start=99:58..99:59", {"99:58", "99:59"}},
        AxisCase {"IntegerAtTheTopOfItsRange", "work-days=2147483646..2147483647",
            {"2147483646", "2147483647"}}),
    rowName);

// Error holds only the fault itself; the test adds the quoted sweep text in front of it.
struct MalformedCase {
    const char* name;
    const char* sweepText;
    std::string Error;
};

class MalformedSweeps : public testing::TestWithParam<MalformedCase> {};

// Only Error is checked, so the expected line must match exactly, including the --sweep '<text>':
// prefix.
TEST_P(MalformedSweeps, NameTheFaultInOneLine)
{
    const MalformedCase& c = GetParam();
    EXPECT_EQ(ParseSweepAxis(c.sweepText).Error,
        "--sweep '" + std::string(c.sweepText) + "': " + c.Error);
}

// A comma is the decimal separator, so a point is refused. A time field's step is whole minutes,
// not a clock time.
INSTANTIATE_TEST_SUITE_P(Table, MalformedSweeps,
    testing::Values(MalformedCase {"UnknownName", "fuel=1..2", "unknown field 'fuel'"},
        // The check boxes are switches, not fields with a text.
        MalformedCase {"CheckBoxSwitch", "no-conductor=0..1", "unknown field 'no-conductor'"},
        MalformedCase {"NoEquals", "fuel-price", "expected NAME=FROM..TO[/STEP]"},
        MalformedCase {"NoDots", "fuel-price=12-13", "expected NAME=FROM..TO[/STEP]"},
        MalformedCase {"FromAboveTo", "fuel-price=13..12", "FROM is above TO"},
        MalformedCase {"ZeroStep", "fuel-price=12..13/0", "the step must be above zero"},
        MalformedCase {"NegativeStep", "students=1..9/-1", "the step must be above zero"},
        MalformedCase {
            "DecimalPoint", "fuel-price=12.5..13", "'12.5' is not a valid floating point value."},
        MalformedCase {"EmptyTo", "fuel-price=12..", "'' is not a valid floating point value."},
        MalformedCase {
            "SecondRangeInTo", "fuel-price=1..2..3", "'2..3' is not a valid floating point value."},
        MalformedCase {"FractionalStepOfIntegerField", "students=400..500/0,5",
            "'0,5' is not a valid integer value."},
        MalformedCase {"IntegerBeyond32Bits", "students=1..2147483648",
            "'2147483648' is not a valid integer value."},
        MalformedCase {"TimeOfFourCharacters", "class-start=8:15..09:00",
            "'8:15' is not a time between 00:00 and 99:59"},
        MalformedCase {"NegativeTime", "class-start=-1:00..09:00",
            "'-1:00' is not a time between 00:00 and 99:59"},
        // 08:75 would read as 09:15: a bound is a clock time or refused.
        MalformedCase {"TimeMinutesOverSixty", "class-start=08:75..09:20/5",
            "'08:75' is not a time between 00:00 and 99:59"},
        MalformedCase {"TimeNegativeMinutes", "class-start=08:-5..09:20",
            "'08:-5' is not a time between 00:00 and 99:59"},
        MalformedCase {"TimeStepInMinutesOnly", "class-start=08:00..09:00/00:15",
            "'00:15' is not a valid integer value."}),
    rowName);

// Two axes of 3 and 2 values make 3 x 2 = 6 scenarios, with the first axis as the outer loop.
TEST(SweepGrid, FirstFieldVariesSlowestAndEachScenarioIsASingleRun)
{
    SweepGrid grid;
    for (const char* sweepText : {"students=449..451", "bus-count=9..10"})
        grid.Axes.push_back(ParseSweepAxis(sweepText).Axis);
    ASSERT_EQ(ScenarioCount(grid), 6);

    std::vector<std::string> seen;
    WalkSweep(grid, [&](const Scenario& s) {
        // Joining both texts records the visiting order, which is compared in full below.
        seen.push_back(s.Texts[0] + "/" + s.Texts[1]);
        // The guard follows each scenario's own count: never a warning.
        EXPECT_EQ(s.Result.Outcome, CalcOutcome::Done) << s.Result.Message;
        // Each scenario's inputs hold the axis texts as given, not reformatted values.
        EXPECT_EQ(s.Inputs.Students, s.Texts[0]);
        EXPECT_EQ(s.Inputs.BusCount, s.Texts[1]);
    });
    EXPECT_EQ(
        seen, (std::vector<std::string> {"449/9", "449/10", "450/9", "450/10", "451/9", "451/10"}));
}

// With no bus-count axis, each student count gets the bus count the model proposes for it. Here
// 475 students give 9 buses and 476 give 10.
TEST(SweepGrid, StudentsWithoutBusCountUseTheirOwnProposal)
{
    SweepGrid grid;
    grid.Axes.push_back(ParseSweepAxis("students=475..476").Axis);
    std::vector<std::string> counts;
    WalkSweep(grid, [&](const Scenario& s) { counts.push_back(s.Inputs.BusCount); });
    EXPECT_EQ(counts, (std::vector<std::string> {"9", "10"}));
}

// 0..2,5 by 0,001 has 2501 values counting both ends, so the grid holds 4000 x 2501 = 10,004,000
// scenarios. The count is still computed when it exceeds kMaxSweepScenarios.
TEST(SweepGrid, CountIsTheProduct)
{
    SweepGrid grid;
    for (const char* sweepText : {"students=1..4000", "fuel-price=0..2,5/0,001"})
        grid.Axes.push_back(ParseSweepAxis(sweepText).Axis);
    EXPECT_EQ(ScenarioCount(grid), 4000 * 2501);
    EXPECT_GT(ScenarioCount(grid), kMaxSweepScenarios);
}

// A single axis of 10,000,001 values already exceeds the limit, so the check does not depend on
// multiplying several axes.
TEST(SweepGrid, OneAxisPastTheLimitCountsPastIt)
{
    SweepGrid grid;
    grid.Axes.push_back(ParseSweepAxis("driver-salary=0..10000000").Axis);
    EXPECT_GT(ScenarioCount(grid), kMaxSweepScenarios);
}

}  // namespace
