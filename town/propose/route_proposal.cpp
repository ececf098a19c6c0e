// Routes from a pool: for few stops every set of stops in its exact best
// order (the pool is complete and GLPK's answer is proven); for more, the
// sets that fit the table and every stretch of one long route through all
// stops, with a lower bound of its own.

#include "route_proposal.h"

#include "route_table.h"
#include "set_partition.h"
#include "stop_order.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <numeric>

namespace {

// Table cells (sets × states) of the exact pool: a few tens of megabytes,
// all sets of about fifteen stops.
constexpr std::size_t proposalCellBudget = std::size_t {4} << 20;
constexpr double percent = 100;

// The stops as an order problem over the arcs a bus may arrive on, and the
// ways behind each state.
struct StopStates {
    // State s of the problem is stop stopOfState[s], reached by the arc arcOfState[s], and
    // treeOfState[s] holds the shortest ways onward from that state. The index s therefore lines
    // up across the problem and the two vectors below.
    OrderProblem problem;
    std::vector<int32_t> arcOfState;  // -1: standing at the depot, not yet driven
    std::vector<WalkTree> treeOfState;
    // The ways from the depot with no road behind. They give each state's start cost and the first
    // leg of every route.
    WalkTree startTree;
};

// Returns the least length from the tree's state on to the university. It is zero when the state's
// node already is the university. Otherwise it is the shortest tree length over the arcs that end
// there, or noWay when none is reached. The tree measures to the end of each arc, so arriving on
// any arc into the university finishes the route.
double finishFrom(const RoadWalks& walks, const WalkTree& tree, int32_t node)
{
    if (node == *walks.universityNode)
        return 0;
    double best = noWay;
    for (const int32_t arc : walks.arcsInto[static_cast<std::size_t>(*walks.universityNode)])
        best = std::min(best, tree.length[static_cast<std::size_t>(arc)]);
    return best;
}

// Builds one state for each arc into a stop's node, plus a standing state when the stop lies on
// the depot itself, and one walk tree per state. A stop whose node has three roads in gives three
// states and three searches. Start costs, finish costs and the leg costs between all pairs of
// states are all read off these trees.
StopStates stopStates(const RoadWalks& walks, const std::vector<Stop>& stops)
{
    StopStates states;
    OrderProblem& problem = states.problem;
    problem.stopCount = static_cast<int>(stops.size());
    states.startTree = walksFrom(walks, *walks.depotNode, std::nullopt);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const int32_t node = stops[i].node;
        const auto add = [&](int32_t arc) {
            problem.stopOfState.push_back(static_cast<int>(i));
            states.arcOfState.push_back(arc);
            // A depot state stands where every route starts, with no road behind. That is exactly
            // the start tree, so it takes a copy of it instead of running a new search.
            states.treeOfState.push_back(arc < 0 ? states.startTree : walksFrom(walks, node, arc));
            const WalkTree& tree = states.treeOfState.back();
            problem.startCost.push_back(
                arc < 0 ? 0.0 : states.startTree.length[static_cast<std::size_t>(arc)]);
            problem.finishCost.push_back(finishFrom(walks, tree, node));
        };
        if (node == *walks.depotNode)
            add(-1);
        for (const int32_t arc : walks.arcsInto[static_cast<std::size_t>(node)])
            add(arc);
    }
    const std::size_t count = problem.stopOfState.size();
    problem.legCost.assign(count, std::vector<double>(count, noWay));
    // Legs stay noWay between two states of the same stop, since a route serves each stop once.
    // They also stay noWay into a standing state, which has no arc to arrive on and so can only
    // come first.
    for (std::size_t s = 0; s < count; ++s)
        for (std::size_t t = 0; t < count; ++t)
            if (problem.stopOfState[s] != problem.stopOfState[t] && states.arcOfState[t] >= 0)
                problem.legCost[s][t]
                    = states.treeOfState[s].length[static_cast<std::size_t>(states.arcOfState[t])];
    return states;
}

