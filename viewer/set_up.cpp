// The set-up sequence shared by the window and the headless modes.

#include "set_up.h"

#include "messages.h"
#include "records.h"
#include "road_export.h"

bool runSetUp(const SetUpSteps& steps)
{
    loadRoutes();
    if (steps.afterRoutes)
        steps.afterRoutes();
    townScene.loadDrawing(drawingFileName);
    reportInvalidRouteSegments(townScene, routeTable);
    if (steps.beforeExport)
        steps.beforeExport();
    const bool exported = exportRoadGraph();
    flushMessages();
    return exported;
}
