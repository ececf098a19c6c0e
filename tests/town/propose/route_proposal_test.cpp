// The proposal against exhaustive enumeration on small towns: every walk
// from the depot to the university that never turns back on a road, up to
// a length that the towns' best routes stay within, then every way of
// sharing the stops among at most six of them.

#include "route_proposal.h"

#include "route_check.h"
#include "route_table.h"
#include "ruler.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Walks of more roads than this are not enumerated: the towns' best routes
// are shorter.
constexpr int longestEnumeratedWalk = 14;

// Seven lanes from the depot (0,0) to the university (10,0), lane i through
// (5, i) as two roads; the lanes' midpoints are nodes 1, 3, 4, … 8. A route
// through two of them drives back to the depot along a third lane.
constexpr int laneCount = 7;
constexpr int longestLadderWalk = 8;
TownScene ladderTown()
{
    std::vector<RoadSegment> roads;
    for (int lane = 1; lane <= laneCount; ++lane) {
        roads.push_back(roadBetween(0, 0, 5, static_cast<float>(lane)));
        roads.push_back(roadBetween(5, static_cast<float>(lane), 10, 0));
    }
    return sceneOfRoads(std::move(roads), {0, 0}, {10, 0});
}

// The grid town with a loop hung below the depot, (0,0)-(0,-1)-(1,-1)-(1,0):
// roads 12, 13, 14. A stop at (0,-1) (node 9) needs the detour round it.
// With `spur`, road 15 runs from (1,1) to (1.5,1.5) and ends there (node 11).
TownScene loopTown(bool spur = false)
{
    TownScene scene = gridTown();
    scene.segments.push_back(roadBetween(0, 0, 0, -1));
    scene.segments.push_back(roadBetween(0, -1, 1, -1));
    scene.segments.push_back(roadBetween(1, -1, 1, 0));
    if (spur)
        scene.segments.push_back(roadBetween(1, 1, 1.5f, 1.5f));
    scene.segmentCount = static_cast<int32_t>(scene.segments.size());
    return scene;
}

// Node numbers of the grid town: (x, y) of the 3 × 3 grid, as mat.csv
// numbers them.
constexpr int32_t gridCentre = 4;     // (1,1)
constexpr int32_t gridSouthEast = 2;  // (2,0)
constexpr int32_t gridNorthWest = 6;  // (0,2)
constexpr int32_t gridEast = 5;       // (2,1)
constexpr int32_t gridNorth = 7;      // (1,2)
constexpr int32_t gridSouth = 1;      // (1,0)
constexpr int32_t gridWest = 3;       // (0,1)
constexpr int32_t loopCorner = 9;     // (0,-1), off every shortest way
constexpr int32_t spurEnd = 11;       // (1.5,1.5), a dead end

ProposalRequest requestOf(std::vector<Stop> stops, int busCapacity, std::optional<int> fleet = {})
{
    ProposalRequest request;
    request.stops = std::move(stops);
    request.busCapacity = busCapacity;
    request.fleet = fleet;
    return request;
}

struct Best {
    int buses = 0;
    double busLength = noWay;
};

