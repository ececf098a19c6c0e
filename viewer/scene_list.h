#pragma once
// The picture of the scene as one GL display list, compiled once during the
// set-up and replayed by every frame. Both steps need a current GL context.

#include <GL/gl.h>

// The number of the display list; fixed, not allocated.
constexpr GLuint sceneList = 1;

// Builds the label font and enables what the picture needs (colour material,
// depth test); every other GL state stays at its default.
void prepareSceneGl();

// Records the picture of townScene and routeTable into sceneList.
void compileSceneList();
