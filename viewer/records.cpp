/*
 * Defines the shared scene, route table, label font and view state that the viewer's other files
 * use.
 */
#include "records.h"

TownScene townScene;
RouteTable routeTable;
LabelFont labelFont;
ViewState viewState;
