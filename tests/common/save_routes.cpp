// Saves a few routes to the file named on the command line through the route
// planner's own writer, so that the output hazard table can aim the
// planner's save at links, devices and protected files like the programs'
// outputs. The town drawing counts as read, as in the planner.
// Usage: save_routes FILE   (exit 0 saved, 1 not saved: one line says why)

#include "route_file.h"
#include "route_table.h"
#include "standard_output.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    SettleStandardDescriptors("save_routes");
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_routes FILE\n");
        return 2;
    }
    RouteTable routes;
    routes.routeSegments = {{
        {0, 2, 8},
        {0, 2, 3, 10},
        {7, 19, 29},
        {0, 2, 8, 14, 22},
        {0, 2, 3, 5, 6},
        {7, 19, 29, 34},
    }};
    for (int route = 0; route < routeCountInTable; ++route)
        routes.routeCounts[route] = static_cast<int32_t>(routes.routeSegments[route].size());
    const std::string fault = writeRouteFile(argv[1], routes, {"town.fig"});
    if (fault.empty())
        return 0;
    std::fprintf(stderr, "save_routes: %s\n", fault.c_str());
    return 1;
}