// The least (buses, bus-km) by enumeration, independent of the solver.
Best enumerateBest(
    const TownScene& scene, const ProposalRequest& request, int longestWalk = longestEnumeratedWalk)
{
    const RoadWalks walks = roadWalks(scene);
    const std::size_t n = request.stops.size();
    std::map<int32_t, int> stopOfNode;
    for (std::size_t i = 0; i < n; ++i)
        stopOfNode[request.stops[i].node] = static_cast<int>(i);
    // The shortest walk that passes exactly each set of stops.
    std::vector<double> passing(std::size_t {1} << n, noWay);
    std::function<void(int32_t, int32_t, unsigned, double, int)> walk
        = [&](int32_t node, int32_t lastRoad, unsigned passed, double length, int roads) {
              if (stopOfNode.count(node))
                  passed |= 1u << stopOfNode[node];
              if (node == *walks.universityNode)
                  passing[passed] = std::min(passing[passed], length);
              if (roads == longestWalk)
                  return;
              for (const int32_t arc : walks.arcsFrom[static_cast<std::size_t>(node)])
                  if (roadOfArc(arc) != lastRoad)
                      walk(walks.arcHead[static_cast<std::size_t>(arc)], roadOfArc(arc), passed,
                          length + walks.arcLength[static_cast<std::size_t>(arc)], roads + 1);
          };
    walk(*walks.depotNode, -1, 0, 0, 0);
    // A route serves any of the stops it passes.
    std::vector<double> serving(passing.size(), noWay);
    for (std::size_t set = 0; set < passing.size(); ++set)
        for (std::size_t super = 0; super < passing.size(); ++super)
            if ((super & set) == set)
                serving[set] = std::min(serving[set], passing[super]);
    // Every partition into at most six blocks: each stop joins a block.
    Best best;
    std::vector<unsigned> blocks;
    std::function<void(std::size_t)> share = [&](std::size_t stop) {
        if (stop == n) {
            int buses = 0;
            double length = 0;
            for (const unsigned block : blocks) {
                int students = 0;
                for (std::size_t i = 0; i < n; ++i)
                    if (block & (1u << i))
                        students += request.stops[i].students;
                const int k = (students + request.busCapacity - 1) / request.busCapacity;
                buses += k;
                length += k * serving[block];
            }
            if (length == noWay || (request.fleet && buses > *request.fleet))
                return;
            if (best.busLength == noWay || buses < best.buses
                || (buses == best.buses && length < best.busLength - 1e-9))
                best = {buses, length};
            return;
        }
        // By index: deeper calls add blocks, which may move them.
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            blocks[b] |= 1u << stop;
            share(stop + 1);
            blocks[b] &= ~(1u << stop);
        }
        if (blocks.size() < static_cast<std::size_t>(routeCountInTable)) {
            blocks.push_back(1u << stop);
            share(stop + 1);
            blocks.pop_back();
        }
    };
    share(0);
    return best;
}

// A proposed route is driven from the depot to the university, passes the
// stops it serves, passes the checker and has the length it claims.
void expectDrivable(const TownScene& scene, const ProposedRoute& route)
{
    const RoadWalks walks = roadWalks(scene);
    std::vector<bool> known(scene.segments.size(), true);
    const std::vector<TownFault> faults = checkRouteRoads(0, route.roads, scene.segments, known);
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    int32_t node = *walks.depotNode;
    std::vector<int32_t> passed {node};
    double length = 0;
    for (std::size_t i = 0; i < route.roads.size(); ++i) {
        const int32_t road = route.roads[i];
        ASSERT_TRUE(i == 0 || road != route.roads[i - 1]) << "road " << road << " twice in a row";
        const int32_t a = walks.arcTail[static_cast<std::size_t>(2 * road)];
        const int32_t b = walks.arcHead[static_cast<std::size_t>(2 * road)];
        ASSERT_TRUE(node == a || node == b)
            << "road " << road << " does not start where the route stands";
        node = node == a ? b : a;
        passed.push_back(node);
        length += drawnRoadLength(scene, static_cast<std::size_t>(road));
    }
    EXPECT_EQ(node, *walks.universityNode);
    for (const int32_t stop : route.stops)
        EXPECT_NE(std::find(passed.begin(), passed.end(), stop), passed.end()) << "stop " << stop;
    EXPECT_NEAR(length, route.length, 1e-9 * std::max(1.0, length));
}

struct ProposalRow {
    const char* name;
    std::function<TownScene()> town;
    std::vector<Stop> stops;
    int busCapacity;
    int busesOnOneRoute;  // at least this many on some route
    int longestWalk = longestEnumeratedWalk;
};

class ProposalAgainstEnumeration : public testing::TestWithParam<ProposalRow> {};

