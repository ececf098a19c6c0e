#pragma once
// The town and its routes as the route planner loads them: each file read
// once, its text given to the viewer's own reader (so the planner sees what
// the viewer will show) and to the checker, with nothing printed.

#include "route_table.h"
#include "ruler.h"
#include "town_fault.h"
#include "town_files.h"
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
    // The checker's faults and notes (drawing first, each file's causes
    // first), and the fault of a drawing that cannot be opened or a route
    // file that is there but cannot be read (a missing one has none). A file that
    // its reader cannot read whole while the checker finds no fault in it
    // has the reader's fault, which names where it stopped. Empty when both
    // files check clean without a note.
    std::vector<TownFault> faults;
    bool drawingFound = false;  // town.fig could be opened
    bool drawingRead = false;   // ... and was read whole
    bool routesFound = false;   // mars.dat could be opened
    bool routesRead = false;    // ... and was read whole
};

// Loads drawingFileName and routeFileName of `folder` ("" or "." for the
// working folder).
PlanningTown loadPlanningTown(const std::string& folder);
// The same with `routesText` read as the folder's route file would be, in
// its place (a variant's routes of its own).
PlanningTown loadPlanningTown(const std::string& folder, const std::string& routesText);
