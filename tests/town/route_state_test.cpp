// A route's state and length, the mileage worked out from the routes, the
// spread of a bus count over them, and the lanes of routes sharing a road.

#include "route_lanes.h"
#include "route_mileage.h"
#include "route_state.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;
using Roads = std::vector<int32_t>;

constexpr auto road = roadBetween;

TownScene sceneOf(
    std::vector<RoadSegment> roads, MarkerPoint depot = {0, 0}, MarkerPoint university = {2, 2})
{
    return sceneOfRoads(std::move(roads), depot, university);
}

TownScene grid()
{
    return gridTown();
}

constexpr auto routesOf = routeTableOf;

struct StateCase {
    const char* name;
    Roads route;
    RouteFault fault;
    int32_t roadA;
    int32_t roadB;
    double km;
};

class RouteStates : public testing::TestWithParam<StateCase> {};

TEST_P(RouteStates, OnTheGrid)
{
    const StateCase& row = GetParam();
    const RouteState state = routeState(grid(), row.route);
    EXPECT_EQ(state.fault, row.fault);
    EXPECT_EQ(state.roadA, row.roadA);
    EXPECT_EQ(state.roadB, row.roadB);
    EXPECT_EQ(state.roadCount, static_cast<int32_t>(row.route.size()));
    ASSERT_TRUE(state.lengthKm.has_value());
    EXPECT_DOUBLE_EQ(*state.lengthKm, row.km);
}

INSTANTIATE_TEST_SUITE_P(Grid, RouteStates,
    testing::Values(StateCase {"Ok", {0, 1, 10, 11}, RouteFault::none, -1, -1, 4},
        StateCase {"OkTheLongWayRound", {6, 2, 8, 1, 10, 11}, RouteFault::none, -1, -1, 6},
        StateCase {"Empty", {}, RouteFault::empty, -1, -1, 0},
        // The unknown number counts nothing and is named before anything else.
        StateCase {"RoadTheDrawingLacks", {0, 5, 40, 1}, RouteFault::unknownRoad, 40, -1, 3},
        StateCase {"NegativeRoad", {-1}, RouteFault::unknownRoad, -1, -1, 0},
        StateCase {"Gap", {0, 1, 3, 11}, RouteFault::gap, 1, 3, 4},
        // 8 shares (1,0) with 1, but after 0 and 8 the route stands at (1,1).
        StateCase {"BackAtAJunction", {0, 8, 1, 10, 11}, RouteFault::gap, 8, 1, 5},
        StateCase {"NotFromTheDepot", {8, 3, 11}, RouteFault::notFromDepot, -1, -1, 3},
        // Drivable from (1,0) to the depot and on, but not from the depot.
        StateCase {"DepotInTheMiddle", {0, 6, 2}, RouteFault::notFromDepot, -1, -1, 3},
        StateCase {"ShortOfTheUniversity", {0, 1, 10}, RouteFault::notToUniversity, -1, -1, 3},
        StateCase {"PastTheUniversity", {0, 1, 10, 11, 5}, RouteFault::notToUniversity, -1, -1, 5}),
    rowName);

// One fault of a route's state: its kind and what it names.
struct NamedFault {
    FaultKind kind;
    std::optional<int> road;
    std::optional<int> marker = std::nullopt;
    std::vector<double> numbers = {};
};

struct FaultsCase {
    const char* name;
    MarkerPoint depot;
    MarkerPoint university;
    Roads route;
    std::vector<NamedFault> faults;
};

class RouteStateFaults : public testing::TestWithParam<FaultsCase> {};

