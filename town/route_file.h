#pragma once
// Writing the six routes as the route file the viewer reads.

#include "route_table.h"

#include <string>

// Six lines "N s1 … sN", decimal numbers without leading zeros.
std::string routeFileText(const RouteTable& routes);

// Writes the routes to `path` as a whole or not at all: the old file stays as
// it was until the new text is complete. A symbolic link is written through
// and kept, the file keeps its permission bits, and a file whose owner took
// away every write permission is refused. Returns "" on success, otherwise
// one line that says why (the old file is then unchanged).
std::string writeRouteFile(const std::string& path, const RouteTable& routes);
