// The month's cost by part on the worked examples: each part as the
// formulas build it, and the four adding up to MoneyMonth to within the
// rounding of the three additions of their sum.

#include "cost_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

struct BreakdownExample {
    const char* name;
    std::function<void(CostInputs&)> edit;  // on the defaults with the proposed count 9
    CostBreakdown parts;
};

class MonthByPart : public testing::TestWithParam<BreakdownExample> {};

TEST_P(MonthByPart, PartsAsTheFormulasAndTheirSumIsTheMonth)
{
    CostInputs inputs;
    inputs.BusCount = "9";
    GetParam().edit(inputs);
    BusCountGuard guard{std::stoi(inputs.BusCount), true};
    const CalcResult result = Calculate(inputs, guard);
    ASSERT_EQ(result.outcome, CalcOutcome::Done) << result.message;
    const CostBreakdown& parts = result.report.Breakdown;
    // The rows hold the decimal truths; the model's doubles are near them.
    EXPECT_DOUBLE_EQ(parts.Fuel, GetParam().parts.Fuel);
    EXPECT_DOUBLE_EQ(parts.Drivers, GetParam().parts.Drivers);
    EXPECT_DOUBLE_EQ(parts.Conductors, GetParam().parts.Conductors);
    EXPECT_DOUBLE_EQ(parts.Depreciation, GetParam().parts.Depreciation);

    // Added in double, each addition may be off by a unit in the last place.
    const double month = result.report.MoneyMonth;
    const double sum = ((parts.Fuel + parts.Drivers) + parts.Conductors) + parts.Depreciation;
    const double ulp = std::nextafter(std::fabs(month), INFINITY) - std::fabs(month);
    EXPECT_LE(std::fabs(sum - month), 3 * ulp) << "sum " << sum << " month " << month;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MonthByPart,
    testing::Values(
        // 396.5 km / 100 x 20 l x 14.2 roubles x 24 days.
        BreakdownExample{"Defaults", [](CostInputs&) {}, {27025.44, 18000, 9000, 9000}},
        BreakdownExample{"BothBoxesCleared",
                         [](CostInputs& in) {
                             in.WithConductor = false;
                             in.WithDepreciation = false;
                         },
                         {27025.44, 18000, 0, 0}},
        // The tie example: MonthlyCost 5 from 1 of fuel and 4 of wages.
        BreakdownExample{"PassPriceTie",
                         [](CostInputs& in) {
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
                         },
                         {1, 4, 0, 0}},
        BreakdownExample{"TenBuses",
                         [](CostInputs& in) {
                             in.Students = "476";
                             in.BusCount = "10";
                         },
                         {28422.72, 20000, 10000, 10000}},
        // Amounts that binary fractions do not hold exactly: 397.2 km a day.
        BreakdownExample{"OddFractions",
                         [](CostInputs& in) {
                             in.MileageAll = "212,7";
                             in.FuelPrice = "13,37";
                             in.DriverSalary = "2000,1";
                             in.ConductorSalary = "999,9";
                             in.Depreciation = "0,3";
                         },
                         {25490.7072, 18000.9, 8999.1, 2.7}}),
    [](const testing::TestParamInfo<BreakdownExample>& info) { return info.param.name; });

}  // namespace
