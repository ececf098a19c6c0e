#pragma once
// The viewer's set-up, the one sequence every way of starting it runs: the
// routes, then the drawing, then the export, with room for what a caller
// does between them (the window builds its font and compiles its picture).

#include <functional>

struct SetUpSteps {
    // After the routes are read, before the drawing is.
    std::function<void()> afterRoutes;
    // After the drawing is read and the routes checked against it, before
    // the export; the scene and the routes are complete here.
    std::function<void()> beforeExport;
};

// Fills townScene and routeTable from the working folder, runs the caller's
// steps, writes the export files and flushes the messages. True when both
// export files were written.
bool runSetUp(const SetUpSteps& steps = {});