// The roads of a route that takes its stops in the given states.
std::vector<int32_t> routeRoads(
    const RoadWalks& walks, const StopStates& states, const std::vector<int>& order)
{
    // The roads are gathered leg by leg. Each state's arc is reached by the way in the tree of the
    // state before it, starting from the start tree, and walkRoads includes the arc itself. A
    // standing state adds no road but still hands its tree on to the next leg.
    std::vector<int32_t> roads;
    const WalkTree* tree = &states.startTree;
    int32_t node = *walks.depotNode;
    for (const int s : order) {
        const int32_t arc = states.arcOfState[static_cast<std::size_t>(s)];
        if (arc >= 0) {
            const std::vector<int32_t> way = walkRoads(*tree, arc);
            roads.insert(roads.end(), way.begin(), way.end());
            node = walks.arcHead[static_cast<std::size_t>(arc)];
        }
        tree = &states.treeOfState[static_cast<std::size_t>(s)];
    }
    // The finish picks the arc into the university with the least tree length, keeping the first
    // one on ties. This is the same least that finishFrom measured, and the way to that arc is
    // appended. A route that already stands at the university adds nothing.
    if (node != *walks.universityNode) {
        int32_t last = -1;
        for (const int32_t arc : walks.arcsInto[static_cast<std::size_t>(*walks.universityNode)])
            if (last < 0
                || tree->length[static_cast<std::size_t>(arc)]
                    < tree->length[static_cast<std::size_t>(last)])
                last = arc;
        const std::vector<int32_t> way = walkRoads(*tree, last);
        roads.insert(roads.end(), way.begin(), way.end());
    }
    return roads;
}

// Rounds up: 120 students on buses of 50 seats give (120 + 49) / 50 = 3 buses, 100 students give
// exactly 2, and 0 give 0.
int busesFor(int students, int capacity)
{
    return (students + capacity - 1) / capacity;
}

// columns and orders run in parallel, so column index c also picks pool.orders[c], the states its
// route drives through. stretches[i][j] covers longRoute[i..j] in that order and stays empty where
// bestStatesInOrder finds no drivable choice of states.
struct Pool {
    std::vector<PartitionColumn> columns;
    std::vector<std::vector<int>> orders;  // each column's states
    bool complete = false;
    std::optional<int> allStops;  // a column that serves every stop
    // One long route through every stop, and each stretch of it in its
    // best states ([first][last]; none where it cannot be driven).
    std::vector<int> longRoute;
    std::vector<std::vector<std::optional<OrderedSet>>> stretches;
};

// Sums the set's students by taking its lowest stop on each pass (countr_zero) and then clearing
// that bit. It then appends the column with enough buses for those students, using the set's best
// length as one bus's length.
void addColumn(Pool& pool, const OrderedSet& set, const ProposalRequest& request)
{
    int students = 0;
    for (StopSet rest = set.stops; rest; rest &= rest - 1)
        students += request.stops[static_cast<std::size_t>(std::countr_zero(rest))].students;
    // The first test compares the set with the bits of every stop in the request. The second names
    // the full StopSet directly, for when the stops fill every one of its bits. In both cases the
    // index remembered is the one about to be pushed.
    if (set.stops == (stopBit(static_cast<int>(request.stops.size()) - 1) << 1) - 1
        || (request.stops.size() == largestStopCount && set.stops == ~StopSet {0}))
        pool.allStops = static_cast<int>(pool.columns.size());
    pool.columns.push_back({set.stops, busesFor(students, request.busCapacity), set.cost});
    pool.orders.push_back(set.states);
}

