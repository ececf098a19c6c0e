// libFuzzer target: the town drawing reader, normalisation and export.

#include "fuzz_support.h"

namespace {

RouteTable probeRoutes()
{
    // Entries inside, at the edge of and outside the segment table.
    RouteTable routes;
    routes.routeSegments[0] = {0, 1, 72};
    routes.routeSegments[1] = {-1, 73, 2147483647};
    for (int r = 0; r < routeCountInTable; ++r)
        routes.routeCounts[r] = static_cast<int32_t>(routes.routeSegments[r].size());
    return routes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return readAndUse(data, size, readDrawing, "fuzz.fig", [](TownScene& scene) {
        scene.normalize();
        static const RouteTable routes = probeRoutes();
        exportToNowhere(scene, routes);
    });
}
