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
