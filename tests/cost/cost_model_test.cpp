// The cost model against the worked examples: proposal, guard, validation,
// conversion and range errors, fares, pass price, timetable and the month's
// cost by part.

#include "cost_model.h"

#include "breakdown_parts.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Edit = std::function<void(CostInputs&)>;

// The form's texts with the bus count it proposes at start.
CostInputs DefaultInputs()
{
    CostInputs in;
    in.BusCount = "9";
    return in;
}

// The small example built for ties: MonthlyCost 5, Payment 2.5.
CostInputs TieInputs()
{
    CostInputs in;
    in.Students = "2";
    in.BusCount = "1";
    in.MileageAll = "50";
    in.MileageToParking = "50";
    in.FuelRate = "1";
    in.FuelPrice = "1";
    in.DriverSalary = "4";
    in.WithConductor = false;
    in.WithDepreciation = false;
    in.WorkDays = "1";
    return in;
}

// Salaries of +10^308 and -10^308 for 10 buses: each wage part is beyond
// double range, their sum is 0.
CostInputs SalariesBeyondDouble()
{
    CostInputs in = DefaultInputs();
    in.DriverSalary = "1" + std::string(308, '0');
    in.ConductorSalary = "-1" + std::string(308, '0');
    in.BusCount = "10";
    return in;
}

// 100 km a day at 10^308 litres per 100 km for 2 days: fuel of 2 x 10^308,
// beyond double range; the two wages of -10^308 bring the month to 0.
CostInputs FuelBeyondDouble()
{
    CostInputs in = TieInputs();
    in.FuelRate = "1" + std::string(308, '0');
    in.WorkDays = "2";
    in.DriverSalary = "-1" + std::string(308, '0');
    in.WithConductor = true;
    in.ConductorSalary = in.DriverSalary;
    return in;
}

// A guard as the input form leaves it at start, for the given count.
BusCountGuard GuardAt(int32_t busCount)
{
    return BusCountGuard {busCount, true};
}

// Calculate as the form runs it after start with the inputs' own count.
CalcResult CalculateAtOwnCount(const CostInputs& in)
{
    BusCountGuard guard = GuardAt(std::stoi(in.BusCount));
    return Calculate(in, guard);
}

struct ReportExample {
    const char* name;
    CostInputs inputs;
    std::array<std::string, 6> texts;  // Payment, A, C, TicketPrice, MoneyDay, MoneyMonth
    std::array<std::string, 4> departures;
    std::string arrival;
};

CostInputs With(CostInputs in, const Edit& edit)
{
    edit(in);
    return in;
}

class WorkedExamples : public testing::TestWithParam<ReportExample> {};

TEST_P(WorkedExamples, GiveTheTexts)
{
    const ReportExample& ex = GetParam();
    const CalcResult result = CalculateAtOwnCount(ex.inputs);
    ASSERT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    const CostReport& r = result.Report;
    EXPECT_EQ(r.PaymentText, ex.texts[0]);
    EXPECT_EQ(r.PaymentRecommendedAText, ex.texts[1]);
    EXPECT_EQ(r.PaymentRecommendedCText, ex.texts[2]);
    EXPECT_EQ(r.TicketPriceText, ex.texts[3]);
    EXPECT_EQ(r.MoneyDayText, ex.texts[4]);
    EXPECT_EQ(r.MoneyMonthText, ex.texts[5]);
    const int32_t speeds[] = {20, 30, 40, 50};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.Schedule[k].SpeedKmh, speeds[k]);
        EXPECT_EQ(r.Schedule[k].DepartureText, ex.departures[k]) << "row " << k;
        EXPECT_EQ(r.Schedule[k].ArrivalText, ex.arrival) << "row " << k;
    }
}