// The grid is in kilometres as the drawing's units (road 1 is 1 unit long),
// so the checker's slip of the pen, 150 units, is 150 km here.
TEST_P(RouteStateFaults, NameEveryFaultOfTheRoute)
{
    const FaultsCase& row = GetParam();
    TownScene scene = grid();
    scene.markers = {row.depot, row.university};
    constexpr int route = 4;
    const RouteState state = routeState(scene, row.route, route);
    std::vector<NamedFault> found;
    for (const TownFault& fault : state.faults) {
        EXPECT_EQ(fault.route, route) << kindName(fault.kind);
        EXPECT_EQ(fault.file, FaultFile::routes);
        EXPECT_EQ(fault.line, 0) << "a route held in the window is on no line";
        found.push_back({fault.kind, fault.road, fault.marker, fault.numbers});
    }
    ASSERT_EQ(found.size(), row.faults.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
        SCOPED_TRACE(kindName(row.faults[k].kind));
        EXPECT_EQ(found[k].kind, row.faults[k].kind);
        EXPECT_EQ(found[k].road, row.faults[k].road);
        EXPECT_EQ(found[k].marker, row.faults[k].marker);
        EXPECT_EQ(found[k].numbers, row.faults[k].numbers);
    }
    EXPECT_EQ(state.fine(), row.faults.empty());
}

constexpr MarkerPoint gridDepot {0, 0};
constexpr MarkerPoint gridUniversity {2, 2};
const Roads gridRoute {0, 1, 10, 11};

INSTANTIATE_TEST_SUITE_P(Grid, RouteStateFaults,
    testing::Values(FaultsCase {"Fine", gridDepot, gridUniversity, gridRoute, {}},
        // Driven there and back, it ends where it began: both are named.
        FaultsCase {"ARoadTwiceInARow", gridDepot, gridUniversity, {0, 0},
            {{FaultKind::segmentTwiceInARow, 0},
                {FaultKind::busRouteNotToUniversity, std::nullopt}}},
        // Back and forth on road 1, and still to the university.
        FaultsCase {"ARoadThreeTimesAndStillThere", gridDepot, gridUniversity, {0, 1, 1, 1, 10, 11},
            {{FaultKind::segmentTwiceInARow, 1}, {FaultKind::segmentTwiceInARow, 1}}},
        FaultsCase {"AGap", gridDepot, gridUniversity, {0, 1, 3, 11},
            {{FaultKind::routeGap, 1, std::nullopt, {3}}}},
        // 8 shares (1,0) with 1, but after 0 and 8 the route stands at (1,1).
        FaultsCase {"RoadsThatMeetTheWrongWayRound", gridDepot, gridUniversity, {0, 8, 1, 10, 11},
            {{FaultKind::routeCannotFollow, 8, std::nullopt, {1}}}},
        FaultsCase {"ANumberNoDrawingHas", gridDepot, gridUniversity, {0, 80},
            {{FaultKind::segmentOutsideDrawing, 80}}},
        // The grid stops at road 11 where the drawing's layout has 73.
        FaultsCase {"ARoadThisDrawingLacks", gridDepot, gridUniversity, {0, 40, 40},
            {{FaultKind::routeNamesMissingRoad, 40}}},
        FaultsCase {"NotFromTheDepot", gridDepot, gridUniversity, {8, 3, 11},
            {{FaultKind::busRouteNotFromDepot, std::nullopt}}},
        // 200 units above road 11's end (2,2): 200 km by road 1's scale.
        FaultsCase {"TheUniversityOffTheRoads", gridDepot, {2, 202}, gridRoute,
            {{FaultKind::routeMarkerFar, 11, 1, {200, 200}}}},
        FaultsCase {"TheDepotOffTheRoads", {0, -300}, gridUniversity, gridRoute,
            {{FaultKind::routeMarkerFar, 0, 0, {300, 300}}}},
        // Within a slip of the pen the marker is meant to be on the road end:
        // the checker names it for the drawing, the route is fine.
        FaultsCase {"TheUniversityBesideTheRoads", gridDepot, {2, 2.5f}, gridRoute, {}},
        // A route that does not reach it has nothing to say of the far university.
        FaultsCase {"ShortOfAFarUniversity", gridDepot, {2, 202}, {0, 1, 10},
            {{FaultKind::busRouteNotToUniversity, std::nullopt}}}),
    rowName);