TEST_P(ProposalAgainstEnumeration, FindsTheLeastBusesThenBusLength)
{
    const ProposalRow& row = GetParam();
    const TownScene scene = row.town();
    const ProposalRequest request = requestOf(row.stops, row.busCapacity);
    const Best expected = enumerateBest(scene, request, row.longestWalk);
    const ProposalOutcome outcome = proposeRoutes(scene, request);
    ASSERT_TRUE(std::holds_alternative<Proposal>(outcome));
    const Proposal& proposal = std::get<Proposal>(outcome);
    EXPECT_TRUE(proposal.optimal);
    EXPECT_EQ(proposal.buses, expected.buses);
    EXPECT_NEAR(proposal.busLength, expected.busLength, 1e-9 * expected.busLength);
    ASSERT_LE(proposal.routes.size(), static_cast<std::size_t>(routeCountInTable));
    std::map<int32_t, int> served;
    int buses = 0;
    int mostOnOne = 0;
    double busLength = 0;
    for (const ProposedRoute& route : proposal.routes) {
        expectDrivable(scene, route);
        for (const int32_t stop : route.stops)
            ++served[stop];
        EXPECT_LE(route.students, route.buses * row.busCapacity);
        buses += route.buses;
        busLength += route.buses * route.length;
        mostOnOne = std::max(mostOnOne, route.buses);
    }
    EXPECT_EQ(buses, proposal.buses);
    EXPECT_NEAR(busLength, proposal.busLength, 1e-9 * busLength);
    EXPECT_GE(mostOnOne, row.busesOnOneRoute);
    for (const Stop& stop : row.stops)
        EXPECT_EQ(served[stop.node], 1) << "stop " << stop.node;
}

const ProposalRow proposalRows[] = {
    // 120 students at one stop: three buses share the shortest route through it.
    {"SeveralBusesOnOneRoute", [] { return gridTown(); }, {{gridCentre, 120}}, 50, 3},
    // Two stops in opposite corners: two routes of one bus each beat one
    // long route of two buses.
    {"TwoRoutesBeatOneLongOne", [] { return gridTown(); },
        {{gridSouthEast, 30}, {gridNorthWest, 30}}, 50, 1},
    // The same stops with few students: one bus goes round both.
    {"OneBusRoundBoth", [] { return gridTown(); }, {{gridSouthEast, 10}, {gridNorthWest, 10}}, 50,
        1},
    // A stop off every shortest way: the route takes the loop below the depot.
    {"StopNeedsADetour", [] { return loopTown(); }, {{loopCorner, 20}, {gridEast, 20}}, 50, 1},
    // Seven stops, more than six routes could take one each.
    {"SevenStopsOnSixRoutesAtMost", [] { return loopTown(); },
        {{gridCentre, 45}, {gridSouthEast, 30}, {gridNorthWest, 25}, {gridEast, 40},
            {gridNorth, 15}, {loopCorner, 35}, {gridWest, 20}},
        50, 1},
    // A full bus at each of seven lanes: seven routes would be best, but
    // the file holds six, so one route takes two stops and two buses.
    {"SevenFullBusesOnSixRoutes", ladderTown,
        {{1, 50}, {3, 50}, {4, 50}, {5, 50}, {6, 50}, {7, 50}, {8, 50}}, 50, 2, longestLadderWalk},
    // The depot and the university themselves as stops, beside a full bus.
    {"StopsAtTheEnds", [] { return gridTown(); }, {{0, 20}, {8, 20}, {gridSouth, 60}}, 50, 2},
};

using tablerows::operator<<;
INSTANTIATE_TEST_SUITE_P(
    Rows, ProposalAgainstEnumeration, testing::ValuesIn(proposalRows), rowName);

struct RefusalRow {
    const char* name;
    std::function<TownScene()> town;
    std::vector<Stop> stops;
    std::optional<int> fleet;
    ProposalRefusalKind kind;
    const char* line;
};

class ProposalRefusals : public testing::TestWithParam<RefusalRow> {};

