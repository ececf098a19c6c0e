// Reads the six bus routes ("mars.dat") and reports route entries that name
// no road segment of the drawing.

#include "route_table.h"

#include "fault_texts.h"
#include "input_file.h"
#include "number_reader.h"
#include "town_records.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Room reserved up front is bounded: a count in the file is not trusted to
// size an allocation, the numbers that really follow it are.
constexpr int32_t largestReservation = 4096;

// Where in the route file a number was being read, for the fault that
// reports a number that could not be read.
struct RoutePlace {
    int route;
    int32_t number = 0;  // counted from 1; 0 for the route's count
    int32_t count = 0;
};

bool readRouteNumber(
    std::FILE* file, int32_t& value, const RoutePlace& place, std::vector<TownFault>& faults)
{
    const NumberRead result = readInteger(file, value);
    if (result == NumberRead::ok)
        return true;
    TownFault fault {.file = FaultFile::routes,
        .line = lineOfPosition(file),
        .kind = FaultKind::routeCountUnread,
        .route = place.route,
        .numbers = faultNumbers(static_cast<int>(result))};
    if (place.number != 0) {
        fault.kind = FaultKind::routeNumberUnread;
        fault.numbers.push_back(place.number);
        fault.numbers.push_back(place.count);
    }
    faults.push_back(std::move(fault));
    return false;
}

}  // namespace

bool readRoutesPart(std::FILE* file, RouteTable& out, std::vector<TownFault>& faults)
{
    const CNumberLocale cNumbers;
    out = RouteTable {};
    for (int route = 0; route < routeCountInTable; ++route) {
        int32_t count = 0;
        if (!readRouteNumber(file, count, {route}, faults))
            return false;
        if (count <= 0)
            continue;
        std::vector<int32_t>& segments = out.routeSegments[route];
        segments.reserve(std::min(count, largestReservation));
        for (int32_t n = 1; n <= count; ++n) {
            int32_t segment = 0;
            const bool read = readRouteNumber(file, segment, {route, n, count}, faults);
            if (read)
                segments.push_back(segment);
            // The count always tells how many numbers the table holds.
            out.routeCounts[route] = static_cast<int32_t>(segments.size());
            if (!read)
                return false;
        }
    }
    return true;
}

bool readRoutes(std::FILE* file, RouteTable& out, std::vector<TownFault>& faults)
{
    RouteTable table;
    if (!readRoutesPart(file, table, faults))
        return false;
    out = std::move(table);
    return true;
}

bool readRoutes(std::FILE* file, const char* name, RouteTable& out)
{
    std::vector<TownFault> faults;
    const bool read = readRoutes(file, out, faults);
    writeFaults(faults, name);
    return read;
}

bool loadRoutes()
{
    RouteTable table;
    // A broken file leaves no routes at all (table stays empty) rather than
    // a half-read table.
    const FileRead result = readInputFile(routeFileName, FaultFile::routes, readRoutes, table);
    if (result != FileRead::notRead)
        routeTable = std::move(table);
    return result == FileRead::read;
}

std::vector<TownFault> invalidRouteSegments(const TownScene& scene, const RouteTable& routes)
{
    std::vector<TownFault> faults;
    for (int route = 0; route < routeCountInTable; ++route) {
        std::unordered_set<int32_t> reported;
        for (const int32_t segment : routes.routeSegments[route]) {
            if (routeSegmentValid(scene, segment) || !reported.insert(segment).second)
                continue;
            faults.push_back({.file = FaultFile::routes,
                .kind = FaultKind::routeNamesMissingRoad,
                .road = segment,
                .route = route});
        }
    }
    return faults;
}

void reportInvalidRouteSegments(const TownScene& scene, const RouteTable& routes)
{
    writeFaults(invalidRouteSegments(scene, routes), routeFileName);
}
