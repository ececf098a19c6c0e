#pragma once
// The six bus routes, each a list of road-segment numbers, and the reader
// that fills them from "mars.dat".

#include "drawing_layout.h"
#include "town_fault.h"
#include "town_scene.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

// The route file in the working folder.
inline constexpr const char* routeFileName = "mars.dat";

constexpr int routeCountInTable = 6;

// The most bytes a route file may hold to be read at all (see
// largestDrawingBytes): a line a route, its count and its roads, the
// longest route driving every road of the drawing both ways.
constexpr int longestRouteRoads = 2 * segmentsInDrawing;
constexpr long long largestRouteFileBytes
    = routeCountInTable * (1LL + longestRouteRoads) * widestValueBytes * townFileMargin;

// routeCounts[i] always equals routeSegments[i].size(): the reader sets both
// together (a count of 0 or less gives an empty route).
struct RouteTable {
    std::array<int32_t, routeCountInTable> routeCounts {};
    std::array<std::vector<int32_t>, routeCountInTable> routeSegments;
};

// Reads routeFileName from the working folder into routeTable. A file that
// ends early or holds a non-number leaves routeTable empty (one line says why).
// True when the file was read whole.
bool loadRoutes();

// The reader behind loadRoutes, on an open file. On success `out` receives
// the six routes and the result is true; otherwise `faults` gets one record
// of what could not be read, `out` is left untouched and the result is false.
bool readRoutes(std::FILE* file, RouteTable& out, std::vector<TownFault>& faults);
// ... printing its fault as the viewer does, naming the file `name`.
bool readRoutes(std::FILE* file, const char* name, RouteTable& out);

// The same reader for the route planner: `out` is replaced by the routes and
// numbers read before a failure (each count matching its table) as well as
// after success.
bool readRoutesPart(std::FILE* file, RouteTable& out, std::vector<TownFault>& faults);

// True when route entry `segment` names a segment of the scene; entries that
// do not are never used as an index.
inline bool routeSegmentValid(const TownScene& scene, int32_t segment)
{
    return segment >= 0 && segment < scene.segmentCount;
}

// One fault for each route entry that names no segment of the scene (route
// and number, once each): the viewer leaves those roads out.
std::vector<TownFault> invalidRouteSegments(const TownScene& scene, const RouteTable& routes);

// Prints those faults. Called once after the drawing is loaded.
void reportInvalidRouteSegments(const TownScene& scene, const RouteTable& routes);
