/*
 * Turns the scene and the route table into one ordered run of SceneSink calls: blocks as teal
 * loops with fitted labels, each road segment as a dark green line, the six routes in wide lines
 * at their own colour and depth, then the two markers as points. Each piece is preceded by
 * sink.part with its kind and index. Every loop clamps its count to the stored vector, so a count
 * larger than the data reads nothing past the end.
 */
#include "scene_content.h"

#include "scene_layout.h"

#include <algorithm>
#include <cstring>

namespace {

void emitBlock(const BlockOutline& block, const char* label, SceneSink& sink)
{
    // An empty block emits nothing at all, not even a colour change.
    if (block.points.count <= 0)
        return;
    sink.color(0.0f, 0.5f, 0.5f);
    sink.begin(Primitive::lineLoop);
    const std::optional<Bounds> bounds =
        emitBlockLoop(block.points, [&sink](float x, float y) { sink.vertex(x, y, 0); });
    sink.end();
    // Yellow is set whether or not a label follows, so the colour after any drawn block is the
    // same.
    sink.color(1.0f, 1.0f, 0.0f);
    if (!bounds)
        return;
    // Labels that fitLabelCell rejects (empty or longer than two characters) are left out.
    if (const std::optional<LabelCell> cell = fitLabelCell(*bounds, std::strlen(label)))
        sink.text(cell->origin, cell->advance, cell->height, label);
}

void emitRoute(const TownScene& scene, const std::vector<int32_t>& segments,
               int32_t count, const RouteStyle& style, SceneSink& sink)
{
    sink.color(style.red, style.green, style.blue);
    sink.begin(Primitive::lines);
    // Entries past the stored list are never read: a count of 8 with 5 entries draws 5 segments,
    // and a count of 0 or less draws none while begin and end still pair.
    const int32_t listed = std::min<int32_t>(count, static_cast<int32_t>(segments.size()));
    for (int32_t i = 0; i < listed; ++i) {
        const int32_t s = segments[i];
        // Bad entries are skipped silently here, since reportInvalidRouteSegments has already
        // printed them once; the second test also covers a segmentCount larger than the vector.
        if (!routeSegmentValid(scene, s) || s >= static_cast<int32_t>(scene.segments.size()))
            continue;
        const RoadSegment& segment = scene.segments[s];
        sink.vertex(segment.start.x, segment.start.y, style.z);
        sink.vertex(segment.end.x, segment.end.y, style.z);
    }
    sink.end();
}

} // namespace

void emitScene(const TownScene& scene, const RouteTable& routes, SceneSink& sink)
{
    sink.color(1.0f, 1.0f, 1.0f);
    sink.pointSize(5.0f);
    sink.lineWidth(1.0f);

    const int32_t blockCount = std::min<int32_t>(scene.blockCount, static_cast<int32_t>(scene.blocks.size()));
    for (int32_t k = 0; k < blockCount; ++k) {
        sink.part(ScenePart::block, k);
        emitBlock(scene.blocks[k], blockLabel(k), sink);
    }

    const int32_t segmentCount = std::min<int32_t>(scene.segmentCount, static_cast<int32_t>(scene.segments.size()));
    for (int32_t i = 0; i < segmentCount; ++i) {
        const RoadSegment& segment = scene.segments[i];
        sink.part(ScenePart::road, i);
        sink.color(0.0f, 0.3f, 0.0f);
        sink.begin(Primitive::lines);
        sink.vertex(segment.start.x, segment.start.y, 0);
        sink.vertex(segment.end.x, segment.end.y, 0);
        sink.end();
    }

    // Routes are three times as wide as roads, and their z from routeStyles sets them apart from
    // the roads drawn at z 0.
    sink.lineWidth(3.0f);
    for (int r = 0; r < routeCountInTable; ++r) {
        sink.part(ScenePart::route, r);
        emitRoute(scene, routes.routeSegments[r], routes.routeCounts[r], routeStyles[r], sink);
    }

    // Markers return to white because the last route left its own colour set.
    sink.color(1.0f, 1.0f, 1.0f);
    for (std::size_t m = 0; m < scene.markers.size(); ++m) {
        const MarkerPoint& marker = scene.markers[m];
        sink.part(ScenePart::marker, static_cast<int>(m));
        sink.begin(Primitive::points);
        sink.vertex(marker.x, marker.y, 0);
        sink.end();
    }
}