// Without its texts a calculation gives the same values, outcome and
// message: a caller that writes only values loses nothing by skipping them.
TEST_P(WorkedExamples, WithoutTextsTheSameValues)
{
    const CostInputs& in = GetParam().inputs;
    BusCountGuard withGuard = GuardAt(std::stoi(in.BusCount));
    BusCountGuard withoutGuard = withGuard;
    const CalcResult with = Calculate(in, withGuard);
    const CalcResult without = Calculate(in, withoutGuard, ResultTexts::Skipped);
    EXPECT_EQ(without.Outcome, with.Outcome);
    EXPECT_EQ(without.Message, with.Message);
    const CostReport &a = with.Report, &b = without.Report;
    EXPECT_EQ(std::memcmp(&b.Payment, &a.Payment, sizeof a.Payment), 0);
    EXPECT_EQ(b.PaymentRecommendedA, a.PaymentRecommendedA);
    EXPECT_EQ(b.PaymentRecommendedC, a.PaymentRecommendedC);
    EXPECT_EQ(b.TicketPrice, a.TicketPrice);
    EXPECT_EQ(std::memcmp(&b.MoneyDay, &a.MoneyDay, sizeof a.MoneyDay), 0);
    EXPECT_EQ(std::memcmp(&b.MoneyMonth, &a.MoneyMonth, sizeof a.MoneyMonth), 0);
    for (const BreakdownPart& part : kBreakdownParts)
        EXPECT_EQ(b.Breakdown.*part.Member, a.Breakdown.*part.Member) << part.JsonKey;
    for (std::size_t k = 0; k < a.Schedule.size(); ++k) {
        EXPECT_EQ(b.Schedule[k].Departure, a.Schedule[k].Departure) << "row " << k;
        EXPECT_EQ(b.Schedule[k].Arrival, a.Schedule[k].Arrival) << "row " << k;
        EXPECT_EQ(b.Schedule[k].DepartureText, "") << "row " << k;
    }
    EXPECT_EQ(b.PaymentText, "");
    EXPECT_EQ(withoutGuard.LastBusCount, withGuard.LastBusCount);
    EXPECT_EQ(withoutGuard.Armed, withGuard.Armed);
}

// The month's four parts add up to MoneyMonth: added in double, each of the
// three additions may be off by a unit in the month's last place.
TEST_P(WorkedExamples, PartsAddUpToTheMonth)
{
    const CalcResult result = CalculateAtOwnCount(GetParam().inputs);
    ASSERT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    const CostBreakdown& parts = result.Report.Breakdown;
    const double month = result.Report.MoneyMonth;
    if (!parts.Fuel || !parts.Drivers || !parts.Conductors || !parts.Depreciation)
        GTEST_SKIP() << "a part beyond double range has no sum";
    const double sum = ((*parts.Fuel + *parts.Drivers) + *parts.Conductors) + *parts.Depreciation;
    const double ulp = std::nextafter(std::fabs(month), INFINITY) - std::fabs(month);
    EXPECT_LE(std::fabs(sum - month), 3 * ulp) << "sum " << sum << " month " << month;
}

