// The route plan: when its routes are ready to give the form their mileage
// and bus count, and how its edits keep the buses and states with the roads.

#include "planned_routes.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tablerows::operator<<;
using Roads = std::vector<int32_t>;

// The grid's ways from the depot at (0, 0) to the university at (2, 2), 4 km
// each, and routes that are not fit to drive.
const Roads kAlongTheBottom {0, 1, 10, 11};
const Roads kUpTheLeft {6, 7, 4, 5};
const Roads kWithAGap {0, 1, 3, 11};
const Roads kNotFromTheDepot {8, 3, 11};
// Driven to the university, back and forth on road 1: the checker refuses it.
const Roads kRoadTwice {0, 1, 1, 1, 10, 11};

// A town whose road 1, the scale's kilometre, is drawn as one point.
TownScene gridWithoutScale()
{
    TownScene town = gridTown();
    town.segments[1].end = town.segments[1].start;
    return town;
}

struct ReadinessRow {
    const char* name;
    bool withoutScale;
    std::array<Roads, routeCountInTable> routes;
    RouteBuses buses;
    PlanRefusal refusal;
    std::vector<int> brokenRoutes;
    const char* mileageText;  // when ready
    int64_t busCount;         // when ready
};

const ReadinessRow kReadinessRows[] = {
    {"TwoRoutesWithBuses", false, {kAlongTheBottom, kUpTheLeft}, {2, 1, 0, 0, 0, 0},
        PlanRefusal::none, {}, "12", 3},
    // Only routes that carry buses are asked to be driven.
    {"ABrokenRouteWithoutBuses", false, {kAlongTheBottom, kWithAGap}, {2, 0, 0, 0, 0, 0},
        PlanRefusal::none, {}, "8", 2},
    {"BrokenRoutesWithBusesInOrder", false,
        {kWithAGap, kAlongTheBottom, kNotFromTheDepot, {}, {}, kRoadTwice}, {1, 1, 1, 0, 2, 1},
        PlanRefusal::brokenRoutes, {0, 2, 4, 5}, "", 0},
    {"NoBusOnAnyRoute", false, {kAlongTheBottom, kUpTheLeft}, {}, PlanRefusal::noBuses, {}, "", 0},
    // Without lengths nothing else can help: the scale is asked first.
    {"NoScaleBrokenRoutesToo", true, {kWithAGap, kAlongTheBottom}, {1, 1, 0, 0, 0, 0},
        PlanRefusal::withoutScale, {}, "", 0},
    {"NoScaleNoBuses", true, {kAlongTheBottom}, {}, PlanRefusal::withoutScale, {}, "", 0},
};

class PlanReadinessTest : public testing::TestWithParam<ReadinessRow> {};

TEST_P(PlanReadinessTest, SaysWhetherTheFormCanHaveTheMileage)
{
    const ReadinessRow& row = GetParam();
    const TownScene town = row.withoutScale ? gridWithoutScale() : gridTown();
    const PlannedRoutes plan(town, routeTableOf(row.routes), row.buses);
    const PlanReadiness readiness = plan.readiness();
    EXPECT_EQ(readiness.refusal, row.refusal);
    EXPECT_EQ(readiness.ready(), row.refusal == PlanRefusal::none);
    EXPECT_EQ(readiness.brokenRoutes, row.brokenRoutes);
    EXPECT_EQ(readiness.mileage.fieldText, row.mileageText);
    EXPECT_EQ(readiness.mileage.busCount, row.busCount);
}

INSTANTIATE_TEST_SUITE_P(Grid, PlanReadinessTest, testing::ValuesIn(kReadinessRows), rowName);

// The day's mileage leaves out the buses of routes that cannot be driven,
// whatever the readiness says of them.
struct MileageRow {
    const char* name;
    std::array<Roads, routeCountInTable> routes;
    RouteBuses buses;
    const char* formula;
    int64_t busCount;
};

const MileageRow kMileageRows[] = {
    {"AllFine", {kAlongTheBottom, kUpTheLeft}, {2, 1, 0, 0, 0, 0}, "2 × 4,00 + 1 × 4,00 = 12 км",
        3},
    {"AGapLeftOut", {kAlongTheBottom, kWithAGap}, {2, 3, 0, 0, 0, 0}, "2 × 4,00 = 8 км", 2},
    {"EveryBrokenKindLeftOut", {kWithAGap, kNotFromTheDepot, kRoadTwice, kUpTheLeft},
        {1, 1, 1, 1, 0, 0}, "1 × 4,00 = 4 км", 1},
    {"OnlyBrokenRoutes", {kWithAGap}, {5, 0, 0, 0, 0, 0}, "0 км", 0},
};

class PlanMileageTest : public testing::TestWithParam<MileageRow> {};

TEST_P(PlanMileageTest, CountsOnlyRoutesFitToDrive)
{
    const MileageRow& row = GetParam();
    const TownScene town = gridTown();
    const PlannedRoutes plan(town, routeTableOf(row.routes), row.buses);
    const RouteMileage mileage = plan.mileage();
    EXPECT_EQ(mileage.formula, row.formula);
    EXPECT_EQ(mileage.busCount, row.busCount);
}

INSTANTIATE_TEST_SUITE_P(Grid, PlanMileageTest, testing::ValuesIn(kMileageRows), rowName);

// A route given new roads, its buses following them: the planner's steps.
struct RoadsEditRow {
    const char* name;
    Roads before;
    int32_t busesBefore;
    Roads after;
    int32_t firstRoadBuses;  // what the form's count leaves over
    int32_t busesAfter;
    RouteFault stateAfter;
};

const RoadsEditRow kRoadsEditRows[] = {
    {"FirstRoadsTakeTheBusesLeftOver", {}, 0, kAlongTheBottom, 3, 3, RouteFault::none},
    {"FirstRoadsWithNoneLeftOver", {}, 0, kAlongTheBottom, 0, 0, RouteFault::none},
    {"AnEmptyRouteKeepsTheBusesItHas", {}, 4, kAlongTheBottom, 3, 4, RouteFault::none},
    {"ANewWayKeepsTheRoutesBuses", kAlongTheBottom, 2, kWithAGap, 3, 2, RouteFault::gap},
    {"ClearedTheRouteGivesItsBusesUp", kAlongTheBottom, 2, {}, 3, 0, RouteFault::empty},
};

class PlanRoadsEditTest : public testing::TestWithParam<RoadsEditRow> {};

TEST_P(PlanRoadsEditTest, BusesAndStateFollowTheRoads)
{
    const RoadsEditRow& row = GetParam();
    constexpr int route = 2;
    RouteBuses buses {1, 1, 0, 1, 1, 1};
    buses[route] = row.busesBefore;
    const TownScene town = gridTown();
    PlannedRoutes plan(town, routeTableOf({kUpTheLeft, kUpTheLeft, row.before}), buses);
    plan.setRoadsWithBuses(route, row.after, row.firstRoadBuses);
    buses[route] = row.busesAfter;
    EXPECT_EQ(plan.buses(), buses);
    EXPECT_EQ(plan.roads(route), row.after);
    EXPECT_EQ(plan.routes().routeCounts[route], static_cast<int32_t>(row.after.size()));
    EXPECT_EQ(plan.state(route).fault, row.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(Grid, PlanRoadsEditTest, testing::ValuesIn(kRoadsEditRows), rowName);

}  // namespace
