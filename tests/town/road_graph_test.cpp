// Shortest ways over the roads and extending a route by clicking a road: small
// drawings whose answers are worked out by hand, and the shipped town.

#include "planning_town.h"
#include "road_graph.h"
#include "ruler.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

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
        // A road clicked again earlier in the route is driven again.
        ExtendCase {"EarlierRoadIsDrivenAgain", {0, 1}, 0, {0, 1, 1, 0}},
        ExtendCase {"UnreachableRoadLeavesAGap", {0, 1}, 12, {0, 1, 12}},
        ExtendCase {"RoadTheDrawingLacksChangesNothing", {0, 1}, 13, {0, 1}},
        ExtendCase {"NegativeRoadChangesNothing", {0, 1}, -1, {0, 1}},
        // After a gap the route goes on from the nearer end of its last road.
        ExtendCase {"AfterAGap", {0, 5}, 11, {0, 5, 11}},
        // A road away from the depot may be driven either way: the nearer end counts.
        ExtendCase {"FirstRoadAwayFromTheDepot", {3}, 11, {3, 11}}),
    rowName);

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