INSTANTIATE_TEST_SUITE_P(Table, WorkedExamples,
    testing::Values(ReportExample {"Defaults", DefaultInputs(),
                        {"5,836 руб", "6 руб", "5,5 руб", "140 руб", "2626,06 руб", "63025,44 руб"},
                        {"6:54", "7:18", "7:30", "7:37"}, "8:5"},
        ReportExample {"BothBoxesCleared",
            With(DefaultInputs(),
                [](CostInputs& in) {
                    in.WithConductor = false;
                    in.WithDepreciation = false;
                }),
            {"4,169 руб", "5 руб", "4,5 руб", "100 руб", "1876,06 руб", "45025,44 руб"},
            {"6:54", "7:18", "7:30", "7:37"}, "8:5"},
        // 2.5 a day for one day: the pass price 2.5 goes to the even 2.
        ReportExample {"PassPriceTieDown", TieInputs(),
            {"2,50 руб", "3 руб", "2,5 руб", "2 руб", "5,00 руб", "5,00 руб"},
            {"5:35", "6:25", "6:50", "7:5"}, "8:5"},
        ReportExample {"PassPriceTieUp",
            With(TieInputs(), [](CostInputs& in) { in.DriverSalary = "6"; }),
            {"3,50 руб", "4 руб", "3,5 руб", "4 руб", "7,00 руб", "7,00 руб"},
            {"5:35", "6:25", "6:50", "7:5"}, "8:5"},
        // Payment exactly 0.0625 is shown 0,063: halves away from zero.
        ReportExample {"DecimalTie", With(TieInputs(), [](CostInputs& in) { in.Students = "80"; }),
            {"0,063 руб", "1 руб", "0,5 руб", "0 руб", "5,00 руб", "5,00 руб"},
            {"5:35", "6:25", "6:50", "7:5"}, "8:5"},
        // A lone comma is a salary of 0; "5," is 5.
        ReportExample {"LoneCommaAndTrailingComma",
            With(TieInputs(),
                [](CostInputs& in) {
                    in.DriverSalary = ",";
                    in.FuelPrice = "3,";
                }),
            {"1,50 руб", "2 руб", "1,5 руб", "2 руб", "3,00 руб", "3,00 руб"},
            {"5:35", "6:25", "6:50", "7:5"}, "8:5"},
        // Unticked boxes: the fields are not read at all.
        ReportExample {"UntickedFieldsAreNotRead",
            With(DefaultInputs(),
                [](CostInputs& in) {
                    in.WithConductor = false;
                    in.ConductorSalary = "abc";
                    in.WithDepreciation = false;
                    in.Depreciation = "";
                }),
            {"4,169 руб", "5 руб", "4,5 руб", "100 руб", "1876,06 руб", "45025,44 руб"},
            {"6:54", "7:18", "7:30", "7:37"}, "8:5"},
        // At 40 km/h the drive is 4.5 minutes and counts as 4 (ties to even).
        ReportExample {"DriveTimeTie",
            With(DefaultInputs(),
                [](CostInputs& in) {
                    in.MileageAll = "3";
                    in.BusCount = "1";
                }),
            {"0,519 руб", "1 руб", "0,5 руб", "12 руб", "233,407 руб", "5601,76 руб"},
            {"7:56", "7:59", "8:1", "8:1"}, "8:5"},
        ReportExample {"LateClassStart",
            With(DefaultInputs(), [](CostInputs& in) { in.ClassStart = "29:59"; }),
            {"5,836 руб", "6 руб", "5,5 руб", "140 руб", "2626,06 руб", "63025,44 руб"},
            {"28:38", "29:2", "29:14", "29:21"}, "29:49"},
        // Times before midnight are not wrapped onto the previous day.
        ReportExample {"BeforeMidnight",
            With(DefaultInputs(), [](CostInputs& in) { in.ClassStart = "00:05"; }),
            {"5,836 руб", "6 руб", "5,5 руб", "140 руб", "2626,06 руб", "63025,44 руб"},
            {"-1:16", "-0:52", "-0:40", "-0:33"}, "-0:5"},
        // Wages of +10^309 and -10^309 cancel out: the parts are beyond
        // double range, the month is not, and the results are those of
        // wages of 0 with 10 buses.
        ReportExample {"SalariesBeyondDoubleCancelOut", SalariesBeyondDouble(),
            {"3,558 руб", "4 руб", "3,5 руб", "85 руб", "1600,947 руб", "38422,72 руб"},
            {"7:1", "7:23", "7:33", "7:40"}, "8:5"},
        // Fuel of 2 x 10^308 and wages of -2 x 10^308: a month of exactly 0.
        ReportExample {"FuelAloneBeyondDouble", FuelBeyondDouble(),
            {"0,00 руб", "1 руб", "0,5 руб", "0 руб", "0,00 руб", "0,00 руб"},
            {"5:35", "6:25", "6:50", "7:5"}, "8:5"}),
    rowName);

// Each part as the formulas build it; the rows hold the decimal truths, and
// the model's doubles are next to them.
struct BreakdownExample {
    const char* name;
    CostInputs inputs;
    CostBreakdown parts;
};

class MonthByPart : public testing::TestWithParam<BreakdownExample> {};

