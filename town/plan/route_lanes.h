#pragma once
// Routes that share a road are drawn side by side: on each road, the routes
// that use it, in route number order, each in a lane of its own across the
// road. One layout for every map of the routes (the SVG and the planner's).

#include "route_table.h"
#include "town_scene.h"

#include <array>
#include <cstdint>
#include <vector>

struct RoadLanes {
    std::vector<int> routes;  // the routes on the road, smallest number first
};

// For every segment of the scene, the routes on it; a route that uses a road
// twice has one lane there. Entries that name no segment are left out.
std::vector<RoadLanes> roadLanes(const TownScene& scene, const RouteTable& routes);

// How far route `route` lies from the road's middle, in lane widths, along
// laneNormal: lanes are 1 apart and centred on the road (one route: 0; two:
// -0.5, 0.5; four: -1.5 … 1.5). 0 for a route not on the road.
double laneOffset(const RoadLanes& lanes, int route);

// The unit vector across a road, (-dy, dx) / length for the road from start
// to end, in the drawing's plane; (0, 0) for a road of no length. Which way a
// route's lane lies therefore does not depend on the way it drives the road.
struct LaneNormal {
    double x = 0;
    double y = 0;
};
LaneNormal laneNormal(const RoadSegment& road);