TEST(RouteState, AFarMarkerWithoutAScaleIsMeasuredInTheDrawingsUnits)
{
    // Road 1 has no length, so the drawing gives no kilometres.
    const RouteState state
        = routeState(sceneOf({road(0, 0, 2, 2), road(1, 1, 1, 1)}, {0, 0}, {2, 202}), {0}, 3);
    ASSERT_EQ(state.faults.size(), 1u);
    EXPECT_EQ(state.faults[0].kind, FaultKind::routeMarkerFar);
    EXPECT_LT(state.faults[0].numbers[0], 0);
    EXPECT_EQ(state.faults[0].numbers[1], 200);
}

TEST(RouteState, WithoutAScaleHasNoLength)
{
    const RouteState state
        = routeState(sceneOf({road(0, 0, 2, 2), road(1, 1, 1, 1)}, {0, 0}, {2, 2}), {0});
    EXPECT_EQ(state.fault, RouteFault::none);
    EXPECT_FALSE(state.lengthKm.has_value());
}

// Road 1 is the 1 km reference; routes 0-3 are 8.5, 9.5, 1 and 0.125 km.
TownScene measuredTown()
{
    return sceneOf(
        {road(0, 0, 8.5f, 0), road(0, 0, 0, 1), road(0, 0, 0, 9.5f), road(0, 0, 0.125f, 0)});
}

struct MileageCase {
    const char* name;
    RouteBuses buses;
    int64_t busCount;
    double km;
    const char* formula;
    const char* fieldText;
};

class RouteMileages : public testing::TestWithParam<MileageCase> {};

TEST_P(RouteMileages, SumFormulaAndFieldText)
{
    const RouteTable routes
        = routesOf({Roads {0}, Roads {2}, Roads {1}, Roads {3}, Roads {}, Roads {}});
    const RouteMileage mileage = routeMileage(measuredTown(), routes, GetParam().buses);
    EXPECT_EQ(mileage.busCount, GetParam().busCount);
    EXPECT_DOUBLE_EQ(mileage.km, GetParam().km);
    EXPECT_EQ(mileage.formula, GetParam().formula);
    EXPECT_EQ(mileage.fieldText, GetParam().fieldText);
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteMileages,
    testing::Values(MileageCase {"TwoRoutes", {2, 1, 0, 0, 0, 0}, 3, 26.5,
                        "2 × 8,50 + 1 × 9,50 = 26,5 км", "26,5"},
        MileageCase {"WholeKilometres", {0, 0, 3, 0, 0, 0}, 3, 3, "3 × 1,00 = 3 км", "3"},
        // 0,125 km is shown as 0,13 (halves away from zero) and counted exactly.
        MileageCase {"ThreeDecimals", {0, 0, 0, 1, 0, 0}, 1, 0.125, "1 × 0,13 = 0,125 км", "0,125"},
        MileageCase {"BusesOnAnEmptyRoute", {0, 0, 0, 0, 2, 0}, 2, 0, "2 × 0,00 = 0 км", "0"},
        MileageCase {"NoBuses", {0, 0, 0, 0, 0, 0}, 0, 0, "0 км", "0"}),
    rowName);

struct FieldTextCase {
    const char* name;
    double km;
    const char* text;
};

class MileageFieldTexts : public testing::TestWithParam<FieldTextCase> {};

