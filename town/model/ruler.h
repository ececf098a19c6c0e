#pragma once
// The town's one ruler: lengths of roads and routes as "len.txt" gives them,
// road segment 1 counting as 1000 m, and when two road ends are the same
// point. The viewer, the export, the checker and the planner all measure
// with it.

#include "route_table.h"
#include "town_scene.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

inline constexpr double metresPerReference = 1000.0;
// The segment that is metresPerReference long.
inline constexpr int scaleSegment = 1;

// Segment 1 counts as 1000 m: its drawn length L1 and F = 1 / L1, both floats.
struct RoadScale {
    float segmentOneLength = 0;
    float factor = 0;
};

// The scale of `scene`; none when it has fewer than two segments or segment
// 1 has no usable length.
std::optional<RoadScale> measureScale(const TownScene& scene);

// The length between two points in the drawing's own units: differences in
// float, the rest in double.
double drawnLength(const RoadPoint& from, const RoadPoint& to);

// A segment's length in the drawing's own units, as the route lengths sum it.
double segmentDrawnLength(const RoadSegment& segment);

// A route's length in metres as "len.txt" gives it; entries that name no
// segment of the scene count nothing.
double routeLength(
    const TownScene& scene, const std::vector<int32_t>& segments, const RoadScale& scale);

// Where the route planner measures: the drawing's own units, in double
// throughout, from the coordinates as the reader reads them (the scene's
// drawn copy; a scene never normalised is measured on its own points).
// Which road ends are one point is still the viewer's rule (samePoint on
// the scene's points), so what the viewer drives the planner drives.
const RoadSegment& drawnRoad(const TownScene& scene, std::size_t road);
MarkerPoint drawnMarker(const TownScene& scene, std::size_t marker);
double drawnRoadLength(const TownScene& scene, std::size_t road);
// Squared, so that equal distances compare equal, not by rounding of a root.
double squaredDrawnDistance(const RoadPoint& point, const MarkerPoint& marker);

// Two points are one only when both coordinates are equal: the viewer joins
// road ends by exact equality, and so do the export, the checker and the
// planner. A NaN point is no point, not even itself.
inline bool samePoint(const RoadPoint& point, float x, float y)
{
    return point.x == x && point.y == y;
}
inline bool samePoint(const RoadPoint& a, const RoadPoint& b)
{
    return samePoint(a, b.x, b.y);
}

// Numbers distinct points in the order they first come, by samePoint, in
// constant time a point.
class PointNumbers {
public:
    // The number of `point`, and whether it is new (then it is the next).
    std::pair<int32_t, bool> add(const RoadPoint& point);
    // The number of a point added before; none for a new one.
    std::optional<int32_t> find(const RoadPoint& point) const;

private:
    std::unordered_map<uint64_t, int32_t> numbers_;
    int32_t count_ = 0;
};
