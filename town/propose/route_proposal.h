#pragma once
// Routes proposed from where students board: at most six routes from the
// depot to the university that together serve every stop, each stop on
// exactly one, each route with enough buses for its students; the fewest
// buses in all, then the fewest bus-km (Σ buses × route length). The bus
// count is proven; the bus-km is proven optimal or the best found within
// the time limit, with a proven lower bound.

#include "road_walks.h"
#include "stops_file.h"
#include "town_scene.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// The calculator form's default bus capacity.
inline constexpr int defaultBusCapacity = 50;
inline constexpr double defaultProposalSeconds = 10;

struct ProposalRequest {
    std::vector<Stop> stops;
    int busCapacity = defaultBusCapacity;
    std::optional<int> fleet;  // buses at most
    double timeLimitSeconds = defaultProposalSeconds;
};

struct ProposedRoute {
    std::vector<int32_t> roads;  // as a line of mars.dat lists them
    std::vector<int32_t> stops;  // the nodes it serves, in driving order
    int buses = 0;
    int students = 0;
    double length = 0;  // the drawing's units
};

struct Proposal {
    std::vector<ProposedRoute> routes;  // at most routeCountInTable
    int buses = 0;                      // proven the fewest
    double busLength = 0;               // Σ buses × length
    double lowerBound = 0;              // no proposal with these buses has less
    bool optimal = false;               // busLength is proven the least
    double gapPercent() const;
};

enum class ProposalRefusalKind {
    noRoadToUniversity,  // no way from the depot to the university
    tooManyStops,        // count: more than the solver takes
    stopUnserved,        // node: no route can pass it
    stopOverFleet,       // node, students: more than the whole fleet holds
    fleetTooSmall,       // buses: what the stops need at the least
};

struct ProposalRefusal {
    ProposalRefusalKind kind = ProposalRefusalKind::noRoadToUniversity;
    int32_t node = 0;
    int students = 0;
    int buses = 0;
    int count = 0;
};

using ProposalOutcome = std::variant<Proposal, ProposalRefusal>;

ProposalOutcome proposeRoutes(const TownScene& scene, const ProposalRequest& request);

// The same on roads already made into walks, with a table cell budget for
// the exact pool (smaller in tests that look at the heuristic part).
ProposalOutcome proposeRoutes(
    const RoadWalks& walks, const ProposalRequest& request, std::size_t cellBudget);

// One English line for a refusal, with the bus capacity and fleet asked for.
std::string refusalLine(const ProposalRefusal& refusal, const ProposalRequest& request);
