#pragma once
// Checks a town drawing against the subset of XFig 3.2 that the drawing
// reader takes: the file is read with XFig's own structure (header, object
// codes, sub types, arrow and picture lines, point counts, comments, colour
// objects, compounds) and every place where the viewer would read something
// other than what the author drew is reported.

#include "check_text.h"
#include "town_fault.h"
#include "town_scene.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// What the route check needs from the drawing, in the file's own
// coordinates read as the viewer reads them (floats).
struct CheckedDrawing {
    std::vector<RoadSegment> roads;  // the two-point polylines, in file order
    std::vector<bool> roadKnown;     // false where a road's points are missing
    std::array<std::optional<MarkerPoint>, 2> markers;
    // The viewer reads the roads as drawn: the routes may be held against them.
    bool readable = false;
    std::vector<TownFault> faults;  // causes first
};

CheckedDrawing checkDrawing(std::string_view text);

// Where a marker stands to the road ends, by the check's rule: on one (the
// same point, as the viewer joins points), near one (no farther than two
// road ends that were surely meant to meet: a slip of the pen), or off the
// roads. Marker and roads in the file's units.
enum class MarkerReach { onRoadEnd, nearRoadEnd, offRoads };
struct MarkerPlace {
    MarkerReach reach = MarkerReach::offRoads;
    // The road end nearest to the marker, the first in road order (a road's
    // start before its end) of equally near ones; no road without roads.
    std::optional<int> road;
    bool isEnd = false;  // that end is the road's end, not its start
    RoadPoint point {};
    double apart = 0;  // how far the marker lies from it
};
MarkerPlace markerPlace(const RoadPoint& marker, const std::vector<RoadSegment>& roads);
