#pragma once
// The picture of the scene as one GL display list, compiled once during the
// set-up and replayed by every frame. Both steps need a current GL context.

#include "set_up.h"
#include "view_state.h"

#include <GL/gl.h>

// The number of the display list; fixed, not allocated.
constexpr GLuint sceneList = 1;

// Builds the label font and enables what the picture needs (colour material,
// depth test); every other GL state stays at its default.
void prepareSceneGl();

// Records the picture of townScene and routeTable into sceneList.
void compileSceneList();

// The set-up's GL steps for every mode that draws: prepareSceneGl after the
// routes, compileSceneList before the export.
SetUpSteps sceneSetUpSteps();

// Draws one frame of sceneList under `view` into the current buffer, taking
// the frame's animation step (the caller swaps or reads the buffer).
void drawSceneFrame(ViewState& view);

// Rows of a frame, counted from its bottom row as GL counts them.
struct FrameRows {
    int bottom = 0;
    int count = 0;
};

// Draws only `rows` of the frame of `view`'s window size, into a viewport of
// exactly those rows: the same camera, its frustum cut to them. The whole
// frame's rows draw it as drawSceneFrame does, bit for bit.
void drawSceneFrameRows(ViewState& view, const FrameRows& rows);
