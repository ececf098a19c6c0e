#pragma once
// Checks a route file against the drawing it goes with: numbers the route
// reader ("%i") would read otherwise than written, fewer than six routes,
// counts that do not match a route's line, segment numbers the drawing does
// not have, and routes whose roads cannot be driven one after the other.

#include "check_text.h"
#include "fig_check.h"
#include "route_table.h"

#include <cstdint>
#include <string_view>
#include <vector>

std::vector<TownFault> checkRoutes(std::string_view text, const CheckedDrawing& drawing);

// The check's rules on one route's roads, given one by one in route order: a
// number the drawing cannot have, a road twice in a row, and roads that
// cannot be driven one after the other (a gap, or roads that meet the wrong
// way round). Roads between numbers that name no known road are driven as
// stretches of their own. Road k is known when `roads` and `known` both hold
// it and known[k] is true; the objects must outlive the check.
class RouteRoadCheck {
public:
    RouteRoadCheck(
        int route, const std::vector<RoadSegment>& roads, const std::vector<bool>& known);
    // The route's next road, on `line` of the route file.
    void add(int32_t segment, int line, std::vector<TownFault>& faults);
    // After the route's last road.
    void finish(std::vector<TownFault>& faults);

private:
    struct StretchRoad {
        int32_t segment;
        int line;
    };
    void checkDrivable(std::vector<TownFault>& faults) const;

    int route_;
    const std::vector<RoadSegment>& roads_;
    const std::vector<bool>& known_;
    std::vector<StretchRoad> stretch_;
};

// ... a whole route held outside a file: its faults on no one line.
std::vector<TownFault> checkRouteRoads(int route, const std::vector<int32_t>& segments,
    const std::vector<RoadSegment>& roads, const std::vector<bool>& known);
