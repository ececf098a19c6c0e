#pragma once
// What both fuzz targets do with what they read: everything the viewer does
// with a scene and routes, with the files going nowhere.

#include "road_export.h"
#include "route_table.h"
#include "town_scene.h"

#include <cstdint>
#include <cstdio>
#include <optional>

// Every count equals the size of its table: drawing and export rely on it.
inline bool countsMatchTables(const TownScene& scene)
{
    return scene.segmentCount == static_cast<int32_t>(scene.segments.size())
        && scene.blockCount == static_cast<int32_t>(scene.blocks.size());
}

inline bool countsMatchTables(const RouteTable& routes)
{
    for (int r = 0; r < routeCountInTable; ++r) {
        if (routes.routeCounts[r] != static_cast<int32_t>(routes.routeSegments[r].size()))
            return false;
    }
    return true;
}

inline void exportToNowhere(const TownScene& scene, const RouteTable& routes)
{
    reportInvalidRouteSegments(scene, routes);
    const std::optional<RoadScale> scale = exportScale(scene);
    if (!scale)
        return;
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return;
    writeRouteLengths(sink, scene, routes, *scale);
    writeDistanceMatrix(sink, scene, *scale);
    std::fclose(sink);
}

// Reads the input with `reader` into a Record; when it reads, checks the
// record's counts and hands it to `use`. An empty input reads nothing.
template <class Record, class Use>
int readAndUse(const uint8_t* data, std::size_t size,
    bool (*reader)(std::FILE*, const char*, Record&), const char* name, Use use)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!file)
        return 0;
    Record record;
    const bool read = reader(file, name, record);
    std::fclose(file);
    if (read) {
        if (!countsMatchTables(record))
            __builtin_trap();
        use(record);
    }
    return 0;
}
