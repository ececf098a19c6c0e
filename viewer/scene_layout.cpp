/*
 * Holds the fixed look of the picture: each block's label by index, each route's colour and depth,
 * and the helpers that walk a block outline and fit a label into its bounds.
 */
#include "scene_layout.h"

namespace {

// Indexed by block number; an empty string means no label, which fitLabelCell then rejects by
// length.
constexpr std::array<const char*, labelledBlockCount> blockLabels = {
    "4", "5",  "10", "9",  "",   "",   "1",  "2",  "",
    "",  "",   "6",  "",   "7",  "12", "15", "16", "19",
    "18", "20", "21", "17", "14", "13", "",  "",   "",
};

} // namespace

const std::array<RouteStyle, routeCountInTable> routeStyles = {{
    {1.0f, 0.0f, 0.0f, -0.05f},
    {0.9f, 0.0f, 0.0f, -0.06f},
    {0.8f, 0.0f, 0.0f, -0.07f},
    {1.0f, 1.0f, 1.0f, -0.02f},
    {1.0f, 0.9f, 1.0f, -0.03f},
    {1.0f, 0.8f, 1.0f, -0.04f},
}};

std::optional<Bounds> emitBlockLoop(const PointList& points,
                                    const std::function<void(float x, float y)>& emit)
{
    if (points.head == nullptr || points.count <= 0)
        return std::nullopt;
    Bounds bounds{points.head->x, points.head->x, points.head->y, points.head->y};
    const PointNode* node = points.head;
    // Stops one node before count, so the list's last node, the earliest point read, is neither
    // emitted nor counted; with count 1 nothing is emitted and the bounds are the head point.
    for (int32_t i = 0; i + 1 < points.count && node != nullptr; ++i, node = node->next) {
        emit(node->x, node->y);
        if (node->x < bounds.minX)
            bounds.minX = node->x;
        if (node->x > bounds.maxX)
            bounds.maxX = node->x;
        if (node->y < bounds.minY)
            bounds.minY = node->y;
        if (node->y > bounds.maxY)
            bounds.maxY = node->y;
    }
    return bounds;
}

std::optional<LabelCell> fitLabelCell(const Bounds& bounds, std::size_t labelLength)
{
    if (labelLength != 1 && labelLength != 2)
        return std::nullopt;
    // Insets 0.1 per side, then keeps height at twice width: a 1.2 by 2.2 box gives w 1.0, h 2.0,
    // unchanged; a 2.2 by 1.2 box gives h 1.0, so w becomes 0.5.
    float w = (bounds.maxX - bounds.minX) - 0.2f;
    float h = (bounds.maxY - bounds.minY) - 0.2f;
    if (h / w > 2)
        h = 2 * w;
    if (h / w < 2)
        w = 0.5f * h;
    float originX = bounds.minX + 0.1f;
    // A two-character label starts half a cell further left.
    if (labelLength == 2)
        originX = originX - 0.5f * w;
    return LabelCell{{originX, bounds.minY + 0.1f, 0}, {w, 0, 0}, {0, h, 0}};
}

const char* blockLabel(int block)
{
    if (block < 0 || block >= labelledBlockCount)
        return "";
    return blockLabels[block];
}
