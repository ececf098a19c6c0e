// A route's state: the first thing that keeps it from being driven from the
// depot to the university, with its length and road count.

#include "route_state.h"

#include "road_graph.h"
#include "route_drive.h"
#include "route_table.h"
#include "ruler.h"

#include <algorithm>

RouteState routeState(const TownScene& scene, const std::vector<int32_t>& route)
{
    RouteState state;
    state.roadCount = static_cast<int32_t>(route.size());
    if (const std::optional<RoadScale> scale = measureScale(scene))
        state.lengthKm = routeLength(scene, route, *scale) / 1000.0;
    if (route.empty()) {
        state.fault = RouteFault::empty;
        return state;
    }
    const auto unknown = std::find_if(
        route.begin(), route.end(), [&](int32_t k) { return !routeSegmentValid(scene, k); });
    if (unknown != route.end()) {
        state.fault = RouteFault::unknownRoad;
        state.roadA = *unknown;
        return state;
    }
    std::vector<RoadEnds<RoadPoint>> roads;
    for (const int32_t k : route)
        roads.push_back({scene.segments[static_cast<std::size_t>(k)].start,
            scene.segments[static_cast<std::size_t>(k)].end});
    if (const std::optional<std::size_t> gap = firstUndrivableRoad<RoadPoint>(roads)) {
        state.fault = RouteFault::gap;
        state.roadA = route[*gap - 1];
        state.roadB = route[*gap];
        return state;
    }
    const std::optional<RoadPoint> depot = markerRoadEnd(scene, 0);
    const std::vector<RoadPoint> ends
        = depot ? placesAfterDriving<RoadPoint>(roads, {*depot}) : std::vector<RoadPoint> {};
    if (ends.empty()) {
        state.fault = RouteFault::notFromDepot;
        return state;
    }
    const std::optional<RoadPoint> university = markerRoadEnd(scene, 1);
    if (!university || std::find(ends.begin(), ends.end(), *university) == ends.end())
        state.fault = RouteFault::notToUniversity;
    return state;
}
