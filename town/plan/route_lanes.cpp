// Lanes of the routes on each road, for the maps that draw them side by side.

#include "route_lanes.h"

#include <algorithm>
#include <cmath>

std::vector<RoadLanes> roadLanes(const TownScene& scene, const RouteTable& routes)
{
    std::vector<RoadLanes> lanes(static_cast<std::size_t>(scene.segmentCount));
    // Routes in number order, so each road's list comes out sorted.
    for (int r = 0; r < routeCountInTable; ++r)
        for (const int32_t k : routes.routeSegments[static_cast<std::size_t>(r)]) {
            if (!routeSegmentValid(scene, k))
                continue;
            std::vector<int>& onRoad = lanes[static_cast<std::size_t>(k)].routes;
            if (onRoad.empty() || onRoad.back() != r)
                onRoad.push_back(r);
        }
    return lanes;
}

double laneOffset(const RoadLanes& lanes, int route)
{
    const auto found = std::find(lanes.routes.begin(), lanes.routes.end(), route);
    if (found == lanes.routes.end())
        return 0;
    const double index = static_cast<double>(found - lanes.routes.begin());
    return index - 0.5 * static_cast<double>(lanes.routes.size() - 1);
}

LaneNormal laneNormal(const RoadSegment& road)
{
    const double dx = static_cast<double>(road.end.x) - road.start.x;
    const double dy = static_cast<double>(road.end.y) - road.start.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length))
        return {};
    return {-dy / length, dx / length};
}
