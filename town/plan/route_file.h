#pragma once
// Writing the six routes as the route file the viewer reads.

#include "output_file.h"
#include "route_table.h"

#include <optional>
#include <string>
#include <vector>

// One route as its line of the route file, "N s1 … sN" without the line
// feed: decimal numbers without leading zeros.
std::string routeLine(const std::vector<int32_t>& route);

// Six lines "N s1 … sN", decimal numbers without leading zeros.
std::string routeFileText(const RouteTable& routes);

// Writes the routes to `path` through the one output file (output_file.h):
// as a whole or not at all, through a symbolic link, never over `inputs`
// (the files the caller read besides the routes). Returns "" on success,
// otherwise one line that says why (the old file is then unchanged).
std::string writeRouteFile(
    const std::string& path, const RouteTable& routes, const std::vector<std::string>& inputs = {});
// ... the output file's error itself, for a window that says it in its own
// language; none on success.
std::optional<OutputError> saveRouteFile(
    const std::string& path, const RouteTable& routes, const std::vector<std::string>& inputs = {});
