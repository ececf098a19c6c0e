// The printable report's data: the inputs with their captions, and the
// chart of the cost per student against the bus count around the proposal,
// each point the single run of its count.

#include "fields.h"
#include "report_data.h"
#include "sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Computes the scenario once with the second argument false. A failed outcome is recorded with its
// message but does not stop the test, and the report data is then built from the same inputs and
// the report that run gave.
ReportData ReportOf(CostInputs inputs)
{
    const CalcResult result = ComputeScenario(inputs, false);
    EXPECT_EQ(result.outcome, CalcOutcome::Done) << result.message;
    return ReportForInputs(inputs, result.report);
}

TEST(ReportData, InputsWithTheirCaptionsAndTheCountInUse)
{
    CostInputs inputs;
    inputs.FuelPrice = "15,5";
    inputs.WithConductor = false;
    const ReportData data = ReportOf(inputs);
    // The report holds one entry per input field, in the field table's order, so an index into
    // InputFields is also an index into data.Inputs.
    ASSERT_EQ(data.Inputs.size(), InputFields().size());
    for (std::size_t k = 0; k < data.Inputs.size(); ++k)
        EXPECT_EQ(data.Inputs[k].Caption, InputFields()[k].Caption);
    // Finds an entry by member pointer: InputFieldOf returns a pointer into the field table, and
    // subtracting the table's start gives the index shared by both lists.
    const auto textOf = [&](std::string CostInputs::*member) {
        return data.Inputs[InputFieldOf(member) - InputFields().data()].Text;
    };
    EXPECT_EQ(textOf(&CostInputs::FuelPrice), "15,5");
    EXPECT_EQ(textOf(&CostInputs::BusCount), "9");  // the proposal, not "-"
    EXPECT_EQ(textOf(&CostInputs::ConductorSalary), "не учитывается");
    EXPECT_EQ(textOf(&CostInputs::Depreciation), "1000");
    // (29499,6 + 18000 + 9000) / 450 / 24
    EXPECT_EQ(data.Report.PaymentText, "5,231 руб");
}

// A row of the chart table: the students typed, and the bus-count labels the chart must show from
// left to right.
struct ChartCase {
    const char* name;
    const char* students;
    std::vector<std::string> counts;
};

class BusCountChart : public testing::TestWithParam<ChartCase> {};

// Each chart point must equal a separate run with its own count typed in and the second argument
// true. Its X must also be the number its label reads.
TEST_P(BusCountChart, AroundTheProposalEachPointASingleRun)
{
    CostInputs inputs;
    inputs.Students = GetParam().students;
    const ReportData data = ReportOf(inputs);
    EXPECT_EQ(data.ChartAxisCaption, InputFieldOf(&CostInputs::BusCount)->Caption);
    std::vector<std::string> counts;
    for (const ReportChartPoint& point : data.Chart) {
        counts.push_back(point.XText);
        EXPECT_EQ(point.X, std::stod(point.XText));
        CostInputs single = inputs;
        single.BusCount = point.XText;
        const CalcResult result = ComputeScenario(single, true);
        ASSERT_EQ(result.outcome, CalcOutcome::Done);
        EXPECT_EQ(point.Payment, result.report.Payment) << point.XText;
        EXPECT_EQ(point.PaymentRecommendedA, result.report.PaymentRecommendedA) << point.XText;
        EXPECT_EQ(point.PaymentRecommendedC, result.report.PaymentRecommendedC) << point.XText;
    }
    EXPECT_EQ(counts, GetParam().counts);
}

// Worked: the default 450 students give a proposal of 9, and the chart runs from 6 to 12, three
// counts on either side. With a proposal of 1 the lower side is cut off at 1, so the chart gives 1
// to 4.
INSTANTIATE_TEST_SUITE_P(
    Table, BusCountChart,
    testing::Values(ChartCase{"Defaults", "450", {"6", "7", "8", "9", "10", "11", "12"}},
                    // The proposal is 1: counts below 1 are left out.
                    ChartCase{"OneBus", "10", {"1", "2", "3", "4"}},
                    ChartCase{"TwoBuses", "76", {"1", "2", "3", "4", "5"}}),
    [](const testing::TestParamInfo<ChartCase>& info) { return info.param.name; });

}  // namespace
