// How mouse events and frames change the viewer's camera state.

#include "view_state.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// modeBefore and modeAfter are the mouseMode before and after one event; button and state are
// passed to applyMouseEvent as given; spinStep and zoomFactor are the values expected after it.
struct MouseCase {
    const char* name;
    int32_t modeBefore;
    int button;
    int state;
    float spinStep;
    float zoomFactor;
    int32_t modeAfter;
};

// Each case starts from a state with a spin and a zoom under way, so a field
// that a row must not touch would show a change.
class MouseTableTest : public testing::TestWithParam<MouseCase> {};

// The start values 0.35 and 0.5 are ones no event sets, so a row that must leave a field alone
// shows that field unchanged. angle and distance must keep their defaults, because only
// advanceAnimation moves them.
TEST_P(MouseTableTest, EventChangesOnlyTheFieldOfItsRow)
{
    const MouseCase& c = GetParam();
    ViewState view;
    view.spinStep = 0.35f;
    view.zoomFactor = 0.5f;
    view.mouseMode = c.modeBefore;
    applyMouseEvent(view, c.button, c.state);
    EXPECT_EQ(view.spinStep, c.spinStep);
    EXPECT_EQ(view.zoomFactor, c.zoomFactor);
    EXPECT_EQ(view.mouseMode, c.modeAfter);
    EXPECT_EQ(view.angle, 180.0f);
    EXPECT_EQ(view.distance, 2.0f);
}

// The rows show these rules. In mode 1, left down sets the step to 0.7, right down sets it to
// -0.7, and releasing either sets it to 0. In mode 0, left down sets the zoom factor to 0.98,
// right down sets it to the zoomOutFactor bit pattern, and releasing either sets it to 1. Middle
// down switches mode 1 to 0 and middle up switches mode 0 to 1. Buttons 3 and 4 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, MouseTableTest,
    testing::Values(
        MouseCase{"spin_left_down", 1, 0, 0, 0.7f, 0.5f, 1},
        MouseCase{"spin_left_up", 1, 0, 1, 0.0f, 0.5f, 1},
        MouseCase{"spin_right_down", 1, 2, 0, -0.7f, 0.5f, 1},
        MouseCase{"spin_right_up", 1, 2, 1, 0.0f, 0.5f, 1},
        MouseCase{"spin_middle_down", 1, 1, 0, 0.35f, 0.5f, 0},
        MouseCase{"spin_middle_up", 1, 1, 1, 0.35f, 0.5f, 1},
        MouseCase{"spin_wheel_button", 1, 3, 0, 0.35f, 0.5f, 1},
        MouseCase{"zoom_left_down", 0, 0, 0, 0.35f, 0.98f, 0},
        MouseCase{"zoom_left_up", 0, 0, 1, 0.35f, 1.0f, 0},
        MouseCase{"zoom_right_down", 0, 2, 0, 0.35f, std::bit_cast<float>(0x3F829CBCu), 0},
        MouseCase{"zoom_right_up", 0, 2, 1, 0.35f, 1.0f, 0},
        MouseCase{"zoom_middle_down", 0, 1, 0, 0.35f, 0.5f, 0},
        MouseCase{"zoom_middle_up", 0, 1, 1, 0.35f, 0.5f, 1},
        MouseCase{"zoom_wheel_button", 0, 4, 1, 0.35f, 0.5f, 0}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// A default ViewState starts in spin mode with no spin and no zoom under way, in a 640 × 480
// window.
TEST(ViewState, StartsTurnedHalfWayAndTwoUnitsAway)
{
    const ViewState view;
    EXPECT_EQ(view.angle, 180.0f);
    EXPECT_EQ(view.spinStep, 0.0f);
    EXPECT_EQ(view.distance, 2.0f);
    EXPECT_EQ(view.zoomFactor, 1.0f);
    EXPECT_EQ(view.mouseMode, spinMode);
    EXPECT_EQ(view.windowWidth, 640.0f);
    EXPECT_EQ(view.windowHeight, 480.0f);
}

// Compares bits rather than values, so the exact float is fixed, not just one within a tolerance.
TEST(ViewState, ZoomOutIsTheFloatNearestTheInverseOfZoomIn)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(zoomOutFactor), 0x3F829CBCu);
}

