#pragma once
// Ways along the town's roads as routemap --check accepts them: each road
// starts where the one before it ended, and no road follows itself, so a
// bus never turns back on a road. A state is a road driven towards one of
// its ends (an arc); shortest ways are found between states, measured as
// the planner measures (drawnRoadLength, the drawing's own units).

#include "town_scene.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

inline constexpr double noWay = std::numeric_limits<double>::infinity();

struct RoadWalks {
    int32_t nodeCount = 0;  // road ends, numbered as mat.csv numbers them
    // Arc 2k drives road k from its start to its end, arc 2k + 1 back.
    std::vector<int32_t> arcTail;
    std::vector<int32_t> arcHead;
    std::vector<double> arcLength;
    std::vector<std::vector<int32_t>> arcsFrom;  // by node
    std::vector<std::vector<int32_t>> arcsInto;  // by node
    std::optional<int32_t> depotNode;            // where routes start
    std::optional<int32_t> universityNode;       // where routes end
};

inline int32_t roadOfArc(int32_t arc)
{
    return arc / 2;
}

// The roads of `scene` that a route may name (those of the drawing's fixed
// layout), the depot and the university where the planner puts them.
RoadWalks roadWalks(const TownScene& scene);

// The shortest ways from one state to every arc: from standing at a node
// with no road behind (`afterArc` none), or having just driven `afterArc`.
struct WalkTree {
    std::vector<double> length;     // to the end of each arc; noWay when none
    std::vector<int32_t> previous;  // the arc driven before; -1: the first
};
WalkTree walksFrom(const RoadWalks& walks, int32_t startNode, std::optional<int32_t> afterArc);

// The roads driven from the tree's state up to and including `arc`.
std::vector<int32_t> walkRoads(const WalkTree& tree, int32_t arc);
