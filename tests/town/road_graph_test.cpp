// Shortest ways over the roads and extending a route by clicking a road: small
// drawings whose answers are worked out by hand, and the shipped town.

#include "planning_town.h"
#include "road_graph.h"
#include "ruler.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using tablerows::operator<<;
using Roads = std::vector<int32_t>;

constexpr auto road = roadBetween;
constexpr auto sceneOf = sceneOfRoads;

TownScene grid()
{
    return gridTown(true);
}

double drawnLength(const TownScene& scene, const Roads& roads)
{
    double sum = 0;
    for (const int32_t k : roads)
        sum += segmentDrawnLength(scene.segments[static_cast<std::size_t>(k)]);
    return sum;
}

struct WayCase {
    const char* name;
    TownScene (*scene)();  // scenes own their blocks' lists: made for each run
    std::optional<Roads> expected;
};

class ShortestRoutes : public testing::TestWithParam<WayCase> {};

TEST_P(ShortestRoutes, FromDepotToUniversity)
{
    EXPECT_EQ(shortestRoute(GetParam().scene()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Drawings, ShortestRoutes,
    testing::Values(WayCase {"StraightOn",
                        [] {
                            return sceneOf({road(0, 0, 1, 0), road(1, 0, 2, 0)}, {0, 0}, {2, 0});
                        },
                        Roads {0, 1}},
        // Roads drawn against the way driven are driven all the same.
        WayCase {"RoadsDrawnBackwards",
            [] {
                return sceneOf({road(1, 0, 0, 0), road(2, 0, 1, 0)}, {0, 0}, {2, 0});
            },
            Roads {0, 1}},
        // 4 beats 2 √5 ≈ 4.47, though it takes three roads to two.
        WayCase {"ShorterBeatsFewerRoads",
            [] {
                return sceneOf({road(0, 0, 2, 1), road(2, 1, 4, 0), road(0, 0, 1, 0),
                                   road(1, 0, 2, 0), road(2, 0, 4, 0)},
                    {0, 0}, {4, 0});
            },
            Roads {2, 3, 4}},
        // Equally long: one road beats the smaller list 0, 1.
        WayCase {"FewerRoadsBreakATie",
            [] {
                return sceneOf(
                    {road(0, 0, 1, 0), road(1, 0, 2, 0), road(0, 0, 2, 0)}, {0, 0}, {2, 0});
            },
            Roads {2}},
        // All six ways are 4 long in 4 roads: 0, 1, 10, 11 is the smallest list.
        WayCase {"SmallerListBreaksATie", grid, Roads {0, 1, 10, 11}},
        // Markers beside the roads meet them at the nearest road end.
        WayCase {"MarkersBesideTheRoads",
            [] {
                return sceneOf({road(0, 0, 1, 0), road(1, 0, 2, 0)}, {-0.2f, 0.1f}, {2.1f, 0});
            },
            Roads {0, 1}},
        WayCase {"DepotAtTheUniversity",
            [] {
                return sceneOf({road(0, 0, 1, 0), road(1, 0, 2, 0)}, {1, 0}, {1, 0});
            },
            Roads {}},
        WayCase {"NoWayBetweenThem",
            [] {
                return sceneOf({road(0, 0, 1, 0), road(5, 5, 6, 5)}, {0, 0}, {6, 5});
            },
            std::nullopt},
        WayCase {"NoRoads",
            [] {
                return sceneOf({}, {0, 0}, {1, 1});
            },
            std::nullopt}),
    rowName);

// Two ways of three roads, (0,1) (1,1) (1,3) in opposite order: their sums
// differ in the last bit only, and the shorter by that bit has the larger
// list. Float noise must not decide: the smaller list wins.
TEST(ShortestRoute, LengthsThatDifferByFloatNoiseAreATie)
{
    const TownScene scene = sceneOf({road(0, 0, 1, 3), road(1, 3, 2, 4), road(2, 4, 2, 5),
                                        road(0, 0, 0, 1), road(0, 1, 1, 2), road(1, 2, 2, 5)},
        {0, 0}, {2, 5});
    ASSERT_LT(drawnLength(scene, {3, 4, 5}), drawnLength(scene, {0, 1, 2}))
        << "the fixture shows no float noise";
    EXPECT_EQ(shortestRoute(scene), (Roads {0, 1, 2}));
}

struct ExtendCase {
    const char* name;
    Roads route;
    int32_t click;
    Roads expected;
};

class ExtendRoute : public testing::TestWithParam<ExtendCase> {};

TEST_P(ExtendRoute, OnTheGrid)
{
    EXPECT_EQ(extendRoute(grid(), GetParam().route, GetParam().click), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Grid, ExtendRoute,
    testing::Values(
        // (1,1) is 2 away by 0, 8 (smaller than 6, 2); (2,1) is 3 away.
        ExtendCase {"EmptyRouteStartsAtTheDepot", {}, 3, {0, 8, 3}},
        // From (2,1): to (2,2) by 11, then 5 back to (1,2).
        ExtendCase {"GoesOnFromTheOpenEnd", {0, 8, 3}, 5, {0, 8, 3, 11, 5}},
        ExtendCase {"NeighbourRoad", {0, 1}, 10, {0, 1, 10}},
        ExtendCase {"LastRoadClickedIsTakenOff", {0, 8, 3}, 3, {0, 8}},
        ExtendCase {"OnlyRoadClickedEmptiesTheRoute", {0}, 0, {}},
        // A road clicked again earlier in the route is driven again, without
        // turning back over the last road: no road follows itself.
        ExtendCase {"EarlierRoadIsDrivenAgainWithoutAUTurn", {0, 1}, 0, {0, 1, 10, 3, 8, 0}},
        ExtendCase {"UnreachableRoadLeavesAGap", {0, 1}, 12, {0, 1, 12}},
        ExtendCase {"RoadTheDrawingLacksChangesNothing", {0, 1}, 13, {0, 1}},
        ExtendCase {"NegativeRoadChangesNothing", {0, 1}, -1, {0, 1}},
        // After a gap the route goes on from the nearer end of its last road.
        ExtendCase {"AfterAGap", {0, 5}, 11, {0, 5, 11}},
        // A road away from the depot may be driven either way: the nearer end counts.
        ExtendCase {"FirstRoadAwayFromTheDepot", {3}, 11, {3, 11}}),
    rowName);

struct ContinuingCase {
    const char* name;
    Roads route;
    Roads expected;
};

class ContinuingRoads : public testing::TestWithParam<ContinuingCase> {};

TEST_P(ContinuingRoads, OnTheGrid)
{
    EXPECT_EQ(continuingRoads(grid(), GetParam().route), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Grid, ContinuingRoads,
    testing::Values(
        // The depot at (0, 0): roads 0 and 6 leave it.
        ContinuingCase {"AnEmptyRouteFromTheDepot", {}, {0, 6}},
        // At (1, 0): road 1 on, road 8 up; road 0 itself is not offered.
        ContinuingCase {"NotBackOverTheLastRoad", {0}, {1, 8}},
        // At (2, 1) after 0, 8, 3: up by 11 or down by 10.
        ContinuingCase {"AtACrossing", {0, 8, 3}, {10, 11}},
        // At the university (2, 2) after 10, 11: on by 5 along the top.
        ContinuingCase {"AtTheUniversity", {0, 1, 10, 11}, {5}},
        // After a gap, from either end of road 5: (1, 2) by 4 and 9, (2, 2) by 11.
        ContinuingCase {"AfterAGapFromEitherEnd", {0, 5}, {4, 9, 11}}),
    rowName);

struct ClickCase {
    const char* name;
    Roads route;
    int32_t road;
    ClickMode mode;
    Roads expected;
};

class ClickRoad : public testing::TestWithParam<ClickCase> {};

TEST_P(ClickRoad, OnTheGrid)
{
    const ClickCase& row = GetParam();
    EXPECT_EQ(clickRoad(grid(), row.route, row.road, row.mode), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Grid, ClickRoad,
    testing::Values(
        ClickCase {"ARoadOnTheRouteCutsItBack", {0, 1, 10, 11}, 1, ClickMode::edit, {0, 1}},
        ClickCase {"TheFirstRoadLeavesItAlone", {0, 1, 10, 11}, 0, ClickMode::edit, {0}},
        // Road 0 is driven twice: the route is cut where it comes last.
        ClickCase {
            "CutWhereTheRoadComesLast", {0, 8, 2, 6, 0, 1}, 0, ClickMode::edit, {0, 8, 2, 6, 0}},
        ClickCase {"TheLastRoadComesOff", {0, 1, 10}, 10, ClickMode::edit, {0, 1}},
        ClickCase {"ARoadOffTheRouteExtendsIt", {0, 1}, 10, ClickMode::edit, {0, 1, 10}},
        ClickCase {"ExtendingDrivesOnToARoadOnTheRoute", {0, 1}, 0, ClickMode::extend,
            {0, 1, 10, 3, 8, 0}},
        ClickCase {"ExtendingStillTakesTheLastRoadOff", {0, 8, 3}, 3, ClickMode::extend, {0, 8}},
        ClickCase {"ARoadTheDrawingLacksChangesNothing", {0, 1}, 13, ClickMode::edit, {0, 1}}),
    rowName);

// Drawings in the drawing's own units, read and normalised as the viewer
// reads them, where the normalised floats and the drawing disagree: the
// planner follows the drawing. Each was found by searching offsets until the
// floats' rounding picked the other answer.
PlanningTown planningTownOf(const FigDrawing& drawing)
{
    ScratchFolder folder;
    writeText(folder.path() / drawingFileName, drawing.text());
    writeText(folder.path() / routeFileName, "0\n0\n0\n0\n0\n0\n");
    return loadPlanningTown(folder.path().string());
}

// One block spans the drawing, so the normalisation is known: 24000 units
// to the square's side.
FigDrawing drawingOfRoads(std::vector<std::array<Point, 2>> roads, Point depot, Point university)
{
    FigDrawing drawing;
    drawing.blocks = {rectangle(0, 0, 24000, 24000)};
    drawing.roads = std::move(roads);
    drawing.markerStarts = {depot, university};
    return drawing;
}

TEST(DrawingUnits, EqualWaysGoToFewerRoadsWhateverTheFloatsSay)
{
    // (7600,0) to (10800,1600): east 3200 then north 1600 in two roads, or
    // 1600 east, north, east in three; 4800 units both. Normalised, the
    // three come out shorter by float noise.
    const PlanningTown town = planningTownOf(drawingOfRoads(
        {{Point {7600, 0}, Point {10800, 0}}, {Point {10800, 0}, Point {10800, 1600}},
            {Point {7600, 0}, Point {9200, 0}}, {Point {9200, 0}, Point {9200, 1600}},
            {Point {9200, 1600}, Point {10800, 1600}}},
        {7600, 0}, {10800, 1600}));
    ASSERT_TRUE(town.drawingRead);
    ASSERT_LT(drawnLength(town.scene, {2, 3, 4}), drawnLength(town.scene, {0, 1}))
        << "the floats no longer disagree: the drawing shows nothing";
    EXPECT_EQ(shortestRoute(town.scene), (Roads {0, 1}));
}

TEST(DrawingUnits, WaysAThousandthApartAreNoTie)
{
    // Three roads 2997.0045 units long beat two of 3000: 0.1 % is a
    // difference, not rounding.
    const PlanningTown town = planningTownOf(
        drawingOfRoads({{Point {0, 0}, Point {2000, 0}}, {Point {2000, 0}, Point {2000, 1000}},
                           {Point {0, 0}, Point {1000, 0}}, {Point {1000, 0}, Point {1000, 997}},
                           {Point {1000, 997}, Point {2000, 1000}}},
            {0, 0}, {2000, 1000}));
    ASSERT_TRUE(town.drawingRead);
    EXPECT_EQ(shortestRoute(town.scene), (Roads {2, 3, 4}));
}

TEST(DrawingUnits, AMarkerAsNearToTwoRoadEndsTakesTheFirstInRoadOrder)
{
    // The depot at (1900,5000), 150 units from the end of road 0 and from
    // the start of road 2; normalised, road 2's start comes out nearer.
    const PlanningTown town = planningTownOf(
        drawingOfRoads({{Point {1750, 6600}, Point {1750, 5000}}, {Point {0, 0}, Point {1000, 0}},
                           {Point {2050, 5000}, Point {2050, 6600}}},
            {1900, 5000}, {0, 0}));
    ASSERT_TRUE(town.drawingRead);
    const RoadPoint first = town.scene.segments[0].end;
    const RoadPoint later = town.scene.segments[2].start;
    const MarkerPoint depot = town.scene.markers[0];
    ASSERT_LT(std::hypot(double(later.x) - depot.x, double(later.y) - depot.y),
        std::hypot(double(first.x) - depot.x, double(first.y) - depot.y))
        << "the floats no longer disagree: the drawing shows nothing";
    EXPECT_EQ(markerRoadEnd(town.scene, 0), first);
}

TEST(DrawingUnits, ShippedRouteOneExtendedByRoadFiveMakesNoUTurn)
{
    const PlanningTown town = loadPlanningTown(BUSES_DATA_DIR);
    ASSERT_TRUE(town.drawingRead);
    const Roads& route = town.routes.routeSegments[1];
    Roads expected = route;
    // Equally long as the way over road 63 and back, in fewer roads.
    expected.insert(expected.end(), {64, 54, 39, 27, 13, 6, 5});
    EXPECT_EQ(extendRoute(town.scene, route, 5), expected);
}

TEST(ShortestRoute, ShippedTownFindsTheSameLengthAsRoutesZeroToThree)
{
    const PlanningTown town = loadPlanningTown(BUSES_DATA_DIR);
    ASSERT_TRUE(town.drawingRead);
    ASSERT_TRUE(town.routesRead);
    const std::optional<Roads> shortest = shortestRoute(town.scene);
    ASSERT_TRUE(shortest.has_value());
    const double length = drawnLength(town.scene, *shortest);
    // Routes 0-3 are shortest ways: as long as the one found, to 1e-9.
    for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(drawnLength(town.scene, town.routes.routeSegments[r]), length, 1e-9 * length)
            << "route " << r;
    for (int r = 4; r < 6; ++r)
        EXPECT_GT(drawnLength(town.scene, town.routes.routeSegments[r]), length * 1.01)
            << "route " << r;
    // Of the four, routes 1 and 3 have the fewest roads (10), and 1 the smaller list.
    EXPECT_EQ(*shortest, town.routes.routeSegments[1]);
}

}  // namespace
