#pragma once
// `--route-buses N0,…,N5` of the batch command line: the daily mileage of
// all buses worked out from the town and the routes of the working folder,
// as the route planner's "В форму" writes it into the mileage field.

#include "route_mileage.h"
#include "town_fault.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Six counts, each decimal digits only, separated by commas, adding up to at
// most the largest bus count; none when the text is not that.
std::optional<RouteBuses> ParseRouteBuses(std::string_view text);

// One route that carries buses, as the JSON gives it.
struct RouteUsed {
    int Route = 0;
    std::vector<int32_t> Roads;
    double LengthKm = 0;
    int32_t Buses = 0;
};

struct RoutePlan {
    std::string MileageText;  // for the mileage field
    int64_t BusCount = 0;     // buses on all routes
    std::vector<RouteUsed> Routes;
    // Why the plan cannot be made: the checker's faults of a file that
    // cannot be read, or of a route with buses that cannot be driven from the
    // depot to the university. Empty when the plan is made.
    std::vector<TownFault> Faults;
};

// The plan from drawingFileName and routeFileName of `folder`.
RoutePlan PlanRouteBuses(const RouteBuses& buses, const std::string& folder);

// The JSON object `json` with the plan's members added at its end:
// "RouteMileageAll" (the field's text) and "Routes" (route, roads, length in
// km, buses for each route that has buses).
std::string WithRoutesJson(std::string json, const RoutePlan& plan);
