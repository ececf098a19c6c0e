// The picture of the scene in drawing order, handed to a sink.

#include "scene_content.h"

#include "scene_layout.h"

#include <cstring>

namespace {

// A teal line loop around the block, then its yellow label. head is non-null past the check, so
// emitBlockLoop returns bounds and value() holds one.
void emitBlock(const BlockOutline& block, const char* label, SceneSink& sink)
{
    // A block without points has no outline, no bounds and no label.
    if (block.points.head == nullptr)
        return;
    sink.color(0.0f, 0.5f, 0.5f);
    sink.begin(Primitive::lineLoop);
    const std::optional<Bounds> bounds
        = emitBlockLoop(block.points, [&sink](float x, float y) { sink.vertex(x, y, 0); });
    sink.end();
    sink.color(1.0f, 1.0f, 0.0f);
    // fitLabelCell gives nothing unless the label has one or two characters, so "" (an unknown
    // block) draws no text.
    if (const std::optional<LabelCell> cell = fitLabelCell(bounds.value(), std::strlen(label)))
        sink.text(cell->origin, cell->advance, cell->height, label);
}

void emitRoute(const TownScene& scene, const std::vector<int32_t>& segments,
    const RouteStyle& style, SceneSink& sink)
{
    sink.color(style.red, style.green, style.blue);
    sink.begin(Primitive::lines);
    // Entries that fail routeSegmentValid are skipped. The route still gets its own begin/end pair
    // even when none is valid.
    for (const int32_t s : segments) {
        if (!routeSegmentValid(scene, s))
            continue;
        const RoadSegment& segment = scene.segments[s];
        // Drawn at the style's z rather than the road plane at 0, so under the depth test a route
        // is drawn over its road, and routes sharing a road are ordered by z.
        sink.vertex(segment.start.x, segment.start.y, style.z);
        sink.vertex(segment.end.x, segment.end.y, style.z);
    }
    sink.end();
}

}  // namespace

// Drawn in this order: blocks, roads, routes, then markers. Each item is preceded by part(), so a
// recording sink can tell them apart.
void emitScene(const TownScene& scene, const RouteTable& routes, SceneSink& sink)
{
    sink.color(1.0f, 1.0f, 1.0f);
    sink.pointSize(5.0f);
    sink.lineWidth(1.0f);

    for (int32_t k = 0; k < scene.blockCount; ++k) {
        sink.part(ScenePart::block, k);
        emitBlock(scene.blocks[k], blockLabel(k), sink);
    }

    for (int32_t i = 0; i < scene.segmentCount; ++i) {
        const RoadSegment& segment = scene.segments[i];
        sink.part(ScenePart::road, i);
        // Each road segment gets its own begin/end, so its vertices fall under its own part mark.
        sink.color(0.0f, 0.3f, 0.0f);
        sink.begin(Primitive::lines);
        sink.vertex(segment.start.x, segment.start.y, 0);
        sink.vertex(segment.end.x, segment.end.y, 0);
        sink.end();
    }

    // Width 3 applies to every route line. It stays set afterwards, while markers use the point
    // size 5 set at the start.
    sink.lineWidth(3.0f);
    for (int r = 0; r < routeCountInTable; ++r) {
        sink.part(ScenePart::route, r);
        emitRoute(scene, routes.routeSegments[r], routeStyles[r], sink);
    }

    sink.color(1.0f, 1.0f, 1.0f);
    for (std::size_t m = 0; m < scene.markers.size(); ++m) {
        const MarkerPoint& marker = scene.markers[m];
        sink.part(ScenePart::marker, static_cast<int>(m));
        sink.begin(Primitive::points);
        sink.vertex(marker.x, marker.y, 0);
        sink.end();
    }
}
