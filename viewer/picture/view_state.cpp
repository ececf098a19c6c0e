/*
 * Turns mouse events into a spin or zoom step kept in ViewState and applies that step once per
 * frame. The middle button picks the mode: held, it zooms; released, it spins. Left and right set
 * the step while held.
 */
#include "view_state.h"

void applyMouseEvent(ViewState& view, int button, int state)
{
    if (state != mouseDown && state != mouseUp)
        return;
    const bool down = state == mouseDown;
    switch (button) {
    case mouseMiddleButton:
        view.mouseMode = down ? zoomMode : spinMode;
        break;
    case mouseLeftButton:
    case mouseRightButton: {
        const bool left = button == mouseLeftButton;
        // A release resets only the current mode's step, so a spin started before switching to
        // zoom keeps running.
        if (view.mouseMode == spinMode)
            view.spinStep = down ? (left ? spinStepLeft : spinStepRight) : 0.0f;
        else
            view.zoomFactor = down ? (left ? zoomInFactor : zoomOutFactor) : 1.0f;
        break;
    }
    default:
        break;
    }
}

void advanceAnimation(ViewState& view)
{
    view.angle = view.angle + view.spinStep;
    view.distance = view.distance * view.zoomFactor;
}

float aspectRatio(const ViewState& view)
{
    // A side of 0 or less counts as 1: a 0-pixel-high window gives width / 1, not a division by
    // zero.
    const float width = view.windowWidth > 0.0f ? view.windowWidth : 1.0f;
    const float height = view.windowHeight > 0.0f ? view.windowHeight : 1.0f;
    return width / height;
}
