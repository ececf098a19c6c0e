// The one definition of each process-wide record of the viewer.

#include "records.h"

TownScene townScene;
RouteTable routeTable;
LabelFont labelFont;
ViewState viewState;
