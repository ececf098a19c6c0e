// Dijkstra over arcs; equal lengths go to the lower arc number, so the
// ways never depend on the order of a heap.

#include "road_walks.h"

#include "drawing_layout.h"
#include "road_export.h"
#include "road_graph.h"
#include "ruler.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

// Each road k gives two arcs: 2k runs from its start node to its end node and 2k + 1 runs back,
// both with the road's drawn length.
RoadWalks roadWalks(const TownScene& scene)
{
    const RoadNodes nodes = roadNodes(scene);
    RoadWalks walks;
    walks.nodeCount = static_cast<int32_t>(nodes.nodes.size());
    walks.arcsFrom.resize(nodes.nodes.size());
    walks.arcsInto.resize(nodes.nodes.size());
    // Roads beyond segmentsInDrawing get no arcs.
    const int32_t roads = std::min(scene.segmentCount, segmentsInDrawing);
    for (int32_t k = 0; k < roads; ++k) {
        const double length = drawnRoadLength(scene, static_cast<std::size_t>(k));
        const int32_t ends[2] = {nodes.startNode[k], nodes.endNode[k]};
        for (int way = 0; way < 2; ++way) {
            const int32_t arc = 2 * k + way;
            walks.arcTail.push_back(ends[way]);
            walks.arcHead.push_back(ends[1 - way]);
            walks.arcLength.push_back(length);
            walks.arcsFrom[ends[way]].push_back(arc);
            walks.arcsInto[ends[1 - way]].push_back(arc);
        }
    }
    PointNumbers numbers;
    for (const RoadPoint& point : nodes.nodes)
        numbers.add(point);
    // Marker 0 is the depot and marker 1 the university. A marker without a road end leaves its
    // node unset.
    for (int marker = 0; marker < 2; ++marker) {
        const std::optional<RoadPoint> end = markerRoadEnd(scene, marker);
        if (end)
            (marker == 0 ? walks.depotNode : walks.universityNode) = numbers.find(*end);
    }
    return walks;
}

// The search runs over arcs rather than nodes, so a step never goes back along the road just
// driven. Given afterArc, it starts from that arc's head and excludes that arc's road.
WalkTree walksFrom(const RoadWalks& walks, int32_t startNode, std::optional<int32_t> afterArc)
{
    const std::size_t arcs = walks.arcHead.size();
    WalkTree tree {std::vector<double>(arcs, noWay), std::vector<int32_t>(arcs, -1)};
    using Entry = std::pair<double, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    const auto reach = [&](int32_t arc, double length, int32_t previous) {
        if (length < tree.length[arc]) {
            tree.length[arc] = length;
            tree.previous[arc] = previous;
            queue.push({length, arc});
        }
    };
    const int32_t node = afterArc ? walks.arcHead[*afterArc] : startNode;
    for (const int32_t arc : walks.arcsFrom[node])
        if (!afterArc || roadOfArc(arc) != roadOfArc(*afterArc))
            reach(arc, walks.arcLength[arc], -1);
    std::vector<bool> settled(arcs, false);
    while (!queue.empty()) {
        const auto [length, arc] = queue.top();
        queue.pop();
        // A queue entry left behind by a later, shorter reach is skipped here.
        if (settled[arc])
            continue;
        settled[arc] = true;
        for (const int32_t next : walks.arcsFrom[walks.arcHead[arc]])
            if (roadOfArc(next) != roadOfArc(arc))
                reach(next, length + walks.arcLength[next], arc);
    }
    return tree;
}

// Follows previous from the given arc back to -1, then reverses, so the roads run from the start
// to that arc.
std::vector<int32_t> walkRoads(const WalkTree& tree, int32_t arc)
{
    std::vector<int32_t> roads;
    for (int32_t at = arc; at >= 0; at = tree.previous[at])
        roads.push_back(roadOfArc(at));
    std::reverse(roads.begin(), roads.end());
    return roads;
}
