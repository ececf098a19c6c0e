#pragma once
// What both fuzz targets do with what they read: everything the viewer does
// with a scene and routes, with the files going nowhere.

#include "road_export.h"
#include "town_scene.h"
#include "route_table.h"
#include "records.h"

#include <cstdint>
#include <cstdio>

inline void exportToNowhere(const TownScene& scene, const RouteTable& routes)
{
    reportInvalidRouteSegments(scene, routes);
    const std::optional<ExportScale> scale = exportScale(scene);
    if (!scale)
        return;
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return;
    writeRouteLengths(sink, scene, routes, *scale);
    writeDistanceMatrix(sink, scene, *scale);
    std::fclose(sink);
}

// The input as a read-only stream, or none for an empty input.
inline std::FILE* openInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return nullptr;
    return fmemopen(const_cast<uint8_t*>(data), size, "r");
}
