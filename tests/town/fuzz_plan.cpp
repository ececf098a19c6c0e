// libFuzzer target: the route planner's path. The input is a drawing and a
// route file, split at the first NUL byte (no NUL: no route file). The town
// is loaded as the planner loads it, then the shortest way, a click on every
// road for every route, the states and the mileage; what must hold is
// checked, and a breach traps.

#include "planning_town.h"
#include "road_graph.h"
#include "route_mileage.h"
#include "route_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Clicks are tried on this many roads at most, so that one input stays fast.
constexpr int32_t kRoadsClicked = 120;
// A bus count that leaves some routes a remainder when spread.
constexpr int64_t kBuses = 9;

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void writeFile(const std::filesystem::path& path, std::string_view text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// A folder of this process's own, emptied for each input and removed at
// exit, so that replaying a corpus in every test run leaves nothing behind.
struct OwnFolder {
    std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("fuzz-plan-" + std::to_string(getpid()));
    OwnFolder() { std::filesystem::create_directories(path); }
    ~OwnFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& folder()
{
    static const OwnFolder own;
    return own.path;
}

bool roadTwiceInARow(const std::vector<int32_t>& roads, std::size_t from)
{
    for (std::size_t i = from; i + 1 < roads.size(); ++i)
        if (roads[i] == roads[i + 1])
            return true;
    return false;
}

void clickEveryRoad(const TownScene& scene, const std::vector<int32_t>& route)
{
    const int32_t last = route.empty() ? -1 : route.back();
    for (int32_t road = -1; road <= std::min(scene.segmentCount, kRoadsClicked); ++road) {
        const std::vector<int32_t> extended = extendRoute(scene, route, road);
        if (!routeSegmentValid(scene, road)) {
            check(extended == route);
        } else if (road == last) {
            check(extended.size() + 1 == route.size());
            check(std::equal(extended.begin(), extended.end(), route.begin()));
        } else {
            // The route stays as it was, and grows to end with the road; the
            // way added never has a road follow itself.
            check(extended.size() > route.size() && extended.back() == road);
            check(std::equal(route.begin(), route.end(), extended.begin()));
            const std::size_t added = route.empty() ? 0 : route.size() - 1;
            if (extended.size() > route.size() + 1)
                check(!roadTwiceInARow(extended, added));
        }
        routeState(scene, extended);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    std::filesystem::remove(folder() / routeFileName);
    writeFile(folder() / drawingFileName, input.substr(0, split));
    if (split != std::string_view::npos)
        writeFile(folder() / routeFileName, input.substr(split + 1));

    const PlanningTown town = loadPlanningTown(folder().string());
    const TownScene& scene = town.scene;
    check(scene.segmentCount == static_cast<int32_t>(scene.segments.size()));
    for (int r = 0; r < routeCountInTable; ++r)
        check(town.routes.routeCounts[r]
            == static_cast<int32_t>(town.routes.routeSegments[r].size()));

    if (const std::optional<std::vector<int32_t>> shortest = shortestRoute(scene)) {
        // The way found drives from the depot to the university.
        const RouteFault fault = routeState(scene, *shortest).fault;
        check(fault == RouteFault::none || fault == RouteFault::empty);
        check(!roadTwiceInARow(*shortest, 0));
    }
    for (const std::vector<int32_t>& route : town.routes.routeSegments) {
        routeState(scene, route);
        clickEveryRoad(scene, route);
    }
    const RouteMileage mileage = routeMileage(scene, town.routes, spreadBuses(kBuses, town.routes));
    check(!(mileage.km < 0));
    return 0;
}
