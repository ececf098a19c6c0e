// The mileage of `--route-buses`: the planner's loading, state and mileage,
// without a window.

#include "route_buses.h"

#include "digits.h"
#include "fields.h"
#include "outcome_json.h"
#include "planning_town.h"
#include "route_state.h"

#include <algorithm>
#include <limits>

namespace {

// The checker's lines about one file: "NAME:LINE: …", or the line for a file
// that cannot be opened.
std::vector<std::string> LinesOfFile(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.starts_with(name + ":") || line == "file not found " + name)
            found.push_back(line);
    return found;
}

// The checker's lines that name route `route` ("route 2:", "route 2 names …").
std::vector<std::string> LinesOfRoute(const std::vector<std::string>& lines, int route)
{
    const std::string word = "route " + std::to_string(route);
    std::vector<std::string> found;
    for (const std::string& line : LinesOfFile(lines, routeFileName)) {
        const std::size_t at = line.find(word);
        const std::size_t after = at + word.size();
        if (at != std::string::npos && (after == line.size() || !IsDecimalDigit(line[after])))
            found.push_back(line);
    }
    return found;
}

// Our own line for a route fault the checker has no line for, in its form.
std::string RouteFaultLine(int route, const RouteState& state)
{
    const std::string prefix
        = std::string(routeFileName) + ": route " + std::to_string(route) + ": ";
    switch (state.fault) {
    case RouteFault::none:
        break;
    case RouteFault::empty:
        return prefix + "has buses but no roads";
    case RouteFault::unknownRoad:
        return prefix + "names segment " + std::to_string(state.roadA)
            + ", which the drawing does not have";
    case RouteFault::gap:
        return prefix + "segments " + std::to_string(state.roadA) + " and "
            + std::to_string(state.roadB) + " cannot be driven one after the other (a gap)";
    case RouteFault::notFromDepot:
        return prefix + "does not start at the depot's road end";
    case RouteFault::notToUniversity:
        return prefix + "does not end at the university's road end";
    }
    return {};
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

std::vector<std::string> RouteBusesInputs(const std::string& folder)
{
    return {fileInFolder(folder, drawingFileName), fileInFolder(folder, routeFileName)};
}

RoutePlan PlanRouteBuses(const RouteBuses& buses, const std::string& folder)
{
    const PlanningTown town = loadPlanningTown(folder);
    RoutePlan plan;
    if (!town.drawingRead) {
        plan.Faults = LinesOfFile(town.faultLines, drawingFileName);
        return plan;
    }
    if (!town.routesFound) {
        plan.Faults.push_back(std::string("file not found ") + routeFileName);
        return plan;
    }
    if (!town.routesRead) {
        plan.Faults = LinesOfFile(town.faultLines, routeFileName);
        return plan;
    }
    if (!town.scale) {
        plan.Faults.push_back(std::string(drawingFileName)
            + ": road segment 1 has no usable length, so the routes have no length");
        return plan;
    }
    for (int r = 0; r < routeCountInTable; ++r) {
        const int32_t count = buses[static_cast<std::size_t>(r)];
        if (count == 0)
            continue;
        const std::vector<int32_t>& roads = town.routes.routeSegments[static_cast<std::size_t>(r)];
        const RouteState state = routeState(town.scene, roads);
        if (state.fault != RouteFault::none) {
            std::vector<std::string> lines = LinesOfRoute(town.faultLines, r);
            if (lines.empty())
                lines.push_back(RouteFaultLine(r, state));
            plan.Faults.insert(plan.Faults.end(), lines.begin(), lines.end());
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
