#pragma once
// Shortest ways over the town's roads: the graph of road end points (the
// points the viewer takes as one are one node), every road driven either way.
// Lengths are measured and compared in the drawing's own units, in double,
// from the coordinates as town.fig gives them (ruler.h), never on the
// viewer's normalised floats; two that differ by less than 1e-9 of their
// size are equal, and equal ways go to the one with fewer roads, then to the
// smaller list of road numbers (read as words of numbers), so the answer
// never depends on rounding.

#include "fig_check.h"
#include "town_scene.h"

#include <cstdint>
#include <optional>
#include <vector>

// Where a marker (0: the depot, 1: the university) stands to the road ends,
// by the checker's rule, in the drawing's units: on one, near one, or off
// the roads, and the nearest.
MarkerPlace drawnMarkerPlace(const TownScene& scene, int marker);

// Where a marker meets the roads: the road end point on it, or, when none
// lies exactly on it, the road end point nearest to it in the drawing (the
// first in road order among equally near ones, as drawnMarkerPlace finds
// it). None when the drawing has no roads.
std::optional<RoadPoint> markerRoadEnd(const TownScene& scene, int marker);

// The shortest way from the depot's road end to the university's: road
// numbers in driving order (empty when both are the same point). None when
// there is no way, or no road at all.
std::optional<std::vector<int32_t>> shortestRoute(const TownScene& scene);

// The shortest way from point `from` to point `to` (both road end points).
std::optional<std::vector<int32_t>> shortestWay(
    const TownScene& scene, const RoadPoint& from, const RoadPoint& to);

// Where the route stands after its last road. An empty route stands at the
// depot's road end; a route whose first road starts or ends there is driven
// from it. Several possible ends (a route that can be driven more than one
// way, or one with a gap, which stands at either end of its last road) are
// all given, the first to be preferred.
std::vector<RoadPoint> routeOpenEnds(const TownScene& scene, const std::vector<int32_t>& route);

// The route extended from its open end along the shortest way to `road`,
// `road` itself included (of several open ends, the one with the shorter
// way); the way never turns back over the route's last road, so no road
// follows itself. Clicking the route's last road takes it off again. A road that no
// way reaches is appended as it is, leaving a gap that the route's state
// names; a road number the drawing does not have changes nothing.
std::vector<int32_t> extendRoute(
    const TownScene& scene, const std::vector<int32_t>& route, int32_t road);

// The roads that go on from the route's open ends (routeOpenEnds), in
// number order, without the route's last road: what a planner on the
// keyboard steps through to add the next road. Empty when the drawing has
// no road there.
std::vector<int32_t> continuingRoads(const TownScene& scene, const std::vector<int32_t>& route);

// What a click on a road does to the route being edited.
enum class ClickMode {
    // The route's last road comes off; a road that is already on the route
    // cuts the route back to end with it (where it comes last); any other
    // road extends the route to it.
    edit,
    // The route is extended to the road even when the road is already on it,
    // for a route that drives a road twice (its last road still comes off).
    extend,
};
std::vector<int32_t> clickRoad(
    const TownScene& scene, const std::vector<int32_t>& route, int32_t road, ClickMode mode);