TEST_P(ProposalRefusals, NameTheStopOrTheCount)
{
    const RefusalRow& row = GetParam();
    const ProposalRequest request = requestOf(row.stops, 50, row.fleet);
    const ProposalOutcome outcome = proposeRoutes(row.town(), request);
    ASSERT_TRUE(std::holds_alternative<ProposalRefusal>(outcome));
    const ProposalRefusal& refusal = std::get<ProposalRefusal>(outcome);
    EXPECT_EQ(refusal.kind, row.kind);
    EXPECT_EQ(refusalLine(refusal, request), row.line);
}

const RefusalRow refusalRows[] = {
    {"StopOnALoneRoad", [] { return gridTown(true); }, {{gridCentre, 10}, {10, 5}}, std::nullopt,
        ProposalRefusalKind::stopUnserved,
        "stop 10 cannot be served: no way from the depot through it goes on to the university "
        "without turning back on a road"},
    {"StopAtADeadEnd", [] { return loopTown(true); }, {{spurEnd, 5}}, std::nullopt,
        ProposalRefusalKind::stopUnserved,
        "stop 11 cannot be served: no way from the depot through it goes on to the university "
        "without turning back on a road"},
    // Back from (0,0) only by turning on the dead end beyond it: the bus
    // would drive road 1 twice in a row.
    {"StopBeyondWhichOnlyADeadEndTurns",
        [] {
            return sceneOfRoads(
                {roadBetween(1, 0, 0, 0), roadBetween(0, 0, -1, 0), roadBetween(1, 0, 2, 0)},
                {1, 0}, {2, 0});
        },
        {{1, 5}}, std::nullopt, ProposalRefusalKind::stopUnserved,
        "stop 1 cannot be served: no way from the depot through it goes on to the university "
        "without turning back on a road"},
    {"FleetTooSmall", [] { return gridTown(); }, {{gridCentre, 60}, {gridEast, 50}}, 2,
        ProposalRefusalKind::fleetTooSmall, "the stops need 3 buses of 50 seats; the fleet has 2"},
    {"StopOverFleet", [] { return gridTown(); }, {{gridEast, 10}, {gridCentre, 101}}, 2,
        ProposalRefusalKind::stopOverFleet,
        "stop 4 has 101 students, more than the fleet of 2 buses of 50 seats holds"},
    {"NoWayToTheUniversity",
        [] {
            TownScene scene = gridTown();
            scene.markers[1] = {5, 5};
            scene.segments.push_back(roadBetween(5, 5, 6, 5));
            scene.segmentCount = static_cast<int32_t>(scene.segments.size());
            return scene;
        },
        {{gridCentre, 10}}, std::nullopt, ProposalRefusalKind::noRoadToUniversity,
        "no way leads from the depot to the university"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ProposalRefusals, testing::ValuesIn(refusalRows), rowName);

// With a table too small for every set of stops, the proposal is the best
// found: its bus count still the fewest, its bound below it.
TEST(ProposalBeyondTheExactPool, GivesAnHonestGap)
{
    const TownScene scene = loopTown();
    const ProposalRequest request
        = requestOf({{gridCentre, 45}, {gridSouthEast, 30}, {gridNorthWest, 25}, {gridEast, 40},
                        {gridNorth, 15}, {loopCorner, 35}, {gridWest, 20}},
            50);
    const Best expected = enumerateBest(scene, request);
    const RoadWalks walks = roadWalks(scene);
    constexpr std::size_t singlesOnly = 200;  // cells: the sets of one stop
    const ProposalOutcome outcome = proposeRoutes(walks, request, singlesOnly);
    ASSERT_TRUE(std::holds_alternative<Proposal>(outcome));
    const Proposal& proposal = std::get<Proposal>(outcome);
    EXPECT_EQ(proposal.buses, expected.buses);
    EXPECT_GE(proposal.busLength, expected.busLength - 1e-9);
    EXPECT_LE(proposal.lowerBound, expected.busLength + 1e-9);
    EXPECT_FALSE(proposal.optimal);
    EXPECT_GE(proposal.gapPercent(), 0.0);
    for (const ProposedRoute& route : proposal.routes)
        expectDrivable(scene, route);
}

}  // namespace
