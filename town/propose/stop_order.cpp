// Held-Karp over sets of stops and the states of their last stop.

#include "stop_order.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace {

constexpr double unreachable = std::numeric_limits<double>::infinity();

// Each stop's states, listed in increasing order of state index.
std::vector<std::vector<int>> statesByStop(const OrderProblem& problem)
{
    std::vector<std::vector<int>> states(static_cast<std::size_t>(problem.stopCount));
    for (std::size_t s = 0; s < problem.stopOfState.size(); ++s)
        states[static_cast<std::size_t>(problem.stopOfState[s])].push_back(static_cast<int>(s));
    return states;
}

// The cheapest way between two stops over their states, for ordering.
std::vector<std::vector<double>> stopDistances(const OrderProblem& problem)
{
    const std::size_t n = static_cast<std::size_t>(problem.stopCount);
    std::vector<std::vector<double>> distance(n, std::vector<double>(n, unreachable));
    // Two states of one stop have no leg, so a stop's distance to itself stays unreachable. Only
    // longRouteOrder's nearest-neighbour start reads these distances.
    for (std::size_t a = 0; a < problem.stopOfState.size(); ++a)
        for (std::size_t b = 0; b < problem.stopOfState.size(); ++b) {
            double& d = distance[static_cast<std::size_t>(problem.stopOfState[a])]
                                [static_cast<std::size_t>(problem.stopOfState[b])];
            d = std::min(d, problem.legCost[a][b]);
        }
    return distance;
}

}  // namespace

