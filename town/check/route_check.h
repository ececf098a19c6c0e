#pragma once
// Checks a route file against the drawing it goes with: numbers the route
// reader ("%i") would read otherwise than written, fewer than six routes,
// counts that do not match a route's line, segment numbers the drawing does
// not have, and routes whose roads cannot be driven one after the other.

#include "check_text.h"
#include "fig_check.h"
#include "route_table.h"

#include <string_view>
#include <vector>

std::vector<TownFault> checkRoutes(std::string_view text, const CheckedDrawing& drawing);
