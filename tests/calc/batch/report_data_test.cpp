// The printable report's data: the inputs with their captions, and the
// chart of the cost per student against the fuel price around the price
// typed, each point the single run of its price.

#include "fields.h"
#include "report_data.h"
#include "sweep.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ReportData ReportOf(CostInputs inputs)
{
    const CalcResult result = ComputeScenario(inputs, false);
    EXPECT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    return ReportForInputs(inputs, result.Report);
}

TEST(ReportData, InputsWithTheirCaptionsAndTheCountInUse)
{
    CostInputs inputs;
    inputs.FuelPrice = "15,5";
    inputs.WithConductor = false;
    const ReportData data = ReportOf(inputs);
    ASSERT_EQ(data.Inputs.size(), InputFields().size());
    for (std::size_t k = 0; k < data.Inputs.size(); ++k)
        EXPECT_TRUE(data.Inputs[k].Caption.starts_with(InputFields()[k].Caption))
            << data.Inputs[k].Caption;  // the bus count's is marked
    const auto textOf = [&](std::string CostInputs::*member) {
        return data.Inputs[InputFieldOf(member) - InputFields().data()].Text;
    };
    EXPECT_EQ(textOf(&CostInputs::FuelPrice), "15,5");
    EXPECT_EQ(textOf(&CostInputs::BusCount), "9");  // the proposal, not "-"
    EXPECT_EQ(data.Date.size(), 10u);               // dd.mm.yyyy
    EXPECT_EQ(textOf(&CostInputs::ConductorSalary), "не учитывается");
    EXPECT_EQ(textOf(&CostInputs::Depreciation), "1000");
    // (29499,6 + 18000 + 9000) / 450 / 24
    EXPECT_EQ(data.Report.PaymentText, "5,231 руб");
}

// The default chart varies the fuel price from -30 % to +30 % of the price
// typed, every other input as given: each point is the single run of its
// price, with the bus count in use (given or proposed), never a proposal
// in place of a given count.
struct ChartCase {
    const char* name;
    const char* fuelPrice;
    const char* busCount;             // nullptr: the proposal
    std::vector<std::string> prices;  // of the seven points at -30, -20, ... +30 %
};

class FuelPriceChart : public testing::TestWithParam<ChartCase> {};

TEST_P(FuelPriceChart, EachPointTheSingleRunOfItsPrice)
{
    const ChartCase& row = GetParam();
    CostInputs inputs;
    inputs.FuelPrice = row.fuelPrice;
    const bool given = row.busCount != nullptr;
    if (given)
        inputs.BusCount = row.busCount;
    const CalcResult result = ComputeScenario(inputs, given);
    ASSERT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    const ReportData data = ReportForInputs(inputs, result.Report);
    EXPECT_EQ(data.ChartAxisCaption,
        "Цена одного литра бензина, руб, % от введённой: "
        "от -30 % до +30 %, шаг 5 %");
    ASSERT_EQ(data.Chart.size(), 13u);
    for (std::size_t k = 0; k < data.Chart.size(); k += 2) {
        const ReportChartPoint& point = data.Chart[k];
        const int percent = -30 + 5 * static_cast<int>(k);
        EXPECT_EQ(point.X, percent);
        EXPECT_EQ(point.XText, (percent > 0 ? "+" : "") + std::to_string(percent) + " %");
        // The single run of the price, with the count the report's run used.
        CostInputs single = inputs;
        single.FuelPrice = row.prices[k / 2];
        const CalcResult run = ComputeScenario(single, true);
        ASSERT_EQ(run.Outcome, CalcOutcome::Done) << single.FuelPrice;
        EXPECT_EQ(point.Payment, run.Report.Payment) << single.FuelPrice;
        EXPECT_EQ(point.PaymentRecommendedA, run.Report.PaymentRecommendedA) << single.FuelPrice;
        EXPECT_EQ(point.PaymentRecommendedC, run.Report.PaymentRecommendedC) << single.FuelPrice;
    }
    // The middle point is the report's own run.
    EXPECT_EQ(data.Chart[6].Payment, result.Report.Payment);
}

INSTANTIATE_TEST_SUITE_P(Table, FuelPriceChart,
    testing::Values(ChartCase {"Defaults", "14,2", nullptr,
                        {"9,94", "11,36", "12,78", "14,2", "15,62", "17,04", "18,46"}},
        // A given count of 12 stays 12 at every point; the proposal is 9.
        ChartCase {"GivenBusCount", "14,2", "12",
            {"9,94", "11,36", "12,78", "14,2", "15,62", "17,04", "18,46"}},
        // Digits are scaled exactly, sign and all.
        ChartCase {"NegativeWithTrailingComma", "-5,", nullptr,
            {"-3,5", "-4", "-4,5", "-5", "-5,5", "-6", "-6,5"}},
        ChartCase {"SmallFraction", ",001", "3",
            {"0,0007", "0,0008", "0,0009", "0,001", "0,0011", "0,0012", "0,0013"}}),
    rowName);

// The bus count's caption says whether the count in use is the proposal.
struct ProposalMarkCase {
    const char* name;
    const char* busCount;  // nullptr: the proposal
    std::string caption;
};

class ProposalMark : public testing::TestWithParam<ProposalMarkCase> {};

TEST_P(ProposalMark, InTheBusCountCaption)
{
    CostInputs inputs;
    const bool given = GetParam().busCount != nullptr;
    if (given)
        inputs.BusCount = GetParam().busCount;
    const CalcResult result = ComputeScenario(inputs, given);
    ASSERT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    const ReportData data = ReportForInputs(inputs, result.Report);
    const ReportInputLine& line
        = data.Inputs[InputFieldOf(&CostInputs::BusCount) - InputFields().data()];
    EXPECT_EQ(line.Caption, GetParam().caption);
    EXPECT_EQ(line.Text, inputs.BusCount);
}

INSTANTIATE_TEST_SUITE_P(Table, ProposalMark,
    testing::Values(ProposalMarkCase {"Proposed", nullptr,
                        "Оптимальное количество автобусов (предложено программой)"},
        ProposalMarkCase {
            "GivenAsProposed", "09", "Оптимальное количество автобусов (предложено программой)"},
        ProposalMarkCase {
            "GivenOther", "12", "Оптимальное количество автобусов (программа предлагает 9)"}),
    rowName);

// Texts of the inputs table: as typed up to a page's worth, then in words
// that cannot be taken for a number.
struct TableTextCase {
    const char* name;
    std::string text;
    std::string shown;
};

class InputTableTexts : public testing::TestWithParam<TableTextCase> {};

TEST_P(InputTableTexts, AsTypedOrInWords)
{
    EXPECT_EQ(InputTableText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, InputTableTexts,
    testing::Values(TableTextCase {"Short", "14,2", "14,2"},
        // Every number a double holds, written out, is shown in full.
        TableTextCase {"DoubleRangeInFull", "1" + std::string(308, '0') + ",5",
            "1" + std::string(308, '0') + ",5"},
        TableTextCase {"SixtyThousandDigits", std::string(60000, '7'), "(число из 60 000 цифр)"},
        TableTextCase {"NegativeFraction",
            "-" + std::string(500, '1') + "," + std::string(500, '2'),
            "(отрицательное дробное число из 1 000 цифр)"},
        TableTextCase {"OneDigitMoreThanTwenty", std::string(401, '0') + std::string(20, '5'),
            "(число из 421 цифры)"},
        TableTextCase {"NotANumber", std::string(411, 'x'), "(текст из 411 знаков)"}),
    rowName);

}  // namespace
