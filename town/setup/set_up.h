#pragma once
// The viewer's set-up, the one sequence every way of starting it runs: the
// routes, then the drawing, then the export, with room for what a caller
// does between them (the window builds its font and compiles its picture).

#include "output_file.h"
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

// A mode that writes `file` beside the export, all three as one run: they
// are checked and opened first (a refused one is one line, and nothing is
// read or written), then the set-up runs with `steps` (without the
// bounding-box line), then `write` puts the file's text into its output
// unless the drawing could not be read, and the three are committed
// together. When some were written and some not, one line says which.
// Returns the exit status: 0 when the set-up was complete and every file
// was written, 1 otherwise.
int runFileMode(
    const std::string& file, SetUpSteps steps, const std::function<bool(OutputFile&)>& write);
