#pragma once
// `routemap --svg`: a top view of the town in the drawing's own plane (y
// growing downward, as in XFig) as an SVG 1.1 drawing, from the same picture
// content as the window.

#include "route_table.h"
#include "town_scene.h"

#include <string>

struct SvgOptions {
    bool numbers = false;  // each road's segment number printed beside it
    bool light = false;    // for print: white paper instead of the window's black
};

// The SVG text of the map: blocks with their labels, roads (each titled with
// its segment number, printed beside it too with `numbers`), the six routes
// in the window's depth order, the two markers above them, and a legend with
// each route's colour and length in km (its title gives the metres as
// "len.txt" does).
std::string svgMapText(const TownScene& scene, const RouteTable& routes, const SvgOptions& options);

// Runs the viewer's set-up in the working folder (so len.txt and mat.csv are
// written as by the window) and writes the map to `name`; without a drawing
// it writes no map. Returns runFileMode's status.
int runSvgMap(const std::string& name, const SvgOptions& options);
