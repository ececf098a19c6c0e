// Block loops, label cells, block labels and route styles of the picture.

#include "scene_layout.h"

#include "block_labels.h"

// One style per route: three shades of red, then white and two pinks, each with its own z, no two
// alike.
const std::array<RouteStyle, routeCountInTable> routeStyles = {{
    {1.0f, 0.0f, 0.0f, -0.05f},
    {0.9f, 0.0f, 0.0f, -0.06f},
    {0.8f, 0.0f, 0.0f, -0.07f},
    {1.0f, 1.0f, 1.0f, -0.02f},
    {1.0f, 0.9f, 1.0f, -0.03f},
    {1.0f, 0.8f, 1.0f, -0.04f},
}};

std::optional<Bounds> emitBlockLoop(
    const PointList& points, const std::function<void(float x, float y)>& emit)
{
    if (points.head == nullptr)
        return std::nullopt;
    // The bounds start at head, so a loop whose only node is head still has bounds.
    Bounds bounds = Bounds::of(points.head->x, points.head->y);
    for (const PointNode& node : points) {
        if (node.next == nullptr)
            break;  // the last node repeats the point read first
        emit(node.x, node.y);
        bounds.widen(node.x, node.y);
    }
    return bounds;
}

std::optional<LabelCell> fitLabelCell(const Bounds& bounds, std::size_t labelLength)
{
    if (labelLength != 1 && labelLength != 2)
        return std::nullopt;
    // Shrinking by 0.1 on each side removes 0.2 from the width and the height.
    float w = (bounds.maxX - bounds.minX) - 0.2f;
    float h = (bounds.maxY - bounds.minY) - 0.2f;
    // Example for a block 4 wide and 4 high: w = h = 3.8, the ratio is 1, so w becomes 1.9, giving
    // a 1.9 x 3.8 cell. For 4 wide and 10 high: h is 9.8, above 2w, so h becomes 7.6 and the
    // second test no longer applies.
    if (h / w > 2)
        h = 2 * w;
    if (h / w < 2)
        w = 0.5f * h;
    float originX = bounds.minX + 0.1f;
    // Two characters move left by half a cell, so the pair centres where one cell would stand.
    if (labelLength == 2)
        originX = originX - 0.5f * w;
    return LabelCell {{originX, bounds.minY + 0.1f, 0}, {w, 0, 0}, {0, h, 0}};
}

const char* blockLabel(int block)
{
    // A number outside the table gives "", which fitLabelCell then rejects.
    if (block < 0 || block >= static_cast<int>(blockLabels.size()))
        return "";
    return blockLabels[block];
}
