// Properties of the route planner over generated grid towns: extending a
// route that can be driven gives a route that can still be driven with no
// road twice in a row, or appends an unreachable road alone; and no route
// from the depot to the university is shorter than the shortest way.

#include "road_graph.h"
#include "route_state.h"
#include "ruler.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Roads = std::vector<int32_t>;

constexpr int kTowns = 60;
constexpr int kWalksPerTown = 12;
constexpr float kBlock = 1600;      // drawing units between crossings
constexpr double kDropShare = 0.2;  // of the roads left out of a town

// A grid of `columns` × `rows` blocks with some roads left out, the depot at
// one corner and the university at the other. Road 1 stays: it is the scale.
TownScene grid(std::mt19937& random, int columns, int rows)
{
    std::bernoulli_distribution drop(kDropShare);
    std::vector<RoadSegment> roads;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (roads.size() < 2 || !drop(random))
                roads.push_back(roadBetween(x * kBlock, y * kBlock, (x + 1) * kBlock, y * kBlock));
    for (int x = 0; x <= columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (!drop(random))
                roads.push_back(roadBetween(x * kBlock, y * kBlock, x * kBlock, (y + 1) * kBlock));
    return sceneOfRoads(std::move(roads), {0, 0}, {columns * kBlock, rows * kBlock});
}

using Node = std::pair<float, float>;

Node nodeOf(const RoadPoint& p)
{
    return {p.x, p.y};
}

// The roads that leave each crossing.
std::map<Node, std::vector<int32_t>> roadsAt(const TownScene& scene)
{
    std::map<Node, std::vector<int32_t>> at;
    for (int32_t k = 0; k < scene.segmentCount; ++k) {
        at[nodeOf(scene.segments[k].start)].push_back(k);
        at[nodeOf(scene.segments[k].end)].push_back(k);
    }
    return at;
}

Node otherEnd(const TownScene& scene, int32_t road, const Node& from)
{
    const RoadSegment& r = scene.segments[static_cast<std::size_t>(road)];
    return nodeOf(r.start) == from ? nodeOf(r.end) : nodeOf(r.start);
}

// A walk from the depot that never turns back over the road just driven.
Roads randomWalk(const TownScene& scene, std::mt19937& random, std::size_t length)
{
    const auto at = roadsAt(scene);
    Roads walk;
    Node here = nodeOf(*markerRoadEnd(scene, 0));
    while (walk.size() < length) {
        const auto found = at.find(here);
        if (found == at.end())
            break;
        std::vector<int32_t> choices;
        for (const int32_t k : found->second)
            if (walk.empty() || k != walk.back())
                choices.push_back(k);
        if (choices.empty())
            break;
        const int32_t road
            = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        here = otherEnd(scene, road, here);
        walk.push_back(road);
    }
    return walk;
}

// Whether some way leads from `from` to an end of `road` without starting
// along `noFirstRoad`: a plain search, independent of the planner's.
bool reachable(const TownScene& scene, const Node& from, int32_t noFirstRoad, int32_t road)
{
    const auto at = roadsAt(scene);
    const RoadSegment& target = scene.segments[static_cast<std::size_t>(road)];
    std::set<Node> seen {from};
    std::vector<Node> todo {from};
    while (!todo.empty()) {
        const Node here = todo.back();
        todo.pop_back();
        if (here == nodeOf(target.start) || here == nodeOf(target.end))
            return true;
        for (const int32_t k : at.at(here)) {
            if (here == from && k == noFirstRoad)
                continue;
            const Node next = otherEnd(scene, k, here);
            if (seen.insert(next).second)
                todo.push_back(next);
        }
    }
    return false;
}

bool roadTwiceInARow(const Roads& roads)
{
    return std::adjacent_find(roads.begin(), roads.end()) != roads.end();
}

double lengthOf(const TownScene& scene, const Roads& roads)
{
    double sum = 0;
    for (const int32_t k : roads)
        sum += drawnRoadLength(scene, static_cast<std::size_t>(k));
    return sum;
}

class GridTowns : public testing::Test {
protected:
    template <class Check> void forEachWalk(Check&& check)
    {
        for (int seed = 0; seed < kTowns; ++seed) {
            std::mt19937 random(static_cast<unsigned>(seed));
            const TownScene scene = grid(random, std::uniform_int_distribution(2, 5)(random),
                std::uniform_int_distribution(2, 5)(random));
            for (int w = 0; w < kWalksPerTown; ++w) {
                const Roads walk
                    = randomWalk(scene, random, std::uniform_int_distribution(0, 12)(random));
                SCOPED_TRACE(testing::Message() << "town " << seed << ", walk " << w);
                check(scene, walk);
            }
        }
    }
};

TEST_F(GridTowns, ExtendingADrivableRouteKeepsItDrivable)
{
    forEachWalk([](const TownScene& scene, const Roads& walk) {
        ASSERT_FALSE(roadTwiceInARow(walk));
        const std::vector<RoadPoint> ends = routeOpenEnds(scene, walk);
        ASSERT_EQ(ends.size(), 1u) << "a walk from the depot stands at one place";
        const int32_t last = walk.empty() ? -1 : walk.back();
        for (int32_t road = 0; road < scene.segmentCount; ++road) {
            if (road == last)
                continue;
            const Roads extended = extendRoute(scene, walk, road);
            SCOPED_TRACE(testing::Message() << "road " << road);
            ASSERT_GT(extended.size(), walk.size());
            ASSERT_TRUE(std::equal(walk.begin(), walk.end(), extended.begin()));
            EXPECT_EQ(extended.back(), road);
            if (reachable(scene, nodeOf(ends.front()), last, road)) {
                const RouteState state = routeState(scene, extended);
                EXPECT_NE(state.fault, RouteFault::gap) << state.roadA << " " << state.roadB;
                EXPECT_FALSE(roadTwiceInARow(extended));
            } else {
                EXPECT_EQ(extended.size(), walk.size() + 1) << "an unreachable road alone";
            }
        }
    });
}

TEST_F(GridTowns, NoRouteToTheUniversityIsShorterThanTheShortestWay)
{
    int compared = 0;
    forEachWalk([&](const TownScene& scene, const Roads& walk) {
        if (routeState(scene, walk).fault != RouteFault::none)
            return;
        const std::optional<Roads> shortest = shortestRoute(scene);
        ASSERT_TRUE(shortest.has_value()) << "a walk reached the university";
        const double best = lengthOf(scene, *shortest);
        EXPECT_GE(lengthOf(scene, walk), best * (1 - 1e-9));
        ++compared;
    });
    // Walks of up to 12 roads reach the far corner of grids up to 5 × 5 often
    // enough for the property to be held against real routes.
    EXPECT_GT(compared, 0);
}

}  // namespace