TEST_P(MonthByPart, AsTheFormulasBuildThem)
{
    const BreakdownExample& ex = GetParam();
    const CalcResult result = CalculateAtOwnCount(ex.inputs);
    ASSERT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    for (const BreakdownPart& part : kBreakdownParts) {
        const BreakdownAmount& amount = result.Report.Breakdown.*part.Member;
        const BreakdownAmount& wanted = ex.parts.*part.Member;
        ASSERT_EQ(amount.has_value(), wanted.has_value()) << part.JsonKey;
        if (wanted) {
            EXPECT_DOUBLE_EQ(*amount, *wanted) << part.JsonKey;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MonthByPart,
    testing::Values(
        // 396.5 km / 100 x 20 l x 14.2 roubles x 24 days.
        BreakdownExample {"Defaults", DefaultInputs(), {27025.44, 18000, 9000, 9000}},
        BreakdownExample {"BothBoxesCleared",
            With(DefaultInputs(),
                [](CostInputs& in) {
                    in.WithConductor = false;
                    in.WithDepreciation = false;
                }),
            {27025.44, 18000, 0, 0}},
        BreakdownExample {"PassPriceTie", TieInputs(), {1, 4, 0, 0}},
        // Amounts that binary fractions do not hold exactly: 397.2 km a day.
        BreakdownExample {"OddFractions",
            With(DefaultInputs(),
                [](CostInputs& in) {
                    in.MileageAll = "212,7";
                    in.FuelPrice = "13,37";
                    in.DriverSalary = "2000,1";
                    in.ConductorSalary = "999,9";
                    in.Depreciation = "0,3";
                }),
            {25490.7072, 18000.9, 8999.1, 2.7}},
        // Parts that a double cannot hold are absent; the month is in range.
        BreakdownExample {"SalariesBeyondDoubleCancelOut", SalariesBeyondDouble(),
            {28422.72, std::nullopt, std::nullopt, 10000}},
        BreakdownExample {
            "FuelAloneBeyondDouble", FuelBeyondDouble(), {std::nullopt, -1e308, -1e308, 0}}),
    rowName);

TEST(DefaultReport, HoldsTheValuesBehindTheTexts)
{
    BusCountGuard guard = GuardAt(9);
    const CalcResult result = Calculate(DefaultInputs(), guard);
    ASSERT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    const CostReport& r = result.Report;
    // Worked in extended the month comes to the double just below 63025.44;
    // plain double arithmetic would give 63025.44 itself.
    EXPECT_EQ(r.MoneyMonth, 63025.439999999995);
    EXPECT_EQ(r.Payment, 5.835688888888889);
    EXPECT_EQ(r.PaymentRecommendedA, 6);
    EXPECT_EQ(r.PaymentRecommendedC, 5.5L);
    EXPECT_EQ(r.TicketPrice, 140);
    const int32_t departures[] = {414, 438, 450, 457};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.Schedule[k].Departure, departures[k]);
        EXPECT_EQ(r.Schedule[k].Arrival, 485);
    }
}

struct ProposalCase {
    std::string students;
    std::string capacity;
    std::string proposal;
};

class Proposal : public testing::TestWithParam<ProposalCase> {};

TEST_P(Proposal, GivesBusCountText)
{
    const TextResult result = ProposeBusCount(GetParam().students, GetParam().capacity);
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Text, GetParam().proposal);
}

INSTANTIATE_TEST_SUITE_P(Table, Proposal,
    testing::Values(ProposalCase {"450", "50", "9"}, ProposalCase {"475", "50", "9"},
        ProposalCase {"476", "50", "10"}, ProposalCase {"10", "50", "1"},
        ProposalCase {"67", "45", "1"}, ProposalCase {"68", "45", "2"},
        ProposalCase {"", "50", "-"}, ProposalCase {"450", "", "-"}, ProposalCase {"0", "50", "-"},
        ProposalCase {"450", "00", "-"}, ProposalCase {"-0", "50", "-"},
        // A zero decides before the other text is read.
        ProposalCase {"abc", "0", "-"}, ProposalCase {"-100", "50", "-2"},
        // The one pair whose quotient leaves 32 bits: its true
        // value, which Calculate then refuses as a text.
        ProposalCase {"-2147483648", "-1", "2147483648"}));

