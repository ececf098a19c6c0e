#pragma once
// Geometry of the static picture that needs no GL: the block outlines as
// emitted line loops, the label cells fitted into the blocks, the labels and
// the route styles.

#include "bounds.h"
#include "route_table.h"
#include "town_scene.h"
#include "vec3.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

// Emits each corner of a block once: every node from head but the last, which
// repeats the point read first. Returns the bounds of head and the emitted
// points, or nothing for a block without points (it has no outline).
std::optional<Bounds> emitBlockLoop(
    const PointList& points, const std::function<void(float x, float y)>& emit);

// Where a label of one or two characters goes: cells of width to height 1 : 2,
// the largest that fit the block's bounds shrunk by 0.1 on each side (signed
// arithmetic, no special case for narrow blocks); two characters are shifted
// left by half a cell so the pair centres where one cell would stand.
struct LabelCell {
    Vec3 origin;
    Vec3 advance;
    Vec3 height;
};
std::optional<LabelCell> fitLabelCell(const Bounds& bounds, std::size_t labelLength);

// The number written into block k of the shipped town (blockLabels); "" for
// no label and for a block number the table does not know.
const char* blockLabel(int block);

struct RouteStyle {
    float red;
    float green;
    float blue;
    float z;  // nearer the eye (more negative) for routes that should win where they share a road
};
extern const std::array<RouteStyle, routeCountInTable> routeStyles;
