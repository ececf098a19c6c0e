// libFuzzer target: the route file reader and the route lengths.

#include "fuzz_support.h"

namespace {

TownScene probeScene()
{
    // 73 roads of different lengths, road 1 the unit.
    TownScene scene;
    for (int k = 0; k < 73; ++k)
        scene.segments.push_back(RoadSegment {{float(k), 0}, {float(k), float(k % 5 + 1)}});
    scene.segments[1].end.y = 1;
    scene.segmentCount = 73;
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return readAndUse(data, size, readRoutes, "fuzz.dat", [](RouteTable& routes) {
        static const TownScene scene = probeScene();
        exportToNowhere(scene, routes);
    });
}
