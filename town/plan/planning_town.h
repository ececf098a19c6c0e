#pragma once
// The town and its routes as the route planner loads them: read with the
// viewer's own readers (so the planner sees what the viewer will show), with
// nothing printed, and with the checker's lines for both files.

#include "route_table.h"
#include "ruler.h"
#include "town_scene.h"

#include <optional>
#include <string>
#include <vector>

struct PlanningTown {
    // Normalised as the viewer normalises it; a drawing that breaks off
    // holds what was read before the break (its counts match its tables).
    TownScene scene;
    // Six empty routes when the route file is missing; a route file that
    // breaks off holds the routes and numbers read before the break.
    RouteTable routes;
    // Segment 1 as 1000 m; none when the drawing gives no scale.
    std::optional<RoadScale> scale;
    // "file:line: text" for every place where the viewer would not read a
    // file as its author meant (drawing first), and "file not found NAME"
    // for a file that cannot be opened, with the checker's notes. Empty when
    // both files check clean without a note.
    std::vector<std::string> faultLines;
    bool drawingFound = false;  // town.fig could be opened
    bool drawingRead = false;   // ... and was read whole
    bool routesFound = false;   // mars.dat could be opened
    bool routesRead = false;    // ... and was read whole
};

// Loads drawingFileName and routeFileName of `folder` ("" or "." for the
// working folder).
PlanningTown loadPlanningTown(const std::string& folder);

// The path of `name` in `folder`, as loadPlanningTown forms it.
std::string fileInFolder(const std::string& folder, const char* name);
