#pragma once
// Whether one route can be driven from the depot to the university, what
// keeps it from that, and how long it is.

#include "town_fault.h"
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
    // Every fault of the route as a record of the route (on no line of a
    // file), in the order they are found:
    // - the checker's rules on its roads (route_check.h): a number no
    //   drawing has, a road twice in a row, roads that cannot be driven one
    //   after the other;
    // - a number that this drawing, broken off early, does not have;
    // and for a route whose roads can all be driven in turn:
    // - it does not start at the depot's road end (busRouteNotFromDepot),
    //   or it does while the depot lies off the roads (routeMarkerFar, by the
    //   checker's rule and distance);
    // - it does not end at the university's road end, or it does while the
    //   university lies off the roads.
    // Empty for an empty route and for a route fit to drive.
    std::vector<TownFault> faults;
    // The first fault that keeps the route from being driven at all, in the
    // order above (`--route-buses` names it when the checker does not); a
    // road twice in a row or a marker off the roads is not one.
    RouteFault fault = RouteFault::none;
    int32_t roadA = -1;
    int32_t roadB = -1;
    int32_t roadCount = 0;
    // len.txt's metres / 1000 (roads the drawing does not have count
    // nothing); none when the drawing has no scale.
    std::optional<double> lengthKm;

    // Roads that drive from the depot to the university without a fault.
    bool fine() const { return fault == RouteFault::none && faults.empty(); }
};

// The state of the roads of route number `route` (which its records name).
RouteState routeState(const TownScene& scene, const std::vector<int32_t>& roads, int route = 0);
