// The one definition of each process-wide record of the town.

#include "town_records.h"

TownScene townScene;
RouteTable routeTable;
