#pragma once
// The daily mileage of all buses worked out from the routes: each bus drives
// its route once, so the mileage is the sum of buses × route length.

#include "route_table.h"
#include "town_scene.h"

#include <array>
#include <cstdint>
#include <string>

using RouteBuses = std::array<int32_t, routeCountInTable>;

struct RouteMileage {
    int64_t busCount = 0;  // buses on all routes together
    double km = 0;         // Σ buses × route length in km (len.txt's metres / 1000)
    // The sum in words: "2 × 8,50 + 1 × 9,50 = 26,5 км"; one term per route
    // that has buses, lengths to 0,01 km; "0 км" when no route has any.
    std::string formula;
    // The mileage field's text: km rounded to whole metres in the shortest
    // decimal-comma form ("26,5", "212", "8,125").
    std::string fieldText;
};

// Routes without a scale (no usable segment 1) count 0 km.
RouteMileage routeMileage(
    const TownScene& scene, const RouteTable& routes, const RouteBuses& buses);

// The field text of a mileage in km, as RouteMileage::fieldText.
std::string mileageFieldText(double km);

// A length in km as the formula gives it: to 0,01 km, decimal comma ("8,50").
std::string lengthKmText(double km);

// `busCount` buses spread over the routes that have roads: each gets the
// same share, and the first ones one more each until the rest is used up
// (9 over six routes: 2, 2, 2, 1, 1, 1). Nothing is put on an empty route;
// with no route that has roads, or a count below 1, all get 0.
RouteBuses spreadBuses(int64_t busCount, const RouteTable& routes);
