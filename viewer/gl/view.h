#pragma once

// The windowed viewer: opens the GLUT window, builds the scene and enters the
// event loop, which does not return.
int runViewer(int argc, char** argv);