struct ProposalFault {
    std::string students;
    std::string capacity;
    std::string Error;
};

class ProposalError : public testing::TestWithParam<ProposalFault> {};

TEST_P(ProposalError, NamesTheTextReadFirst)
{
    const TextResult result = ProposeBusCount(GetParam().students, GetParam().capacity);
    EXPECT_EQ(result.Error, GetParam().Error);
    EXPECT_EQ(result.Text, "");
}

INSTANTIATE_TEST_SUITE_P(Table, ProposalError,
    testing::Values(ProposalFault {"abc", "50", "'abc' is not a valid integer value."},
        ProposalFault {"450", "x", "'x' is not a valid integer value."},
        ProposalFault {"a", "b", "'a' is not a valid integer value."},
        ProposalFault {"99999999999", "50", "'99999999999' is not a valid integer value."}));

TEST(OverflowingProposal, IsRefusedByInitGuardAndCalculate)
{
    const TextResult proposal = ProposeBusCount("-2147483648", "-1");
    ASSERT_TRUE(proposal.Ok());
    const std::string expected = "'2147483648' is not a valid integer value.";

    BusCountGuard guard = GuardAt(9);
    EXPECT_EQ(InitGuard(guard, proposal.Text), expected);
    EXPECT_EQ(guard.LastBusCount, 9);
    EXPECT_TRUE(guard.Armed);

    CostInputs in = DefaultInputs();
    in.Students = "-2147483648";
    in.BusCapacity = "-1";
    in.BusCount = proposal.Text;
    const CalcResult result = Calculate(in, guard);
    EXPECT_EQ(result.Outcome, CalcOutcome::Error);
    EXPECT_EQ(result.Message, expected);
}

TEST(InitGuard, SetsCountAndArms)
{
    BusCountGuard guard;
    EXPECT_EQ(InitGuard(guard, "9"), "");
    EXPECT_EQ(guard.LastBusCount, 9);
    EXPECT_TRUE(guard.Armed);

    BusCountGuard untouched;
    EXPECT_EQ(InitGuard(untouched, "-"), "'-' is not a valid integer value.");
    EXPECT_EQ(untouched.LastBusCount, 0);
    EXPECT_FALSE(untouched.Armed);
}

// The sequence of clicks from the start of the program.
TEST(Guard, WarnsOncePerChangeOfCount)
{
    CostInputs in;
    BusCountGuard guard;
    const TextResult first = ProposeBusCount(in.Students, in.BusCapacity);
    ASSERT_EQ(first.Text, "9");
    in.BusCount = first.Text;
    ASSERT_EQ(InitGuard(guard, in.BusCount), "");

    EXPECT_EQ(Calculate(in, guard).Outcome, CalcOutcome::Done);

    in.Students = "500";
    in.BusCount = ProposeBusCount(in.Students, in.BusCapacity).Text;
    ASSERT_EQ(in.BusCount, "10");
    const CalcResult warned = Calculate(in, guard);
    EXPECT_EQ(warned.Outcome, CalcOutcome::BusCountChanged);
    EXPECT_EQ(warned.Message,
        "Изменилось количество автобусов. Не забудьте пересчитать их общий путь, иначе "
        "полученные данные могут быть некорректными!");
    EXPECT_EQ(guard.LastBusCount, 9);
    EXPECT_FALSE(guard.Armed);

    EXPECT_EQ(Calculate(in, guard).Outcome, CalcOutcome::Done);
    EXPECT_EQ(guard.LastBusCount, 10);
    EXPECT_TRUE(guard.Armed);

    in.BusCount = "9";
    EXPECT_EQ(Calculate(in, guard).Outcome, CalcOutcome::BusCountChanged);
    EXPECT_EQ(guard.LastBusCount, 10);
    EXPECT_FALSE(guard.Armed);
}

struct InvalidCase {
    const char* name;
    Edit edit;
};

class InvalidInput : public testing::TestWithParam<InvalidCase> {};

