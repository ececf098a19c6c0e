// The set-up sequence shared by the window and the headless modes.

#include "set_up.h"

#include "messages.h"
#include "road_export.h"
#include "town_files.h"
#include "town_records.h"

#include <cerrno>

namespace {

// The routes, then the drawing, with the caller's steps between, up to the
// export.
SetUpOutcome readTown(const SetUpSteps& steps)
{
    SetUpOutcome outcome;
    outcome.routesRead = loadRoutes();
    if (steps.afterRoutes)
        steps.afterRoutes();
    outcome.drawingRead = townScene.loadDrawing(drawingFileName, steps.boxLine);
    reportInvalidRouteSegments(townScene, routeTable);
    if (steps.beforeExport)
        steps.beforeExport();
    return outcome;
}

}  // namespace

SetUpOutcome runSetUp(const SetUpSteps& steps)
{
    SetUpOutcome outcome = readTown(steps);
    outcome.exported = exportRoadGraph();
    flushMessages();
    return outcome;
}

int runFileMode(
    const std::string& file, SetUpSteps steps, const std::function<bool(OutputFile&)>& write)
{
    // Every file of the run is looked at before any is written or read.
    OutputRun run(townInputs());
    OutputFile& lengths = run.Add(lengthsFileName);
    OutputFile& matrix = run.Add(matrixFileName);
    OutputFile& output = run.Add(file);
    if (const std::optional<OutputError> refused = run.Open()) {
        writeMessage("%s\n", OutputErrorLine(*refused).c_str());
        flushMessages();
        return 1;
    }
    steps.boxLine = BoxLine::omit;
    SetUpOutcome outcome = readTown(steps);
    writeRoadGraph(lengths, matrix);
    if (!outcome.drawingRead) {
        writeMessage("no drawing is loaded: %s is not written\n", file.c_str());
        output.Abandon();
    } else if (!write(output) && !output.Failed()) {
        output.Fail(EIO);
    }
    const bool written = reportOutputs(run.Commit());
    flushMessages();
    return outcome.routesRead && outcome.drawingRead && written ? 0 : 1;
}
