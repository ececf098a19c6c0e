/*
 * Loads the working folder's town and prints the shortest way from the depot to the university,
 * then its length. If the drawing cannot be read whole, has no scale or has no such way, it prints
 * one line saying why and returns 1.
 */
#include "shortest_way.h"

#include "fault_texts.h"
#include "messages.h"
#include "planning_town.h"
#include "road_graph.h"
#include "route_file.h"
#include "ruler.h"

#include <string>

int runShortestWay()
{
    const PlanningTown town = loadPlanningTown(".");
    if (!town.drawingRead) {
        // The checker's or the reader's fault that says why.
        for (const TownFault& fault : town.faults)
            if (fault.file == FaultFile::drawing && !fault.note()) {
                writeMessage("%s\n", englishLine(fault).c_str());
                return 1;
            }
        writeMessage("%s cannot be read whole\n", drawingFileName);
        return 1;
    }
    if (!town.scale) {
        writeMessage("road segment 1 has no usable length, so there is no scale\n");
        return 1;
    }
    const std::optional<std::vector<int32_t>> way = shortestRoute(town.scene);
    if (!way) {
        writeMessage("no way leads from the depot to the university\n");
        return 1;
    }
    writeMessage("%s\n", routeLine(*way).c_str());
    writeMessage("%f\n", routeLength(town.scene, *way, *town.scale));
    return 0;
}