TEST_P(MileageFieldTexts, RoundedToMetres)
{
    EXPECT_EQ(mileageFieldText(GetParam().km), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, MileageFieldTexts,
    testing::Values(FieldTextCase {"FloatNoiseOfTheShippedRoutes", 79.499991, "79,5"},
        FieldTextCase {"Whole", 212, "212"}, FieldTextCase {"Metres", 8.1254, "8,125"},
        FieldTextCase {"OneMetre", 0.001, "0,001"}, FieldTextCase {"UnderHalfAMetre", 0.0004, "0"},
        FieldTextCase {"NoMinusZero", -0.0004, "0"},
        FieldTextCase {"Large", 1234.5678, "1234,568"}),
    rowName);

struct SpreadCase {
    const char* name;
    int64_t busCount;
    std::array<Roads, routeCountInTable> routes;
    RouteBuses expected;
};

class SpreadBuses : public testing::TestWithParam<SpreadCase> {};

TEST_P(SpreadBuses, OverTheRoutesWithRoads)
{
    EXPECT_EQ(spreadBuses(GetParam().busCount, routesOf(GetParam().routes)), GetParam().expected);
}

const std::array<Roads, routeCountInTable> sixRoutes {
    Roads {0}, Roads {1}, Roads {2}, Roads {3}, Roads {4}, Roads {5}};

INSTANTIATE_TEST_SUITE_P(Counts, SpreadBuses,
    testing::Values(SpreadCase {"NineOverSix", 9, sixRoutes, {2, 2, 2, 1, 1, 1}},
        SpreadCase {"Even", 12, sixRoutes, {2, 2, 2, 2, 2, 2}},
        SpreadCase {"FewerBusesThanRoutes", 3, sixRoutes, {1, 1, 1, 0, 0, 0}},
        SpreadCase {"EmptyRoutesGetNone", 5,
            {Roads {}, Roads {1}, Roads {}, Roads {3}, Roads {}, Roads {}}, {0, 3, 0, 2, 0, 0}},
        SpreadCase {"NoRouteWithRoads", 9, {}, {0, 0, 0, 0, 0, 0}},
        SpreadCase {"NoBuses", 0, sixRoutes, {0, 0, 0, 0, 0, 0}},
        SpreadCase {"NegativeCount", -4, sixRoutes, {0, 0, 0, 0, 0, 0}}),
    rowName);

TEST(RoadLanes, RoutesOnARoadInNumberOrderCentredOnIt)
{
    // Road 0 carries routes 4, 1, 3 (twice) and 0; road 1 only route 0; route
    // 4's number 99 names no road.
    const RouteTable routes
        = routesOf({Roads {1, 0}, Roads {0}, Roads {}, Roads {0, 0}, Roads {0, 99}, Roads {}});
    const std::vector<RoadLanes> lanes = roadLanes(grid(), routes);
    ASSERT_EQ(lanes.size(), 12u);
    EXPECT_EQ(lanes[0].routes, (std::vector<int> {0, 1, 3, 4}));
    EXPECT_EQ(lanes[1].routes, (std::vector<int> {0}));
    EXPECT_TRUE(lanes[2].routes.empty());
    EXPECT_EQ(laneOffset(lanes[0], 0), -1.5);
    EXPECT_EQ(laneOffset(lanes[0], 1), -0.5);
    EXPECT_EQ(laneOffset(lanes[0], 3), 0.5);
    EXPECT_EQ(laneOffset(lanes[0], 4), 1.5);
    EXPECT_EQ(laneOffset(lanes[0], 2), 0) << "a route not on the road";
    EXPECT_EQ(laneOffset(lanes[1], 0), 0) << "alone on its road";
}

struct NormalCase {
    const char* name;
    RoadSegment road;
    double x;
    double y;
};

class LaneNormals : public testing::TestWithParam<NormalCase> {};

TEST_P(LaneNormals, QuarterTurnOfTheRoad)
{
    const LaneNormal normal = laneNormal(GetParam().road);
    EXPECT_DOUBLE_EQ(normal.x, GetParam().x);
    EXPECT_DOUBLE_EQ(normal.y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Roads, LaneNormals,
    testing::Values(NormalCase {"Rightwards", road(0, 0, 2, 0), 0, 1},
        NormalCase {"Leftwards", road(2, 0, 0, 0), 0, -1},
        NormalCase {"Upwards", road(0, 0, 0, 3), -1, 0},
        NormalCase {"Diagonal", road(0, 0, 3, 4), -0.8, 0.6},
        NormalCase {"NoLength", road(1, 1, 1, 1), 0, 0}),
    rowName);

}  // namespace