// The exact pool comes first. The long route and all its stretches are built even when the pool is
// complete, since cutLongRoute reads them later.
Pool routePool(const StopStates& states, const ProposalRequest& request, std::size_t cellBudget)
{
    Pool pool;
    // Several buses may share a route, so any set of stops fits one.
    const OrderedPool ordered = bestOrders(
        states.problem, [](StopSet) { return true; }, cellBudget);
    pool.complete = ordered.complete;
    for (const OrderedSet& set : ordered.sets)
        addColumn(pool, set, request);
    pool.longRoute = longRouteOrder(states.problem);
    const std::vector<int>& longRoute = pool.longRoute;
    pool.stretches.assign(
        longRoute.size(), std::vector<std::optional<OrderedSet>>(longRoute.size()));
    for (std::size_t first = 0; first < longRoute.size(); ++first)
        for (std::size_t last = first; last < longRoute.size(); ++last)
            pool.stretches[first][last] = bestStatesInOrder(states.problem,
                std::vector<int>(longRoute.begin() + static_cast<std::ptrdiff_t>(first),
                    longRoute.begin() + static_cast<std::ptrdiff_t>(last) + 1));
    // A complete pool already holds every set in its best order, so no stretch could improve on
    // it.
    if (pool.complete)
        return pool;
    const std::vector<int>& order = pool.longRoute;
    // Sets come out level by level, so the last set's size is the largest level kept. Stretches up
    // to that many stops already have an exactly ordered set in the pool, so only longer ones are
    // added. With no exact sets, every stretch that can be driven is added.
    const std::size_t exactSize = static_cast<std::size_t>(
        std::popcount(ordered.sets.empty() ? StopSet {0} : ordered.sets.back().stops));
    for (std::size_t first = 0; first < order.size(); ++first)
        for (std::size_t last = first; last < order.size(); ++last)
            if (last - first + 1 > exactSize && pool.stretches[first][last])
                addColumn(pool, *pool.stretches[first][last], request);
    return pool;
}

// The long route cut into at most six stretches with `buses` buses in all,
// for the least bus-km: a good first choice for the search. The stretches'
// columns are added to the pool; empty when no cut has that many buses.
std::vector<int> cutLongRoute(Pool& pool, const ProposalRequest& request, int buses)
{
    // Runs a dynamic program over three things: how many stretches are used, how many of the long
    // route's first stops they cover, and how many buses they take. A stretch from stop i up to j
    // - 1 costs its buses times its one-bus length.
    const std::size_t n = pool.longRoute.size();
    const std::size_t busCount = static_cast<std::size_t>(buses);
    const std::size_t parts = routeCountInTable;
    std::vector<int> studentsBefore {0};
    for (const int stop : pool.longRoute)
        studentsBefore.push_back(
            studentsBefore.back() + request.stops[static_cast<std::size_t>(stop)].students);
    // least[(p, i, b)]: the first i stops in p stretches with b buses.
    const auto at = [&](std::size_t p, std::size_t i, std::size_t b) {
        // Flattens (p, i, b) into one index. With n = 3 and busCount = 2, the triple (1, 2, 1)
        // lands at (1 × 4 + 2) × 3 + 1 = 19.
        return (p * (n + 1) + i) * (busCount + 1) + b;
    };
    std::vector<double> least((parts + 1) * (n + 1) * (busCount + 1), noWay);
    std::vector<std::size_t> cameFrom(least.size(), 0);
    // Only the empty cut, with no stretches over no stops and no buses, starts out reachable.
    // Every other cell is filled from cells that have one stretch fewer.
    least[at(0, 0, 0)] = 0;
    for (std::size_t p = 0; p < parts; ++p)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t b = 0; b <= busCount; ++b) {
                if (least[at(p, i, b)] == noWay)
                    continue;
                for (std::size_t j = i + 1; j <= n; ++j) {
                    const std::optional<OrderedSet>& stretch = pool.stretches[i][j - 1];
                    if (!stretch)
                        continue;
                    const std::size_t k = static_cast<std::size_t>(
                        busesFor(studentsBefore[j] - studentsBefore[i], request.busCapacity));
                    // The buses must come to exactly `buses` at the end, so any step that goes
                    // past them is dropped.
                    if (b + k > busCount)
                        continue;
                    const double cost = least[at(p, i, b)] + static_cast<double>(k) * stretch->cost;
                    if (cost < least[at(p + 1, j, b + k)]) {
                        least[at(p + 1, j, b + k)] = cost;
                        cameFrom[at(p + 1, j, b + k)] = i;
                    }
                }
            }
    // Among all stretch counts, the one reaching all n stops with exactly busCount buses at the
    // least cost is chosen. The strict less keeps the fewest stretches on ties.
    std::size_t bestParts = 0;
    for (std::size_t p = 1; p <= parts; ++p)
        if (least[at(p, n, busCount)] < least[at(bestParts, n, busCount)])
            bestParts = p;
    if (least[at(bestParts, n, busCount)] == noWay)
        return {};
    std::vector<int> chosen;
    // Walks back through cameFrom, each step recovering the stretch's start i and subtracting its
    // buses. The stretches are therefore added from the last one back to the first.
    for (std::size_t p = bestParts, j = n, b = busCount; p > 0; --p) {
        const std::size_t i = cameFrom[at(p, j, b)];
        b -= static_cast<std::size_t>(
            busesFor(studentsBefore[j] - studentsBefore[i], request.busCapacity));
        chosen.push_back(static_cast<int>(pool.columns.size()));
        addColumn(pool, *pool.stretches[i][j - 1], request);
        j = i;
    }
    return chosen;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The gap is a share of the found bus-km: busLength 200 with lowerBound 180 gives 10. It is zero
