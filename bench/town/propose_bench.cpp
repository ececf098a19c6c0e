// Solve time and gap per number of stops: proposals on the shipped town
// (stops on road ends a route can serve, 5 to 25 students each, 50 seats)
// and CVRP instances of as many customers, both drawn from a fixed seed.
// Each size runs once with a 10 s limit; the counters give the buses, the
// gap in percent and whether the answer is proven.

#include "cvrp_instance.h"
#include "planning_town.h"
#include "road_walks.h"
#include "route_proposal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

constexpr double benchSeconds = 10;
constexpr int leastStudents = 5;
constexpr int mostStudents = 25;
constexpr int benchSeed = 33;

void BM_ProposeOnShippedTown(benchmark::State& state)
{
    const PlanningTown town = loadPlanningTown(BUSES_DATA_DIR);
    const RoadWalks walks = roadWalks(town.scene);
    // Road ends that lead on somewhere: more than one road meets there.
    std::vector<int32_t> candidates;
    for (int32_t node = 0; node < walks.nodeCount; ++node)
        if (walks.arcsInto[static_cast<std::size_t>(node)].size() > 1)
            candidates.push_back(node);
    std::mt19937 random(benchSeed + static_cast<int>(state.range(0)));
    std::shuffle(candidates.begin(), candidates.end(), random);
    std::uniform_int_distribution<int> students(leastStudents, mostStudents);
    ProposalRequest request;
    request.timeLimitSeconds = benchSeconds;
    for (int32_t node : candidates) {
        if (static_cast<int>(request.stops.size()) == state.range(0))
            break;
        request.stops.push_back({node, students(random)});
        // Keep only stops a route can serve.
        ProposalRequest alone;
        alone.stops = {request.stops.back()};
        if (std::holds_alternative<ProposalRefusal>(proposeRoutes(walks, alone, 1 << 10)))
            request.stops.pop_back();
    }
    Proposal proposal;
    for (auto _ : state) {
        const ProposalOutcome outcome = proposeRoutes(town.scene, request);
        if (const Proposal* found = std::get_if<Proposal>(&outcome))
            proposal = *found;
        else
            state.SkipWithError("refused");
    }
    state.counters["stops"] = static_cast<double>(request.stops.size());
    state.counters["buses"] = proposal.buses;
    state.counters["routes"] = static_cast<double>(proposal.routes.size());
    state.counters["gap_percent"] = proposal.gapPercent();
    state.counters["optimal"] = proposal.optimal;
}
BENCHMARK(BM_ProposeOnShippedTown)
    ->DenseRange(10, 20, 5)
    ->Arg(30)
    ->Arg(40)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Customers uniform on a 100 × 100 square, demands 1 to 10, capacity 30.
std::string generatedInstance(int customers)
{
    std::mt19937 random(benchSeed + customers);
    std::uniform_int_distribution<int> place(0, 100);
    std::uniform_int_distribution<int> demand(1, 10);
    std::ostringstream text;
    text << "NAME : generated\nTYPE : CVRP\nDIMENSION : " << customers + 1
         << "\nEDGE_WEIGHT_TYPE : EUC_2D\nCAPACITY : 30\nNODE_COORD_SECTION\n";
    for (int n = 1; n <= customers + 1; ++n)
        text << n << ' ' << place(random) << ' ' << place(random) << '\n';
    text << "DEMAND_SECTION\n1 0\n";
    for (int n = 2; n <= customers + 1; ++n)
        text << n << ' ' << demand(random) << '\n';
    text << "DEPOT_SECTION\n1\n-1\nEOF\n";
    return text.str();
}

void BM_CvrpGenerated(benchmark::State& state)
{
    const CvrpInstance instance = std::get<CvrpInstance>(
        readCvrpInstance(generatedInstance(static_cast<int>(state.range(0)))));
    CvrpSolution solution;
    for (auto _ : state)
        solution = solveCvrp(instance, benchSeconds);
    state.counters["cost"] = static_cast<double>(solution.cost);
    state.counters["tours"] = static_cast<double>(solution.tours.size());
    state.counters["gap_percent"] = solution.gapPercent();
    state.counters["optimal"] = solution.optimal;
}
BENCHMARK(BM_CvrpGenerated)
    ->DenseRange(10, 20, 5)
    ->Arg(30)
    ->Arg(40)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
