#pragma once
// The viewer's set-up, the one sequence every way of starting it runs: the
// routes, then the drawing, then the export, with room for what a caller
// does between them (the window builds its font and compiles its picture).

#include "town_scene.h"

#include <functional>
#include <string>

struct SetUpSteps {
    // After the routes are read, before the drawing is.
    std::function<void()> afterRoutes;
    // After the drawing is read and the routes checked against it, before
    // the export; the scene and the routes are complete here.
    std::function<void()> beforeExport;
    // Whether the drawing's bounding box is printed.
    BoxLine boxLine = BoxLine::print;
};

// What the set-up could read and write; each fault was reported by a line.
struct SetUpOutcome {
    bool routesRead = false;   // mars.dat was read whole
    bool drawingRead = false;  // town.fig was read whole
    bool exported = false;     // len.txt and mat.csv were written
    bool complete() const { return routesRead && drawingRead && exported; }
};

// Fills townScene and routeTable from the working folder, runs the caller's
// steps, writes the export files and flushes the messages.
SetUpOutcome runSetUp(const SetUpSteps& steps = {});

// A mode that writes `file` beside the export: runs the set-up with `steps`
// (without the bounding-box line), then `write` unless the drawing could
// not be read. When some of the three files were written and some not, one
// line says which. Returns the exit status: 0 when the set-up was complete
// and `write` succeeded, 1 otherwise.
int runFileMode(const std::string& file, SetUpSteps steps, const std::function<bool()>& write);
