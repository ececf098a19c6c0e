#pragma once
// `routemap --svg`: a top view of the town in the drawing's own plane (y
// growing downward, as in XFig) as an SVG 1.1 drawing, from the same picture
// content as the window.

#include "route_table.h"
#include "town_scene.h"

#include <string>

// The SVG text of the map: blocks with their labels, roads (each titled with
// its segment number, printed beside it too when `numbers`), the six routes
// in the window's depth order, the two markers above them, and a legend with
// each route's colour and length as "len.txt" gives it.
std::string svgMapText(const TownScene& scene, const RouteTable& routes, bool numbers);

// Runs the viewer's set-up in the working folder (so len.txt and mat.csv are
// written as by the window) and writes the map to `name`. Returns 0 when all
// three were written, 1 otherwise (one line says why).
int runSvgMap(const std::string& name, bool numbers);
