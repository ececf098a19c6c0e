#pragma once
// The viewer's camera and mouse state, and how mouse events and frames change
// it. No GL here, so the rules can be checked without a display.

#include <cstdint>

// Mouse button and state numbers as GLUT reports them.
constexpr int mouseLeftButton = 0;
constexpr int mouseMiddleButton = 1;
constexpr int mouseRightButton = 2;
constexpr int mouseDown = 0;
constexpr int mouseUp = 1;

constexpr float spinStepLeft = 0.7f;
constexpr float spinStepRight = -0.7f;
constexpr float zoomInFactor = 0.98f;
// The float nearest 1/0.98, so n frames out undo n frames in.
constexpr float zoomOutFactor = static_cast<float>(1.0 / 0.98);

constexpr int32_t zoomMode = 0;
constexpr int32_t spinMode = 1;

struct ViewState {
    float angle = 180.0f;     // degrees about z, grows by spinStep each frame
    float spinStep = 0.0f;    // degrees per frame
    float distance = 2.0f;    // the eye stands at (0, -distance, -distance)
    float zoomFactor = 1.0f;  // distance is multiplied by it each frame
    int32_t mouseMode = spinMode;
    float windowWidth = 640.0f;
    float windowHeight = 480.0f;
};

// Applies one mouse event to the spin or zoom step, or switches the mode.
void applyMouseEvent(ViewState& view, int button, int state);

// The per-frame animation step, taken after the frame's camera is set.
void advanceAnimation(ViewState& view);

// Width over height for the perspective; a side of 0 pixels counts as one, so
// the projection stays finite.
float aspectRatio(const ViewState& view);