// best holds, for each stored set and each state, the least length from the depot through every
// stop of the set, ending in that state. A state whose stop lies outside the set stays
// unreachable. A one-stop set starts from startCost. A larger set takes, for each possible last
// stop, the best of its smaller set plus the leg into the last state.
OrderedPool bestOrders(
    const OrderProblem& problem, const std::function<bool(StopSet)>& fits, std::size_t cellBudget)
{
    const std::vector<std::vector<int>> states = statesByStop(problem);
    const std::size_t stateCount = problem.stopOfState.size();
    // Sets, level by level; each set is its smaller set plus a higher stop.
    std::vector<StopSet> sets;
    std::unordered_map<StopSet, std::size_t> slotOf;
    std::vector<double> best;  // [slot * stateCount + state]
    OrderedPool pool;
    pool.complete = true;
    std::vector<StopSet> level;
    // Levels grow one stop at a time: single stops first, then each set with a higher stop added.
    // This way every set is built exactly once.
    for (int stop = 0; stop < problem.stopCount; ++stop)
        if (fits(stopBit(stop)))
            level.push_back(stopBit(stop));
    while (!level.empty()) {
        // A whole level is dropped once its cells would pass the budget, and the pool is marked
        // incomplete. The stored sets are then every fitting set up to some size. Cells are sets
        // times states, so 100,000 sets with 40 states take 4,000,000 cells.
        if ((sets.size() + level.size()) * stateCount > cellBudget) {
            pool.complete = false;
            break;
        }
        for (const StopSet set : level) {
            const std::size_t slot = sets.size();
            sets.push_back(set);
            slotOf.emplace(set, slot);
            best.resize(best.size() + stateCount, unreachable);
            double* row = &best[slot * stateCount];
            if (std::popcount(set) == 1) {
                for (const int t : states[static_cast<std::size_t>(std::countr_zero(set))])
                    row[t] = problem.startCost[static_cast<std::size_t>(t)];
                continue;
            }
            for (StopSet rest = set; rest; rest &= rest - 1) {
                const int last = std::countr_zero(rest);
                // The set without `last` was stored one level earlier, and slotOf.at requires it
                // to be there. This holds when fits accepts every smaller set of an accepted one,
                // as the pool's always-true test does.
                const double* before = &best[slotOf.at(set ^ stopBit(last)) * stateCount];
                for (const int t : states[static_cast<std::size_t>(last)])
                    for (StopSet other = set ^ stopBit(last); other; other &= other - 1)
                        for (const int s :
                            states[static_cast<std::size_t>(std::countr_zero(other))])
                            row[t] = std::min(row[t],
                                before[s]
                                    + problem.legCost[static_cast<std::size_t>(s)]
                                                     [static_cast<std::size_t>(t)]);
            }
        }
        std::vector<StopSet> next;
        for (const StopSet set : level) {
            // The set's highest stop: {1, 3} gives 3, so only stops 4 and up are added to it. The
            // set {1, 2, 3} therefore comes from {1, 2} alone.
            const int highest = largestStopCount - 1 - std::countl_zero(set);
            for (int stop = highest + 1; stop < problem.stopCount; ++stop)
                if (fits(set | stopBit(stop)))
                    next.push_back(set | stopBit(stop));
        }
        level = std::move(next);
    }
    // Each set's best finish, then its states back to front.
    for (std::size_t slot = 0; slot < sets.size(); ++slot) {
        // Picks the final state with the least cost including the finish. A set that no state can
        // finish is left out of the pool, so pool.sets may lack some stored sets.
        OrderedSet ordered {sets[slot], unreachable, {}};
        int last = -1;
        for (StopSet rest = sets[slot]; rest; rest &= rest - 1)
            for (const int t : states[static_cast<std::size_t>(std::countr_zero(rest))]) {
                const double cost = best[slot * stateCount + static_cast<std::size_t>(t)]
                    + problem.finishCost[static_cast<std::size_t>(t)];
                if (cost < ordered.cost) {
                    ordered.cost = cost;
                    last = t;
                }
            }
        if (last < 0)
            continue;
        StopSet set = sets[slot];
        for (int t = last;;) {
            ordered.states.push_back(t);
            const StopSet rest = set ^ stopBit(problem.stopOfState[static_cast<std::size_t>(t)]);
            if (!rest)
                break;
            // The previous state is the one whose stored best plus its leg equals this cell
            // exactly. The cell was formed by that same sum, so an exact comparison finds it.
            const double here = best[slotOf.at(set) * stateCount + static_cast<std::size_t>(t)];
            const double* before = &best[slotOf.at(rest) * stateCount];
            int previous = -1;
            for (StopSet other = rest; other && previous < 0; other &= other - 1)
                for (const int s : states[static_cast<std::size_t>(std::countr_zero(other))])
                    if (before[s]
                            + problem
                                  .legCost[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)]
                        == here) {
                        previous = s;
                        break;
                    }
            set = rest;
            t = previous;
        }
        // The walk back collects states last first, so they are reversed into driving order.
        std::reverse(ordered.states.begin(), ordered.states.end());
        pool.sets.push_back(std::move(ordered));
    }
    return pool;
}

// Uses the same recurrence as bestOrders with the stop order fixed, choosing only one state per
// stop. Its cost grows with the product of the state counts of neighbouring stops, not with the
// number of sets.
std::optional<OrderedSet> bestStatesInOrder(
    const OrderProblem& problem, const std::vector<int>& stops)
{
    // An empty order, or one that cannot be driven to the university, gives no set.
    if (stops.empty())
        return std::nullopt;
    const std::vector<std::vector<int>> states = statesByStop(problem);
    // best[i][k]: the cheapest way up to the k-th state of stop i.
    std::vector<std::vector<double>> best(stops.size());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const std::vector<int>& here = states[static_cast<std::size_t>(stops[i])];
        best[i].assign(here.size(), unreachable);
        for (std::size_t k = 0; k < here.size(); ++k) {
            const std::size_t t = static_cast<std::size_t>(here[k]);
            if (i == 0) {
                best[i][k] = problem.startCost[t];
                continue;
            }
            const std::vector<int>& before = states[static_cast<std::size_t>(stops[i - 1])];
            for (std::size_t j = 0; j < before.size(); ++j)
                best[i][k] = std::min(best[i][k],
                    best[i - 1][j] + problem.legCost[static_cast<std::size_t>(before[j])][t]);
        }
    }
    OrderedSet ordered;
    for (const int stop : stops)
        ordered.stops |= stopBit(stop);
    ordered.cost = unreachable;
    std::size_t choice = 0;
    const std::vector<int>& lastStates = states[static_cast<std::size_t>(stops.back())];
    for (std::size_t k = 0; k < lastStates.size(); ++k) {
        const double cost
            = best.back()[k] + problem.finishCost[static_cast<std::size_t>(lastStates[k])];
        if (cost < ordered.cost) {
            ordered.cost = cost;
            choice = k;
        }
    }
    if (ordered.cost == unreachable)
        return std::nullopt;
    ordered.states.resize(stops.size());
    // Backtracks from the chosen last state. At each step it looks for the earlier state whose sum
    // reproduces the cell exactly, as bestOrders does.
    for (std::size_t i = stops.size(); i-- > 0;) {
        const std::vector<int>& here = states[static_cast<std::size_t>(stops[i])];
        ordered.states[i] = here[choice];
        if (i == 0)
            break;
        const std::vector<int>& before = states[static_cast<std::size_t>(stops[i - 1])];
        for (std::size_t j = 0; j < before.size(); ++j)
            if (best[i - 1][j]
                    + problem.legCost[static_cast<std::size_t>(before[j])]
                                     [static_cast<std::size_t>(here[choice])]
                == best[i][choice]) {
                choice = j;
                break;
            }
    }
    return ordered;
}

