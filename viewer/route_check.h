#pragma once
// Checks a route file against the drawing it goes with: numbers the route
// reader ("%i") would read otherwise than written, fewer than six routes,
// segment numbers the drawing does not have, and consecutive segments that
// share no end point.

#include "check_text.h"
#include "fig_check.h"
#include "route_table.h"

#include <string_view>
#include <vector>

std::vector<CheckFault> checkRoutes(std::string_view text, const CheckedDrawing& drawing);
