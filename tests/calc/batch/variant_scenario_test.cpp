// A variant made into its scenario: routes planned from the folder it is
// given, each refusal with its English line, and the model's result when
// nothing refuses it.

#include "test_support.h"
#include "variant_scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

struct VariantCase {
    const char* name;
    std::function<void(Variant&)> set;
    bool shippedTown;  // false: a folder without the town's files
    VariantRefusal refusal;
    std::vector<std::string> lines;  // the refusal's English lines
    // With no refusal: the mileage and bus count the model gets, and
    // whether its result is Done.
    std::string mileage {};
    std::string busCount {};
    bool done = true;
};

class VariantScenarios : public testing::TestWithParam<VariantCase> {};

TEST_P(VariantScenarios, ResolvedAsTheCommandLineResolvesItsOwn)
{
    const VariantCase& c = GetParam();
    const ScratchFolder empty;
    Variant variant;
    variant.Name = c.name;
    c.set(variant);
    const VariantScenario scenario
        = ComputeVariant(variant, c.shippedTown ? BUSES_DATA_DIR : empty.path().string());
    EXPECT_EQ(scenario.Name, c.name);
    EXPECT_EQ(static_cast<int>(scenario.Refusal), static_cast<int>(c.refusal));
    EXPECT_EQ(VariantRefusalLines(scenario, variant), c.lines);
    if (c.refusal != VariantRefusal::None)
        return;
    EXPECT_EQ(scenario.Inputs.MileageAll, c.mileage);
    EXPECT_EQ(scenario.Inputs.BusCount, c.busCount);
    EXPECT_EQ(scenario.Plan.has_value(), variant.RouteBuses.has_value());
    EXPECT_EQ(scenario.Result.Outcome == CalcOutcome::Done, c.done) << scenario.Result.Message;
    // The result is the single run's of the inputs it resolved to.
    CostInputs inputs = scenario.Inputs;
    const CalcResult single = ComputeScenario(inputs, true);
    EXPECT_EQ(scenario.Result.Message, single.Message);
    EXPECT_EQ(scenario.Result.Report.MoneyMonthText, single.Report.MoneyMonthText);
}

const std::string kSixCounts = "give six bus counts separated by commas, such as 2,2,2,1,1,1";

INSTANTIATE_TEST_SUITE_P(Table, VariantScenarios,
    testing::Values(
        VariantCase {"Defaults", [](Variant&) {}, true, VariantRefusal::None, {}, "212", "9"},
        // The shipped routes: 2 x 8,5 x 4 routes' worth, 9,5 and 10,5 km.
        VariantCase {"RoutesOfTheFolder", [](Variant& v) { v.RouteBuses = "2,2,2,1,1,1"; }, true,
            VariantRefusal::None, {}, "79,5", "9"},
        VariantCase {"BusCountOfTheRoutesGiven",
            [](Variant& v) {
                v.RouteBuses = "0,0,0,0,1,2";
                v.Inputs.BusCount = "3";
                v.BusCountGiven = true;
            },
            true, VariantRefusal::None, {}, "30,5", "3"},
        // A bus count that does not read is the model's to report.
        VariantCase {"BusCountUnread",
            [](Variant& v) {
                v.RouteBuses = "2,2,2,1,1,1";
                v.Inputs.BusCount = "x";
                v.BusCountGiven = true;
            },
            true, VariantRefusal::None, {}, "79,5", "x", false},
        VariantCase {"MileageAndRoutes",
            [](Variant& v) {
                v.RouteBuses = "2,2,2,1,1,1";
                v.Inputs.MileageAll = "100";
                v.MileageGiven = true;
            },
            true, VariantRefusal::MileageAndRoutes,
            {"options '--route-buses' and '--mileage-all' exclude each other"}},
        VariantCase {"FiveCounts", [](Variant& v) { v.RouteBuses = "1,1,1,1,1"; }, true,
            VariantRefusal::RouteBusesUnread, {"--route-buses '1,1,1,1,1': " + kSixCounts}},
        VariantCase {"NoBuses", [](Variant& v) { v.RouteBuses = "0,0,0,0,0,0"; }, true,
            VariantRefusal::RouteBusesUnread,
            {"--route-buses '0,0,0,0,0,0': no route has a bus; give at least one"}},
        VariantCase {"TooManyBuses", [](Variant& v) { v.RouteBuses = "2147483647,1,0,0,0,0"; },
            true, VariantRefusal::RouteBusesUnread,
            {"--route-buses '2147483647,1,0,0,0,0': the buses add up to more than 2147483647, "
             "the largest bus count"}},
        VariantCase {"BusCountDiffers",
            [](Variant& v) {
                v.RouteBuses = "2,2,2,1,1,1";
                v.Inputs.BusCount = "8";
                v.BusCountGiven = true;
            },
            true, VariantRefusal::BusCountDiffers,
            {"--bus-count 8 differs from the 9 buses of --route-buses"}},
        // The routes are read from the folder given, not the working one.
        VariantCase {"FolderWithoutTheTown", [](Variant& v) { v.RouteBuses = "2,2,2,1,1,1"; },
            false, VariantRefusal::RoutesUndrivable, {"file not found town.fig"}}),
    rowName);

}  // namespace
