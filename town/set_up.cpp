// The set-up sequence shared by the window and the headless modes.

#include "set_up.h"

#include "messages.h"
#include "road_export.h"
#include "town_records.h"

// Routes are read before the drawing so they can be checked against it; the export runs even when
// the drawing failed to load.
SetUpOutcome runSetUp(const SetUpSteps& steps)
{
    SetUpOutcome outcome;
    outcome.routesRead = loadRoutes();
    if (steps.afterRoutes)
        steps.afterRoutes();
    outcome.drawingRead = townScene.loadDrawing(drawingFileName, steps.boxLine);
    reportInvalidRouteSegments(townScene, routeTable);
    if (steps.beforeExport)
        steps.beforeExport();
    outcome.exported = exportRoadGraph();
    flushMessages();
    return outcome;
}

int runFileMode(const std::string& file, SetUpSteps steps, const std::function<bool()>& write)
{
    steps.boxLine = BoxLine::omit;
    const SetUpOutcome outcome = runSetUp(steps);
    bool written = false;
    if (!outcome.drawingRead)
        writeMessage("no drawing is loaded: %s is not written\n", file.c_str());
    else
        written = write();
    // One line is printed only when exactly one side was written; when both or neither were, it
    // stays silent.
    if (written && !outcome.exported)
        writeMessage(
            "%s is written; %s and %s are not\n", file.c_str(), lengthsFileName, matrixFileName);
    else if (!written && outcome.exported)
        writeMessage(
            "%s and %s are written; %s is not\n", lengthsFileName, matrixFileName, file.c_str());
    flushMessages();
    // Exit 0 needs routes, drawing and export all read or written and `write` to succeed.
    return outcome.complete() && written ? 0 : 1;
}
