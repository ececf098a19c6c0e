#pragma once
// The picture in GL, shared by the window and the offscreen picture: the
// display list compiled from the scene content, and one frame drawn from it
// under a view state.

#include "set_up.h"
#include "view_state.h"

// The set-up's GL steps: after the routes, the label font and the GL state
// the picture needs; before the export, display list 1 compiled from
// townScene and routeTable. Need a current GL context.
SetUpSteps sceneSetUpSteps();

// Draws one frame of list 1 under `view` into the current buffer, taking the
// frame's animation step (the caller swaps or reads the buffer).
void drawSceneFrame(ViewState& view);