// The guard is set to 7 so that a changed count would warn: validation comes
// first and leaves the guard as it was.
TEST_P(InvalidInput, GivesTheMessageAndLeavesTheGuard)
{
    const CostInputs in = With(DefaultInputs(), GetParam().edit);
    BusCountGuard guard = GuardAt(7);
    const CalcResult result = Calculate(in, guard);
    EXPECT_EQ(result.Outcome, CalcOutcome::InvalidInput);
    EXPECT_EQ(result.Message, "Пожалуйста, проверьте данные в полях ввода!");
    EXPECT_EQ(guard.LastBusCount, 7);
    EXPECT_TRUE(guard.Armed);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidInput,
    testing::Values(InvalidCase {"StudentsEmpty", [](CostInputs& in) { in.Students = ""; }},
        InvalidCase {"StudentsZero", [](CostInputs& in) { in.Students = "0"; }},
        InvalidCase {"CapacityZeros", [](CostInputs& in) { in.BusCapacity = "00"; }},
        InvalidCase {"BusCountDash", [](CostInputs& in) { in.BusCount = "-"; }},
        InvalidCase {"BusCountEmpty", [](CostInputs& in) { in.BusCount = ""; }},
        InvalidCase {"BusCountZero", [](CostInputs& in) { in.BusCount = "0"; }},
        InvalidCase {"MileageAllZero", [](CostInputs& in) { in.MileageAll = "0"; }},
        InvalidCase {"MileageToParkingEmpty", [](CostInputs& in) { in.MileageToParking = ""; }},
        InvalidCase {"FuelRateNegativeZero", [](CostInputs& in) { in.FuelRate = "-0"; }},
        InvalidCase {"FuelPriceZero", [](CostInputs& in) { in.FuelPrice = "0"; }},
        InvalidCase {"FuelPriceZeroComma", [](CostInputs& in) { in.FuelPrice = "0,0"; }},
        InvalidCase {"FuelPriceLoneComma", [](CostInputs& in) { in.FuelPrice = ","; }},
        InvalidCase {"WorkDaysZero", [](CostInputs& in) { in.WorkDays = "0"; }},
        InvalidCase {"ClassStartFourCharacters", [](CostInputs& in) { in.ClassStart = "8:15"; }},
        InvalidCase {"ClassStartSixCharacters", [](CostInputs& in) { in.ClassStart = "08:150"; }},
        InvalidCase {"ClassStartEmpty", [](CostInputs& in) { in.ClassStart = ""; }},
        // Unvalidated fields do not matter when a check fails.
        InvalidCase {"ZeroWithBrokenSalary",
            [](CostInputs& in) {
                in.WorkDays = "0";
                in.DriverSalary = "abc";
            }}),
    rowName);

TEST(Validation, NegativeValuesPassEveryCheck)
{
    CostInputs in = DefaultInputs();
    in.MileageToParking = "-20,5";
    in.FuelRate = "-20";
    BusCountGuard guard = GuardAt(9);
    EXPECT_EQ(Calculate(in, guard).Outcome, CalcOutcome::Done);
}

// Validation compares the value as read, in extended: a pasted price far
// below the double range is not zero there, passes, and is stored as 0.
TEST(Validation, PriceBelowDoubleRangePassesAndCountsAsZero)
{
    CostInputs in = DefaultInputs();
    in.FuelPrice = "0," + std::string(400, '0') + "1";
    BusCountGuard guard = GuardAt(9);
    const CalcResult result = Calculate(in, guard);
    ASSERT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    EXPECT_EQ(result.Report.MoneyMonth, 36000.0);  // wages and depreciation only
}

struct ErrorCase {
    const char* name;
    Edit edit;
    std::string Message;
    bool pastGuardStep;  // the guard has taken the new count before the error
};

class ConversionAndRangeErrors : public testing::TestWithParam<ErrorCase> {};

