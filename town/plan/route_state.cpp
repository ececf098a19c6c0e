// A route's state: its faults by the checker's rules and the planner's, the
// first that keeps it from being driven, its length and road count.

#include "route_state.h"

#include "road_graph.h"
#include "route_check.h"
#include "route_drive.h"
#include "route_table.h"
#include "ruler.h"

#include <algorithm>
#include <unordered_set>

namespace {

TownFault routeFaultOf(int route, FaultKind kind)
{
    return {.file = FaultFile::routes, .kind = kind, .route = route};
}

// The fault of a route that starts or ends with `road` at the road end
// nearest to `marker` while the marker lies off the roads; none when it lies
// on or near one.
std::optional<TownFault> markerFar(const TownScene& scene, int marker, int route, int32_t road)
{
    const MarkerPlace place = drawnMarkerPlace(scene, marker);
    if (place.reach != MarkerReach::offRoads || !place.road)
        return std::nullopt;
    TownFault fault = routeFaultOf(route, FaultKind::routeMarkerFar);
    fault.marker = marker;
    fault.road = road;
    constexpr double noScale = -1;
    const double km = measureScale(scene)
        ? place.apart / drawnRoadLength(scene, scaleSegment) * metresPerReference / 1000
        : noScale;
    fault.numbers = faultNumbers(km, place.apart);
    return fault;
}

}  // namespace

RouteState routeState(const TownScene& scene, const std::vector<int32_t>& roads, int route)
{
    RouteState state;
    state.roadCount = static_cast<int32_t>(roads.size());
    if (const std::optional<RoadScale> scale = measureScale(scene))
        state.lengthKm = routeLength(scene, roads, *scale) / 1000.0;
    if (roads.empty()) {
        state.fault = RouteFault::empty;
        return state;
    }
    // The checker's rules, on the road ends as the viewer joins them.
    state.faults = checkRouteRoads(
        route, roads, scene.segments, std::vector<bool>(scene.segments.size(), true));
    // A number the checker takes for a road of the drawing's layout, which
    // this drawing lacks: the viewer leaves it out.
    std::unordered_set<int32_t> named;
    for (const TownFault& fault : state.faults)
        if (fault.kind == FaultKind::segmentOutsideDrawing)
            named.insert(fault.road.value_or(-1));
    for (const int32_t k : roads)
        if (!routeSegmentValid(scene, k) && named.insert(k).second) {
            TownFault missing = routeFaultOf(route, FaultKind::routeNamesMissingRoad);
            missing.road = k;
            state.faults.push_back(std::move(missing));
        }

    const auto unknown = std::find_if(
        roads.begin(), roads.end(), [&](int32_t k) { return !routeSegmentValid(scene, k); });
    if (unknown != roads.end()) {
        state.fault = RouteFault::unknownRoad;
        state.roadA = *unknown;
        return state;
    }
    std::vector<RoadEnds<RoadPoint>> ends;
    for (const int32_t k : roads)
        ends.push_back({scene.segments[static_cast<std::size_t>(k)].start,
            scene.segments[static_cast<std::size_t>(k)].end});
    if (const std::optional<std::size_t> gap = firstUndrivableRoad<RoadPoint>(ends)) {
        state.fault = RouteFault::gap;
        state.roadA = roads[*gap - 1];
        state.roadB = roads[*gap];
        return state;
    }
    const std::optional<RoadPoint> depot = markerRoadEnd(scene, 0);
    const std::vector<RoadPoint> places
        = depot ? placesAfterDriving<RoadPoint>(ends, {*depot}) : std::vector<RoadPoint> {};
    if (places.empty()) {
        state.fault = RouteFault::notFromDepot;
        state.faults.push_back(routeFaultOf(route, FaultKind::busRouteNotFromDepot));
        return state;
    }
    if (std::optional<TownFault> far = markerFar(scene, 0, route, roads.front()))
        state.faults.push_back(std::move(*far));
    const std::optional<RoadPoint> university = markerRoadEnd(scene, 1);
    if (!university || std::find(places.begin(), places.end(), *university) == places.end()) {
        state.fault = RouteFault::notToUniversity;
        state.faults.push_back(routeFaultOf(route, FaultKind::busRouteNotToUniversity));
        return state;
    }
    if (std::optional<TownFault> far = markerFar(scene, 1, route, roads.back()))
        state.faults.push_back(std::move(*far));
    return state;
}
