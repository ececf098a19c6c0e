#pragma once
// Whether one route can be driven from the depot to the university, and how
// long it is.

#include "town_scene.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class RouteFault {
    none,             // driven from the depot's road end to the university's
    empty,            // no roads
    unknownRoad,      // `roadA` is a number the drawing does not have
    gap,              // roads `roadA` and `roadB`, one after the other, cannot be driven in turn
    notFromDepot,     // the route does not start at the depot's road end
    notToUniversity,  // it starts there but does not end at the university's
};

struct RouteState {
    RouteFault fault = RouteFault::none;  // the first fault, in the order above
    int32_t roadA = -1;
    int32_t roadB = -1;
    int32_t roadCount = 0;
    // len.txt's metres / 1000 (roads the drawing does not have count
    // nothing); none when the drawing has no scale.
    std::optional<double> lengthKm;
};

RouteState routeState(const TownScene& scene, const std::vector<int32_t>& route);