// The inputs ask for 10 buses while the guard, just disarmed by a warning,
// remembers 9: an error before the guard step leaves it so, an error after
// it finds the guard re-armed with 10.
TEST_P(ConversionAndRangeErrors, EndTheCalculationWithTheText)
{
    CostInputs in = With(DefaultInputs(), GetParam().edit);
    in.BusCount = "10";
    BusCountGuard guard {9, false};
    const CalcResult result = Calculate(in, guard);
    EXPECT_EQ(result.Outcome, CalcOutcome::Error);
    EXPECT_EQ(result.Message, GetParam().Message);
    EXPECT_EQ(guard.LastBusCount, GetParam().pastGuardStep ? 10 : 9);
    EXPECT_EQ(guard.Armed, GetParam().pastGuardStep);
}

const std::string Overflow = "Floating point overflow";
const std::string InvalidOperation = "Invalid floating point operation";

INSTANTIATE_TEST_SUITE_P(Conversion, ConversionAndRangeErrors,
    testing::Values(ErrorCase {"StudentsLetters", [](CostInputs& in) { in.Students = "abc"; },
                        "'abc' is not a valid integer value.", false},
        // Every check runs, so a later text that is no number still stops it.
        ErrorCase {"LaterCheckAfterFailedOne",
            [](CostInputs& in) {
                in.Students = "0";
                in.FuelRate = "2,0,0";
            },
            "'2,0,0' is not a valid floating point value.", false},
        ErrorCase {"WorkDaysTooLong", [](CostInputs& in) { in.WorkDays = "99999999999"; },
            "'99999999999' is not a valid integer value.", false},
        ErrorCase {"MileageExponent", [](CostInputs& in) { in.MileageAll = "2e2"; },
            "'2e2' is not a valid floating point value.", false},
        ErrorCase {"DriverSalaryEmpty", [](CostInputs& in) { in.DriverSalary = ""; },
            "'' is not a valid floating point value.", true},
        ErrorCase {"ConductorSalaryEmptyTicked", [](CostInputs& in) { in.ConductorSalary = ""; },
            "'' is not a valid floating point value.", true},
        ErrorCase {"DepreciationLettersTicked", [](CostInputs& in) { in.Depreciation = "x"; },
            "'x' is not a valid floating point value.", true},
        ErrorCase {"ClassStartHourLetters", [](CostInputs& in) { in.ClassStart = "ab:15"; },
            "'ab' is not a valid integer value.", true}),
    rowName);

// A value past the double range when it is stored overflows; an integer
// result (fare, pass price, drive time, departure) past its type is an
// invalid operation. None of them wraps or crashes.
INSTANTIATE_TEST_SUITE_P(Range, ConversionAndRangeErrors,
    testing::Values(
        ErrorCase {"MileageBeyondDouble",
            [](CostInputs& in) { in.MileageAll = "1" + std::string(309, '0'); }, Overflow, true},
        ErrorCase {"MileageBeyondExtended",
            [](CostInputs& in) { in.MileageAll = "1" + std::string(5000, '0'); }, Overflow, true},
        ErrorCase {"DailyKmBeyondDouble",
            [](CostInputs& in) { in.MileageToParking = "1" + std::string(308, '0'); }, Overflow,
            true},
        ErrorCase {"PaymentBeyondDouble",
            [](CostInputs& in) {
                in.FuelRate = "1" + std::string(300, '0');
                in.FuelPrice = "1" + std::string(300, '0');
            },
            Overflow, true},
        ErrorCase {"FareBeyondInt64",
            [](CostInputs& in) { in.DriverSalary = "1" + std::string(25, '0'); }, InvalidOperation,
            true},
        ErrorCase {"PassPriceBeyondInt64",
            [](CostInputs& in) { in.DriverSalary = "6" + std::string(21, '0'); }, InvalidOperation,
            true},
        ErrorCase {"DriveTimeBeyondInt64",
            [](CostInputs& in) { in.MileageAll = "1" + std::string(20, '0'); }, InvalidOperation,
            true},
        ErrorCase {"DepartureBeyondInt32",
            [](CostInputs& in) { in.MileageAll = "1" + std::string(12, '0'); }, InvalidOperation,
            true}),
    rowName);

}  // namespace
