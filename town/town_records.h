#pragma once
// The viewer's process-wide records: created at start, filled once by the
// set-up (the view state changed only by the window's callbacks) and kept
// until the process ends.

#include "label_font.h"
#include "route_table.h"
#include "town_scene.h"
#include "view_state.h"

extern TownScene townScene;
extern RouteTable routeTable;
extern LabelFont labelFont;
extern ViewState viewState;
