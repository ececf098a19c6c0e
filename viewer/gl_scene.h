#pragma once
// The picture in GL, shared by the window and the offscreen picture: the
// display list compiled from the scene content, and one frame drawn from it
// under a view state.

#include "view_state.h"

// Builds the label font and sets the GL state the picture needs. Needs a
// current GL context.
void prepareSceneGl();

// Compiles display list 1 from townScene and routeTable.
void compileSceneList();

// Draws one frame of list 1 under `view` into the current buffer, taking the
// frame's animation step (the caller swaps or reads the buffer).
void drawSceneFrame(ViewState& view);