// Middle down enters zoom mode, then left down zooms in. 50 frames at 0.98 each give 2 × 0.98^50 ≈
// 0.73 < 0.74. Fifty frames at zoomOutFactor must then bring the distance back within 1e-4 of 2.
// Float rounding over 100 products is why an exact match is not required.
TEST(ViewState, FramesOfZoomOutUndoAsManyOfZoomIn)
{
    ViewState view;
    applyMouseEvent(view, mouseMiddleButton, mouseDown);
    applyMouseEvent(view, mouseLeftButton, mouseDown);
    for (int frame = 0; frame < 50; ++frame)
        advanceAnimation(view);
    EXPECT_LT(view.distance, 2.0f * 0.37f);
    applyMouseEvent(view, mouseLeftButton, mouseUp);
    applyMouseEvent(view, mouseRightButton, mouseDown);
    for (int frame = 0; frame < 50; ++frame)
        advanceAnimation(view);
    EXPECT_NEAR(view.distance, 2.0f, 1e-4f);
    EXPECT_EQ(view.angle, 180.0f);
}

// Each frame adds spinStep to angle: 10 frames at 0.7 turn 180 to 187, then 20 frames at -0.7 turn
// 187 to 173. After the right button is released the step is 0, so a further frame leaves 173. The
// distance is never touched.
TEST(ViewState, SpinTurnsByItsStepEachFrame)
{
    ViewState view;
    applyMouseEvent(view, mouseLeftButton, mouseDown);
    for (int frame = 0; frame < 10; ++frame)
        advanceAnimation(view);
    EXPECT_NEAR(view.angle, 187.0f, 1e-3f);
    applyMouseEvent(view, mouseRightButton, mouseDown);
    for (int frame = 0; frame < 20; ++frame)
        advanceAnimation(view);
    EXPECT_NEAR(view.angle, 173.0f, 1e-3f);
    applyMouseEvent(view, mouseRightButton, mouseUp);
    advanceAnimation(view);
    EXPECT_NEAR(view.angle, 173.0f, 1e-3f);
    EXPECT_EQ(view.distance, 2.0f);
}

// Releasing the middle button first returns to spin mode. The left release is then read as ending
// a spin and leaves the zoom factor at 0.98, so the next frame still shrinks the distance to 2 ×
// 0.98.
TEST(ViewState, ZoomGoesOnAfterLeavingZoomModeWithTheButtonHeld)
{
    ViewState view;
    applyMouseEvent(view, mouseMiddleButton, mouseDown);
    applyMouseEvent(view, mouseLeftButton, mouseDown);
    applyMouseEvent(view, mouseMiddleButton, mouseUp);
    applyMouseEvent(view, mouseLeftButton, mouseUp); // now in spin mode: stops a spin only
    EXPECT_EQ(view.zoomFactor, 0.98f);
    EXPECT_EQ(view.spinStep, 0.0f);
    advanceAnimation(view);
    EXPECT_EQ(view.distance, 2.0f * 0.98f);
}

struct AspectCase {
    float width;
    float height;
    float aspect;
};

// Either side that is 0 is used as 1: 640 × 0 gives 640 / 1 = 640, 0 × 480 gives 1 / 480, and 0 ×
// 0 gives 1.
TEST(ViewState, AspectIsWidthOverHeightAndAZeroSideCountsAsOne)
{
    const AspectCase cases[] = {{640, 480, 640.0f / 480.0f}, {300, 600, 0.5f}, {640, 0, 640.0f}, {0, 480, 1.0f / 480.0f}, {0, 0, 1.0f}};
    for (const AspectCase& c : cases) {
        ViewState view;
        view.windowWidth = c.width;
        view.windowHeight = c.height;
        EXPECT_EQ(aspectRatio(view), c.aspect) << c.width << " x " << c.height;
    }
}

} // namespace