// once the proposal is proven optimal or when there is no bus-km to measure.
double Proposal::gapPercent() const
{
    if (optimal || busLength <= 0)
        return 0;
    return std::max(0.0, (busLength - lowerBound) / busLength * percent);
}

ProposalOutcome proposeRoutes(const TownScene& scene, const ProposalRequest& request)
{
    // Makes the scene's roads into walks and uses the default cell budget.
    return proposeRoutes(roadWalks(scene), request, proposalCellBudget);
}

ProposalOutcome proposeRoutes(
    const RoadWalks& walks, const ProposalRequest& request, std::size_t cellBudget)
{
    // The clock starts here, so the one time limit covers building the pool and both GLPK
    // searches.
    const auto start = std::chrono::steady_clock::now();
    const auto refuse = [](ProposalRefusalKind kind) {
        ProposalRefusal refusal;
        refusal.kind = kind;
        return refusal;
    };
    if (!walks.depotNode || !walks.universityNode)
        return refuse(ProposalRefusalKind::noRoadToUniversity);
    if (request.stops.size() > static_cast<std::size_t>(largestStopCount)) {
        ProposalRefusal refusal = refuse(ProposalRefusalKind::tooManyStops);
        refusal.count = static_cast<int>(request.stops.size());
        return refusal;
    }
    const WalkTree fromDepot = walksFrom(walks, *walks.depotNode, std::nullopt);
    // From the depot's own state, the finish cost is the shortest way from depot to university, or
    // zero when they are the same node. Every route is at least this long.
    const double shortest = finishFrom(walks, fromDepot, *walks.depotNode);
    if (shortest == noWay)
        return refuse(ProposalRefusalKind::noRoadToUniversity);

    const StopStates states = stopStates(walks, request.stops);
    // The shortest route through each stop on its own.
    double longestThroughOne = shortest;
    // A stop's cheapest pass is its least start cost plus finish cost over its states. If every
    // state gives noWay, no route can serve the stop. The largest of these passes feeds the bound
    // below.
    for (std::size_t i = 0; i < request.stops.size(); ++i) {
        double through = noWay;
        for (std::size_t s = 0; s < states.problem.stopOfState.size(); ++s)
            if (states.problem.stopOfState[s] == static_cast<int>(i))
                through
                    = std::min(through, states.problem.startCost[s] + states.problem.finishCost[s]);
        if (through == noWay) {
            ProposalRefusal refusal = refuse(ProposalRefusalKind::stopUnserved);
            refusal.node = request.stops[i].node;
            return refusal;
        }
        longestThroughOne = std::max(longestThroughOne, through);
    }
    int students = 0;
    for (const Stop& stop : request.stops) {
        students += stop.students;
        // A stop is on exactly one route and all its students ride that route's buses. So a single
        // stop that needs more seats than the whole fleet holds can never be served.
        if (request.fleet && stop.students > *request.fleet * request.busCapacity) {
            ProposalRefusal refusal = refuse(ProposalRefusalKind::stopOverFleet);
            refusal.node = stop.node;
            refusal.students = stop.students;
            return refusal;
        }
    }
    // No bus carries more than its seats.
    const int fewestBuses = busesFor(students, request.busCapacity);
    if (request.fleet && *request.fleet < fewestBuses) {
        ProposalRefusal refusal = refuse(ProposalRefusalKind::fleetTooSmall);
        refusal.buses = fewestBuses;
        return refusal;
    }

    Pool pool = routePool(states, request, cellBudget);
    const int stopCount = static_cast<int>(request.stops.size());
    // Each solve gets what remains of the time limit, but never less than a millisecond, so a late
    // start still lets GLPK run.
    const auto timeLeft
        = [&] { return std::max(0.001, request.timeLimitSeconds - secondsSince(start)); };
    // The buses first: one route through every stop with fewestBuses proves it.
    int buses = fewestBuses;
    std::vector<int> startColumns;
    // The column over every stop gets busesFor(all students) buses. That is fewestBuses, the least
    // any choice can have, so no search is needed.
    if (pool.allStops) {
        startColumns = {*pool.allStops};
    } else {
        PartitionRequest fewest;
        fewest.stopCount = stopCount;
        fewest.columns = pool.columns;
        fewest.goal = PartitionGoal::fewestBuses;
        fewest.mostColumns = routeCountInTable;
        fewest.timeLimitSeconds = timeLeft();
        const PartitionResult least = solvePartition(fewest);
        if (least.status == PartitionStatus::infeasible
            || least.status == PartitionStatus::noneFound) {
            ProposalRefusal refusal = refuse(ProposalRefusalKind::fleetTooSmall);
            // The bus count reported is GLPK's bound rounded up. Taking 1e-9 off first means
            // 3.0000000001 gives 3, not 4.
            refusal.buses = static_cast<int>(std::ceil(least.bound - 1e-9));
            return refusal;
        }
        // The value is a sum of whole bus counts held as a double, so rounding recovers it
        // exactly.
        buses = static_cast<int>(std::lround(least.value));
        startColumns = least.chosen;
        if (request.fleet && *request.fleet < buses) {
            ProposalRefusal refusal = refuse(ProposalRefusalKind::fleetTooSmall);
            refusal.buses = buses;
            return refusal;
        }
    }
    // Then the bus-km with that many buses, from the long route's best cut
    // when it is as good.
    if (const std::vector<int> cut = cutLongRoute(pool, request, buses); !cut.empty()) {
        const auto busLength = [&pool](const std::vector<int>& columns) {
            double total = 0;
            for (const int c : columns)
                total += pool.columns[static_cast<std::size_t>(c)].buses
                    * pool.columns[static_cast<std::size_t>(c)].length;
            return total;
        };
        // The cut wins ties, and it is also taken when there is no other start.
        if (startColumns.empty() || busLength(cut) <= busLength(startColumns))
            startColumns = cut;
    }
    PartitionRequest leastKm;
    leastKm.stopCount = stopCount;
    leastKm.columns = pool.columns;
    leastKm.goal = PartitionGoal::leastBusLength;
    leastKm.mostColumns = routeCountInTable;
    leastKm.busesExactly = buses;
    leastKm.timeLimitSeconds = timeLeft();
    leastKm.startColumns = startColumns;
    PartitionResult best = solvePartition(leastKm);
    // When GLPK returns nothing usable, the start choice is taken as the answer and its bound is
    // set to zero. The simple bound below then gives the lower bound.
    if (best.status == PartitionStatus::noneFound || best.status == PartitionStatus::infeasible) {
        best.status = PartitionStatus::feasible;
        best.chosen = startColumns;
        best.bound = 0;
    }
    Proposal proposal;
    proposal.buses = buses;
    // Every bus drives at least the shortest way, and the route of the
    // stop farthest out at least the way through it.
    const double simpleBound = (buses - 1) * shortest + longestThroughOne;
    std::vector<int> chosen = best.chosen;
    // Routes come out ordered by their lowest stop. The chosen columns split the stops between
    // them, so no two columns share a lowest stop.
    std::sort(chosen.begin(), chosen.end(), [&pool](int a, int b) {
        return std::countr_zero(pool.columns[static_cast<std::size_t>(a)].stops)
            < std::countr_zero(pool.columns[static_cast<std::size_t>(b)].stops);
    });
    for (const int c : chosen) {
        const PartitionColumn& column = pool.columns[static_cast<std::size_t>(c)];
        const std::vector<int>& order = pool.orders[static_cast<std::size_t>(c)];
        ProposedRoute route;
        route.roads = routeRoads(walks, states, order);
        route.buses = column.buses;
        route.length = column.length;
        for (const int s : order) {
            const Stop& stop = request.stops[static_cast<std::size_t>(
                states.problem.stopOfState[static_cast<std::size_t>(s)])];
            route.stops.push_back(stop.node);
            route.students += stop.students;
        }
        proposal.busLength += column.buses * column.length;
        proposal.routes.push_back(std::move(route));
    }
    // GLPK's proof covers only the pool, so it holds for all routes only when the pool is
    // complete. Otherwise its bound is set aside and the simple bound is used.
    proposal.optimal = pool.complete && best.status == PartitionStatus::optimal;
    proposal.lowerBound = proposal.optimal
        ? proposal.busLength
        : std::max(simpleBound, pool.complete ? best.bound : 0.0);
    // Capping the bound at the found bus-km keeps any lower bound from exceeding the proposal it
    // bounds.
    proposal.lowerBound = std::min(proposal.lowerBound, proposal.busLength);
    return proposal;
}

