// The CVRPLIB reader's faults, and the solver against enumeration of every
// partition of the customers and every order of each tour.

#include "cvrp_instance.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <sstream>

namespace {

// One customer of a generated instance, written as node c + 2 because the depot is node 1.
struct Customer {
    int x;
    int y;
    int demand;
};

// An instance's text in TSPLIB format, the depot node 1 at (depotX, depotY).
std::string instanceText(
    const char* name, int capacity, int depotX, int depotY, const std::vector<Customer>& customers)
{
    // With two customers the text runs NAME, COMMENT, TYPE, DIMENSION, EDGE_WEIGHT_TYPE, CAPACITY,
    // NODE_COORD_SECTION, the depot, nodes 2 and 3, DEMAND_SECTION, three demand lines,
    // DEPOT_SECTION, 1, -1, EOF: eighteen lines in all. The fault table's line numbers count on
    // this layout.
    std::ostringstream text;
    text << "NAME : " << name
         << "\nCOMMENT : (made for the tests)\nTYPE : CVRP\nDIMENSION : " << customers.size() + 1
         << "\nEDGE_WEIGHT_TYPE : EUC_2D\nCAPACITY : " << capacity << "\nNODE_COORD_SECTION\n 1 "
         << depotX << ' ' << depotY << '\n';
    for (std::size_t c = 0; c < customers.size(); ++c)
        text << ' ' << c + 2 << ' ' << customers[c].x << ' ' << customers[c].y << '\n';
    text << "DEMAND_SECTION\n1 0\n";
    for (std::size_t c = 0; c < customers.size(); ++c)
        text << c + 2 << ' ' << customers[c].demand << '\n';
    text << "DEPOT_SECTION\n 1\n -1\nEOF\n";
    return text.str();
}

// The least cost by enumeration: each customer joins a tour, each tour in
// its best order.
int64_t enumerateCost(const CvrpInstance& instance)
{
    // The ids hold the depot as well, so n is the number of customers, who have indices 1 to n.
    // The depot is index 0 in distance and demand.
    const int n = static_cast<int>(instance.ids.size()) - 1;
    const auto tourCost = [&](std::vector<int> tour) {
        // next_permutation enumerates every order only when it starts from the sorted sequence, so
        // a tour of k customers is priced in all k! orders, from the depot and back to it.
        std::sort(tour.begin(), tour.end());
        int64_t best = std::numeric_limits<int64_t>::max();
        do {
            int64_t cost = 0;
            int at = 0;
            for (const int c : tour) {
                cost
                    += instance.distance[static_cast<std::size_t>(at)][static_cast<std::size_t>(c)];
                at = c;
            }
            cost += instance.distance[static_cast<std::size_t>(at)][0];
            best = std::min(best, cost);
        } while (std::next_permutation(tour.begin(), tour.end()));
        return best;
    };
    int64_t best = std::numeric_limits<int64_t>::max();
    std::vector<std::vector<int>> tours;
    // Customer c joins each existing tour that still has room, or else starts a new tour of its
    // own. Because a new tour is always appended after the existing ones, each partition of the
    // customers is reached exactly once. When c passes n, the partition's best tour costs are
    // summed.
    std::function<void(int)> share = [&](int c) {
        if (c > n) {
            int64_t cost = 0;
            for (const std::vector<int>& tour : tours)
                cost += tourCost(tour);
            best = std::min(best, cost);
            return;
        }
        // By index: deeper calls add tours, which may move them.
        for (std::size_t t = 0; t < tours.size(); ++t) {
            int load = instance.demand[static_cast<std::size_t>(c)];
            for (const int d : tours[t])
                load += instance.demand[static_cast<std::size_t>(d)];
            if (load > instance.capacity)
                continue;
            tours[t].push_back(c);
            share(c + 1);
            tours[t].pop_back();
        }
        // A lone customer's demand is not checked against the capacity here. The reader refuses
        // any demand over capacity, as the DemandOverCapacity row shows.
        tours.push_back({c});
        share(c + 1);
        tours.pop_back();
    };
    // Customers are shared from index 1 so that the depot never enters a tour. With no customers,
    // the single empty partition costs 0.
    share(1);
    return best;
}

struct SolveRow {
    const char* name;
    int capacity;
    std::vector<Customer> customers;
};

class CvrpAgainstEnumeration : public testing::TestWithParam<SolveRow> {};

TEST_P(CvrpAgainstEnumeration, FindsTheLeastCostProven)
{
    const SolveRow& row = GetParam();
    const auto read = readCvrpInstance(instanceText(row.name, row.capacity, 50, 50, row.customers));
    ASSERT_TRUE(std::holds_alternative<CvrpInstance>(read));
    const CvrpInstance& instance = std::get<CvrpInstance>(read);
    const CvrpSolution solution = solveCvrp(instance, 10);
    // The solver must claim a proven optimum, and its cost must equal the least cost found by
    // exhaustive enumeration.
    EXPECT_TRUE(solution.optimal);
    EXPECT_EQ(solution.cost, enumerateCost(instance));
    // The tours hold every customer once, within capacity, at the cost given.
    std::vector<int> seen;
    int64_t cost = 0;
    for (const std::vector<int>& tour : solution.tours) {
        int load = 0;
        int at = 0;
        for (const int c : tour) {
            seen.push_back(c);
            load += instance.demand[static_cast<std::size_t>(c)];
            cost += instance.distance[static_cast<std::size_t>(at)][static_cast<std::size_t>(c)];
            at = c;
        }
        cost += instance.distance[static_cast<std::size_t>(at)][0];
        EXPECT_LE(load, instance.capacity);
    }
    // Once sorted, the served customers must equal 1 to n exactly. A customer left out or served
    // twice makes the two lists differ.
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(row.customers.size());
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(seen, all);
    EXPECT_EQ(cost, solution.cost);
}

// The rows are kept small enough to enumerate. In EachAlone, with capacity 5, any two demands add
// up to more than 5, so there are four tours. In OneTourForAll the total demand of 25 fits in one
// bus. In TightCapacity the total of 24 over capacity 7 needs at least four tours.
const SolveRow solveRows[] = {
    {"TwoClusters", 10,
        {{10, 10, 3}, {12, 8, 4}, {9, 13, 2}, {90, 90, 5}, {88, 93, 4}, {93, 87, 1}}},
    {"TightCapacity", 7,
        {{20, 80, 4}, {30, 85, 3}, {70, 20, 5}, {75, 30, 2}, {50, 95, 6}, {10, 40, 1},
            {60, 60, 3}}},
    {"OneTourForAll", 100, {{0, 0, 5}, {100, 0, 5}, {100, 100, 5}, {0, 100, 5}, {50, 0, 5}}},
    {"EachAlone", 5, {{20, 20, 5}, {80, 20, 5}, {50, 90, 5}, {10, 60, 4}}},
};

using tablerows::operator<<;
INSTANTIATE_TEST_SUITE_P(Rows, CvrpAgainstEnumeration, testing::ValuesIn(solveRows), rowName);

TEST(CvrpSolutionText, IsCvrplibsFormat)
{
    const auto read = readCvrpInstance(instanceText("line", 10, 0, 0, {{3, 4, 5}, {6, 8, 5}}));
    ASSERT_TRUE(std::holds_alternative<CvrpInstance>(read));
    const CvrpInstance& instance = std::get<CvrpInstance>(read);
    const CvrpSolution solution = solveCvrp(instance, 10);
    // Out along the line and back, either way round: 5 + 5 + 10.
    const std::string text = cvrpSolutionText(instance, solution);
    // The route lists the customers as 1 and 2, while the instance names them nodes 2 and 3. Their
    // demands of 5 and 5 fill the capacity of 10 exactly, so there is one tour.
    EXPECT_TRUE(text == "Route #1: 1 2\nCost 20\n" || text == "Route #1: 2 1\nCost 20\n") << text;
}

struct FaultRow {
    const char* name;
    const char* from;  // replaced in a good instance's text ...
    const char* to;    // ... by this
    CvrpFaultKind kind;
    const char* line;
};

class CvrpReaderFaults : public testing::TestWithParam<FaultRow> {};

TEST_P(CvrpReaderFaults, NameLineAndWhat)
{
    const FaultRow& row = GetParam();
    std::string text = instanceText("f", 10, 0, 0, {{3, 4, 5}, {6, 8, 5}});
    // Only the first occurrence of from is replaced, so each from must be unique enough to hit the
    // intended line.
    const std::size_t at = text.find(row.from);
    ASSERT_NE(at, std::string::npos) << row.from;
    text.replace(at, std::string_view(row.from).size(), row.to);
    const auto read = readCvrpInstance(text);
    ASSERT_TRUE(std::holds_alternative<CvrpFault>(read));
    EXPECT_EQ(std::get<CvrpFault>(read).kind, row.kind);
    EXPECT_EQ(cvrpFaultLine(std::get<CvrpFault>(read), "f.vrp"), row.line);
}

const FaultRow faultRows[] = {
    {"NotCvrp", "TYPE : CVRP", "TYPE : TSP", CvrpFaultKind::notCvrp,
        "f.vrp:3: TYPE TSP is not CVRP"},
    {"ExplicitWeights", "EUC_2D", "EXPLICIT", CvrpFaultKind::notEuclidean,
        "f.vrp:5: EDGE_WEIGHT_TYPE EXPLICIT is not EUC_2D"},
    {"NoCapacity", "CAPACITY : 10\n", "", CvrpFaultKind::noCapacity,
        "f.vrp:17: no positive CAPACITY"},
    {"DimensionAfterCoordinates", "DIMENSION : 3\n", "", CvrpFaultKind::noDimension,
        "f.vrp:6: no DIMENSION before the node sections"},
    {"CoordinateNotNumber", " 2 3 4", " 2 3 four", CvrpFaultKind::badNumber,
        "f.vrp:9: 'four' is not the number expected here"},
    {"NodeBeyondDimension", " 3 6 8", " 4 6 8", CvrpFaultKind::unknownNode,
        "f.vrp:10: node 4 is outside 1 to DIMENSION"},
    {"NodeWithoutDemand", "3 5\n", "", CvrpFaultKind::missingNode,
        "f.vrp:17: node 3 has no coordinates or no demand"},
    {"TwoDepots", " 1\n -1", " 1 2\n -1", CvrpFaultKind::notOneDepot,
        "f.vrp:16: DEPOT_SECTION names 2 depots, not one"},
    {"DemandOverCapacity", "3 5\n", "3 11\n", CvrpFaultKind::demandOverCapacity,
        "f.vrp:14: node 3 demands more than CAPACITY"},
};

INSTANTIATE_TEST_SUITE_P(Rows, CvrpReaderFaults, testing::ValuesIn(faultRows), rowName);

}  // namespace
