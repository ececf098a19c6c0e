#pragma once
// The town's process-wide records: created at start, filled once by the
// set-up and kept until the process ends.

#include "route_table.h"
#include "town_scene.h"

extern TownScene townScene;
extern RouteTable routeTable;