std::vector<int> longRouteOrder(const OrderProblem& problem)
{
    const std::vector<std::vector<double>> distance = stopDistances(problem);
    const std::size_t n = static_cast<std::size_t>(problem.stopCount);
    // A stop's start distance is its cheapest state's start cost.
    std::vector<double> fromStart(n, unreachable);
    for (std::size_t s = 0; s < problem.stopOfState.size(); ++s) {
        double& d = fromStart[static_cast<std::size_t>(problem.stopOfState[s])];
        d = std::min(d, problem.startCost[s]);
    }
    std::vector<int> order;
    std::vector<bool> taken(n, false);
    // Nearest neighbour from the depot: each step takes the untaken stop closest to the last one,
    // the first such on ties. When none is reachable, the first untaken stop is taken, so the
    // order always holds every stop.
    for (std::size_t step = 0; step < n; ++step) {
        int nearest = -1;
        for (std::size_t stop = 0; stop < n; ++stop) {
            if (taken[stop])
                continue;
            const double d = order.empty() ? fromStart[stop]
                                           : distance[static_cast<std::size_t>(order.back())][stop];
            const double bestSoFar = nearest < 0 ? unreachable
                : order.empty()                  ? fromStart[static_cast<std::size_t>(nearest)]
                                                 : distance[static_cast<std::size_t>(order.back())]
                                          [static_cast<std::size_t>(nearest)];
            if (nearest < 0 || d < bestSoFar)
                nearest = static_cast<int>(stop);
        }
        taken[static_cast<std::size_t>(nearest)] = true;
        order.push_back(nearest);
    }
    // Reverse stretches and move single stops while the whole route gets shorter.
    const auto cost = [&problem](const std::vector<int>& stops) {
        const std::optional<OrderedSet> ordered = bestStatesInOrder(problem, stops);
        return ordered ? ordered->cost : unreachable;
    };
    // Each candidate is priced by bestStatesInOrder, so a change counts only by the length it
    // gives the whole route, states included.
    double current = cost(order);
    for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t i = 0; i + 1 < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                std::vector<int> reversed = order;
                std::reverse(reversed.begin() + static_cast<std::ptrdiff_t>(i),
                    reversed.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                // The stop at i moves to position j: from a, b, c, d with i = 0 and j = 2, the
                // order becomes b, c, a, d.
                std::vector<int> moved = order;
                const int stop = moved[i];
                moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(i));
                moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(j), stop);
                for (std::vector<int>* candidate : {&reversed, &moved}) {
                    const double c = cost(*candidate);
                    // A candidate must shorten the route by more than a relative 1e-9, so rounding
                    // noise alone cannot keep the loop going.
                    if (c < current - 1e-9 * std::max(1.0, current)) {
                        current = c;
                        order = *candidate;
                        improved = true;
                    }
                }
            }
    }
    return order;
}
