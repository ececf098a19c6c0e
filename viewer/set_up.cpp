// The set-up sequence shared by the window and the headless modes.

#include "set_up.h"

#include "messages.h"
#include "records.h"
#include "road_export.h"

SetUpOutcome runSetUp(const SetUpSteps& steps)
{
    SetUpOutcome outcome;
    // Routes are read first so afterRoutes runs before the drawing; the invalid-entry report needs
    // both records, so it follows loadDrawing.
    outcome.routesRead = loadRoutes();
    if (steps.afterRoutes)
        steps.afterRoutes();
    outcome.drawingRead = townScene.loadDrawing(drawingFileName, steps.boxLine);
    reportInvalidRouteSegments(townScene, routeTable);
    if (steps.beforeExport)
        steps.beforeExport();
    // The export runs even after a failed read; the outcome keeps each step's result separately.
    outcome.exported = exportRoadGraph();
    flushMessages();
    return outcome;
}

int reportModeOutcome(const SetUpOutcome& outcome, const std::string& file, bool fileWritten)
{
    if (fileWritten && !outcome.exported)
        writeMessage("%s is written; %s and %s are not\n", file.c_str(), lengthsFileName, matrixFileName);
    else if (!fileWritten && outcome.exported)
        writeMessage("%s and %s are written; %s is not\n", lengthsFileName, matrixFileName, file.c_str());
    flushMessages();
    // Status 0 needs every set-up step and the mode's own file; the message above covers only the
    // case where one of the two outputs was written.
    return outcome.complete() && fileWritten ? 0 : 1;
}
