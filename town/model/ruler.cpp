/*
 * Measures roads in the drawing's units and turns route sums into metres, with segment 1 as the
 * reference. It reads the scene's drawn copy of coordinates when the scene keeps a full one. It
 * numbers distinct road ends by hashing the bits of their floats.
 */
#include "ruler.h"

#include <bit>
#include <cmath>

double drawnLength(const RoadPoint& from, const RoadPoint& to)
{
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    // The squares are taken in double: a float difference of 1e20, squared, would pass the float
    // maximum of about 3.4e38.
    return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

double segmentDrawnLength(const RoadSegment& segment)
{
    return drawnLength(segment.start, segment.end);
}

std::optional<RoadScale> measureScale(const TownScene& scene)
{
    if (scene.segmentCount < 2)
        return std::nullopt;
    RoadScale scale;
    scale.segmentOneLength
        = static_cast<float>(drawnLength(scene.segments[1].start, scene.segments[1].end));
    scale.factor = 1.0f / scale.segmentOneLength;
    // The negated test also refuses a NaN length. A length of 0, or one so small that 1/L
    // overflows float, gives an infinite factor and is refused too.
    if (!(scale.segmentOneLength > 0) || !std::isfinite(scale.segmentOneLength)
        || !std::isfinite(scale.factor))
        return std::nullopt;
    return scale;
}

double routeLength(
    const TownScene& scene, const std::vector<int32_t>& segments, const RoadScale& scale)
{
    // Example: segment 1 is drawn 2.5 long, so a segment 5 long adds 5 * 0.4 * 1000 = 2000 m.
    const double perDrawnUnit = 1.0 / static_cast<double>(scale.segmentOneLength);
    double sum = 0;
    for (const int32_t k : segments) {
        if (!routeSegmentValid(scene, k))
            continue;
        sum += segmentDrawnLength(scene.segments[k]) * perDrawnUnit * metresPerReference;
    }
    return sum;
}

namespace {

// Whether the scene keeps the drawing's own coordinates of its roads.
bool keepsDrawnCopy(const TownScene& scene)
{
    // Only a copy with one entry per segment is used; otherwise the scene's own points are
    // measured.
    return !scene.drawnSegments.empty() && scene.drawnSegments.size() == scene.segments.size();
}

}  // namespace

const RoadSegment& drawnRoad(const TownScene& scene, std::size_t road)
{
    return keepsDrawnCopy(scene) ? scene.drawnSegments[road] : scene.segments[road];
}

MarkerPoint drawnMarker(const TownScene& scene, std::size_t marker)
{
    return keepsDrawnCopy(scene) ? scene.drawnMarkers[marker] : scene.markers[marker];
}

double drawnRoadLength(const TownScene& scene, std::size_t road)
{
    const RoadSegment& drawn = drawnRoad(scene, road);
    const double dx = static_cast<double>(drawn.start.x) - drawn.end.x;
    const double dy = static_cast<double>(drawn.start.y) - drawn.end.y;
    return std::sqrt(dx * dx + dy * dy);
}

double squaredDrawnDistance(const RoadPoint& point, const MarkerPoint& marker)
{
    const double dx = static_cast<double>(point.x) - marker.x;
    const double dy = static_cast<double>(point.y) - marker.y;
    return dx * dx + dy * dy;
}

namespace {

// Equal for the points that samePoint takes as one: -0 is folded into +0,
// which compare equal.
uint64_t pointKey(const RoadPoint& point)
{
    // -0.0f == 0 holds, so -0 becomes +0.0f, whose bits differ. The x bits fill the high 32 bits
    // of the key and the y bits the low 32.
    const float x = point.x == 0 ? 0.0f : point.x;
    const float y = point.y == 0 ? 0.0f : point.y;
    return static_cast<uint64_t>(std::bit_cast<uint32_t>(x)) << 32 | std::bit_cast<uint32_t>(y);
}

bool isPoint(const RoadPoint& point)
{
    return !std::isnan(point.x) && !std::isnan(point.y);
}

}  // namespace

std::pair<int32_t, bool> PointNumbers::add(const RoadPoint& point)
{
    // A NaN point is never stored and gets a fresh number each time, so no two NaN points share a
    // number.
    if (!isPoint(point))
        return {count_++, true};
    // Example: adding (0,0), then (1,2), then (-0,0) gives 0 (new), 1 (new), then 0 (not new).
    const auto [where, added] = numbers_.try_emplace(pointKey(point), count_);
    if (added)
        ++count_;
    return {where->second, added};
}

std::optional<int32_t> PointNumbers::find(const RoadPoint& point) const
{
    if (!isPoint(point))
        return std::nullopt;
    const auto found = numbers_.find(pointKey(point));
    if (found == numbers_.end())
        return std::nullopt;
    return found->second;
}
