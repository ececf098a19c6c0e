// The route plan: its edits keep each route's state with its roads, and its
// readiness is the one rule of carrying the routes' mileage into the form.

#include "planned_routes.h"

#include <algorithm>
#include <numeric>

namespace {

// A route number is its slot in every per-route array, so it must lie in 0..routeCountInTable-1.
std::size_t slotOf(int route)
{
    return static_cast<std::size_t>(route);
}

// The town of a plan made before any town is read: no roads at all.
const TownScene& noTown()
{
    // A function-local static, so the scene_ pointer of a default plan stays valid for the whole
    // process.
    static const TownScene empty;
    return empty;
}

}  // namespace

PlannedRoutes::PlannedRoutes()
    : PlannedRoutes(noTown(), RouteTable())
{
}

PlannedRoutes::PlannedRoutes(
    const TownScene& scene, const RouteTable& routes, const RouteBuses& buses)
    : scene_(&scene)
    , scale_(measureScale(*scene_))
    , buses_(buses)
{
    // Each route goes through setRoads, so its state and count are set together with its roads.
    for (int route = 0; route < routeCountInTable; ++route)
        setRoads(route, routes.routeSegments[slotOf(route)]);
}

const std::vector<int32_t>& PlannedRoutes::roads(int route) const
{
    return routes_.routeSegments[slotOf(route)];
}

int32_t PlannedRoutes::busesOn(int route) const
{
    return buses_[slotOf(route)];
}

const RouteState& PlannedRoutes::state(int route) const
{
    return states_[slotOf(route)];
}

bool PlannedRoutes::anyRoads() const
{
    return std::any_of(routes_.routeSegments.begin(), routes_.routeSegments.end(),
        [](const std::vector<int32_t>& roads) { return !roads.empty(); });
}

int64_t PlannedRoutes::busCount() const
{
    return std::accumulate(buses_.begin(), buses_.end(), int64_t {0});
}

int64_t PlannedRoutes::unassignedBuses(int64_t formBusCount) const
{
    return std::max<int64_t>(formBusCount - busCount(), 0);
}

void PlannedRoutes::setRoads(int route, std::vector<int32_t> roads)
{
    // The state must be computed before the move below empties `roads`; routeCounts then mirrors
    // the size.
    states_[slotOf(route)] = routeState(*scene_, roads, route);
    routes_.routeCounts[slotOf(route)] = static_cast<int32_t>(roads.size());
    routes_.routeSegments[slotOf(route)] = std::move(roads);
}

void PlannedRoutes::setRoadsWithBuses(int route, std::vector<int32_t> roads, int32_t firstRoadBuses)
{
    int32_t& buses = buses_[slotOf(route)];
    // This tests the route's old roads, before setRoads replaces them. For example, an empty route
    // with 0 buses that is given roads gets firstRoadBuses, and a route with 3 buses whose roads
    // are cleared drops to 0.
    if (this->roads(route).empty() && buses == 0)
        buses = firstRoadBuses;
    else if (roads.empty())
        buses = 0;
    setRoads(route, std::move(roads));
}

void PlannedRoutes::setBuses(int route, int32_t buses)
{
    buses_[slotOf(route)] = buses;
}

void PlannedRoutes::setAllBuses(const RouteBuses& buses)
{
    buses_ = buses;
}

void PlannedRoutes::spreadBuses(int64_t busCount)
{
    // The leading :: calls the free spreadBuses rather than this member.
    buses_ = ::spreadBuses(busCount, routes_);
}

RouteMileage PlannedRoutes::mileage() const
{
    // This works on a copy, so routes that are not fine drive with zero buses here without
    // changing the plan's own buses.
    RouteBuses driven = buses_;
    for (int route = 0; route < routeCountInTable; ++route)
        if (!state(route).fine())
            driven[slotOf(route)] = 0;
    return routeMileage(*scene_, routes_, driven);
}

PlanReadiness PlannedRoutes::readiness() const
{
    PlanReadiness readiness;
    // The checks run in PlanRefusal's order and the first one that fails returns. A plan with no
    // scale and no buses gives withoutScale.
    if (!scale_) {
        readiness.refusal = PlanRefusal::withoutScale;
        return readiness;
    }
    // Only routes carrying buses count, so a broken route with 0 buses blocks nothing.
    for (int route = 0; route < routeCountInTable; ++route)
        if (busesOn(route) > 0 && !state(route).fine())
            readiness.brokenRoutes.push_back(route);
    if (!readiness.brokenRoutes.empty()) {
        readiness.refusal = PlanRefusal::brokenRoutes;
        return readiness;
    }
    if (busCount() == 0) {
        readiness.refusal = PlanRefusal::noBuses;
        return readiness;
    }
    // The mileage is filled in only when every check has passed.
    readiness.mileage = mileage();
    return readiness;
}
