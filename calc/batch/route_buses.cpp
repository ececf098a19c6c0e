// The mileage of `--route-buses`: the planner's loading, state and mileage,
// without a window.

#include "route_buses.h"

#include "digits.h"
#include "fields.h"
#include "outcome_json.h"
#include "planning_town.h"
#include "route_state.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// The faults of one file.
std::vector<TownFault> FaultsOfFile(const std::vector<TownFault>& faults, FaultFile file)
{
    std::vector<TownFault> found;
    std::copy_if(faults.begin(), faults.end(), std::back_inserter(found),
        [file](const TownFault& fault) { return fault.file == file; });
    return found;
}

// The checker's faults that concern route `route`.
std::vector<TownFault> FaultsOfRoute(const std::vector<TownFault>& faults, int route)
{
    std::vector<TownFault> found;
    std::copy_if(
        faults.begin(), faults.end(), std::back_inserter(found), [route](const TownFault& fault) {
            return fault.file == FaultFile::routes && fault.route == route;
        });
    return found;
}

// Our own fault for a route the checker says nothing of.
TownFault RouteStateFault(int route, const RouteState& state)
{
    TownFault fault {.file = FaultFile::routes, .route = route};
    switch (state.fault) {
    case RouteFault::none:  // never asked: the route has a fault
    case RouteFault::empty:
        fault.kind = FaultKind::busRouteEmpty;
        break;
    case RouteFault::unknownRoad:
        fault.kind = FaultKind::busRouteUnknownRoad;
        fault.road = state.roadA;
        break;
    case RouteFault::gap:
        fault.kind = FaultKind::busRouteGap;
        fault.road = state.roadA;
        fault.numbers = faultNumbers(state.roadB);
        break;
    case RouteFault::notFromDepot:
        fault.kind = FaultKind::busRouteNotFromDepot;
        break;
    case RouteFault::notToUniversity:
        fault.kind = FaultKind::busRouteNotToUniversity;
        break;
    }
    return fault;
}

}  // namespace

std::optional<RouteBuses> ParseRouteBuses(std::string_view text)
{
    RouteBuses buses {};
    int64_t total = 0;
    std::size_t start = 0;
    for (std::size_t r = 0; r < buses.size(); ++r) {
        const std::size_t comma = text.find(',', start);
        const bool last = r + 1 == buses.size();
        if (last != (comma == std::string_view::npos))
            return std::nullopt;
        const std::string_view count
            = text.substr(start, last ? std::string_view::npos : comma - start);
        if (count.empty() || count.size() > 10
            || !std::all_of(count.begin(), count.end(), [](char c) { return IsDecimalDigit(c); }))
            return std::nullopt;
        const int64_t value = std::stoll(std::string(count));
        total += value;
        if (total > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        buses[r] = static_cast<int32_t>(value);
        start = comma + 1;
    }
    return buses;
}

RoutePlan PlanRouteBuses(const RouteBuses& buses, const std::string& folder)
{
    const PlanningTown town = loadPlanningTown(folder);
    RoutePlan plan;
    if (!town.drawingRead) {
        plan.Faults = FaultsOfFile(town.faults, FaultFile::drawing);
        return plan;
    }
    if (!town.routesFound) {
        plan.Faults.push_back({.file = FaultFile::routes, .kind = FaultKind::fileNotFound});
        return plan;
    }
    if (!town.routesRead) {
        plan.Faults = FaultsOfFile(town.faults, FaultFile::routes);
        return plan;
    }
    if (!town.scale) {
        plan.Faults.push_back({.kind = FaultKind::busRoutesWithoutScale});
        return plan;
    }
    for (int r = 0; r < routeCountInTable; ++r) {
        const int32_t count = buses[static_cast<std::size_t>(r)];
        if (count == 0)
            continue;
        const std::vector<int32_t>& roads = town.routes.routeSegments[static_cast<std::size_t>(r)];
        const RouteState state = routeState(town.scene, roads);
        if (state.fault != RouteFault::none) {
            std::vector<TownFault> faults = FaultsOfRoute(town.faults, r);
            if (faults.empty())
                faults.push_back(RouteStateFault(r, state));
            plan.Faults.insert(plan.Faults.end(), faults.begin(), faults.end());
            continue;
        }
        plan.Routes.push_back({r, roads, state.lengthKm.value_or(0), count});
    }
    if (!plan.Faults.empty())
        return plan;
    const RouteMileage mileage = routeMileage(town.scene, town.routes, buses);
    plan.MileageText = mileage.fieldText;
    plan.BusCount = mileage.busCount;
    return plan;
}

std::string WithRoutesJson(std::string json, const RoutePlan& plan)
{
    if (json.empty() || json.back() != '}')
        return json;
    json.pop_back();
    json += ",\"RouteMileageAll\":" + JsonString(plan.MileageText) + ",\"Routes\":[";
    for (std::size_t i = 0; i < plan.Routes.size(); ++i) {
        const RouteUsed& route = plan.Routes[i];
        json += i == 0 ? "{" : ",{";
        json += "\"Route\":" + std::to_string(route.Route) + ",\"Roads\":[";
        for (std::size_t k = 0; k < route.Roads.size(); ++k)
            json += (k == 0 ? "" : ",") + std::to_string(route.Roads[k]);
        json += "],\"LengthKm\":" + ShortestNumberText(route.LengthKm)
            + ",\"Buses\":" + std::to_string(route.Buses) + "}";
    }
    return json + "]}";
}
