#pragma once
// The best order of each set of stops on one route: a route starts, takes
// its stops one after the other and finishes. A stop may be reached in
// one of several states (in the town: the road a bus arrives on, which
// decides where it may go on), so the order is found over states: the
// route drives start → state of its first stop → … → finish, each leg at
// its own cost. The same search serves closed tours (one state a stop,
// finishing back at the start).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Sets of stops are bit masks: at most this many stops.
inline constexpr int largestStopCount = 64;
using StopSet = uint64_t;

inline StopSet stopBit(int stop)
{
    return StopSet {1} << stop;
}

struct OrderProblem {
    int stopCount = 0;
    std::vector<int> stopOfState;
    std::vector<double> startCost;             // start → state
    std::vector<double> finishCost;            // state → finish
    std::vector<std::vector<double>> legCost;  // [from][to], states of two stops
};

// One set of stops in its best order: the states in driving order.
struct OrderedSet {
    StopSet stops = 0;
    double cost = 0;
    std::vector<int> states;
};

struct OrderedPool {
    std::vector<OrderedSet> sets;  // only sets that can be driven at all
    bool complete = false;         // every set that fits is in it
};

// Every set of stops that `fits` (no set is allowed whose subsets are not)
// in its exact best order, smallest sets first; when they would take more
// than `cellBudget` table cells (sets × states), only the sizes that fit
// whole, and the pool is not complete.
OrderedPool bestOrders(
    const OrderProblem& problem, const std::function<bool(StopSet)>& fits, std::size_t cellBudget);

// The stops in the given order, each in its best state; none when the
// order cannot be driven.
std::optional<OrderedSet> bestStatesInOrder(
    const OrderProblem& problem, const std::vector<int>& stops);

// A good order of all stops (nearest stop first, then improved by moving
// one stop or reversing a stretch while that shortens the route), for
// routes cut from one long one.
std::vector<int> longRouteOrder(const OrderProblem& problem);