std::string refusalLine(const ProposalRefusal& refusal, const ProposalRequest& request)
{
    // Each kind reads the fields its refusal set: count, node, node and students, or buses. A
    // fleet that was not given prints as 0.
    switch (refusal.kind) {
    case ProposalRefusalKind::noRoadToUniversity:
        return "no way leads from the depot to the university";
    case ProposalRefusalKind::tooManyStops:
        return std::to_string(refusal.count) + " stops: routes are proposed for at most "
            + std::to_string(largestStopCount);
    case ProposalRefusalKind::stopUnserved:
        return "stop " + std::to_string(refusal.node)
            + " cannot be served: no way from the depot through it goes on to the university "
              "without turning back on a road";
    case ProposalRefusalKind::stopOverFleet:
        return "stop " + std::to_string(refusal.node) + " has " + std::to_string(refusal.students)
            + " students, more than the fleet of " + std::to_string(request.fleet.value_or(0))
            + " buses of " + std::to_string(request.busCapacity) + " seats holds";
    case ProposalRefusalKind::fleetTooSmall:
        return "the stops need " + std::to_string(refusal.buses) + " buses of "
            + std::to_string(request.busCapacity) + " seats; the fleet has "
            + std::to_string(request.fleet.value_or(0));
    }
    // Reached only for a value outside the five listed kinds.
    return {};
}
