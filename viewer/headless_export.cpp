#include "headless_export.h"

#include "road_export.h"
#include "scene.h"

int runHeadlessExport()
{
    // The set-up's order: routes, then the drawing, then the export.
    loadRoutes();
    townScene.loadDrawing("town.fig");
    reportInvalidRouteSegments(townScene, routeTable);
    return exportRoadGraph() ? 0 : 1;
}
