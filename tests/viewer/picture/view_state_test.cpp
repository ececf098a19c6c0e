// How mouse events and frames change the viewer's camera state.

#include "test_support.h"
#include "view_state.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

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

INSTANTIATE_TEST_SUITE_P(Table, MouseTableTest,
    testing::Values(MouseCase {"spin_left_down", 1, 0, 0, 0.7f, 0.5f, 1},
        MouseCase {"spin_left_up", 1, 0, 1, 0.0f, 0.5f, 1},
        MouseCase {"spin_right_down", 1, 2, 0, -0.7f, 0.5f, 1},
        MouseCase {"spin_right_up", 1, 2, 1, 0.0f, 0.5f, 1},
        MouseCase {"spin_middle_down", 1, 1, 0, 0.35f, 0.5f, 0},
        MouseCase {"spin_middle_up", 1, 1, 1, 0.35f, 0.5f, 1},
        MouseCase {"spin_wheel_button", 1, 3, 0, 0.35f, 0.5f, 1},
        MouseCase {"zoom_left_down", 0, 0, 0, 0.35f, 0.98f, 0},
        MouseCase {"zoom_left_up", 0, 0, 1, 0.35f, 1.0f, 0},
        MouseCase {"zoom_right_down", 0, 2, 0, 0.35f, std::bit_cast<float>(0x3F829CBCu), 0},
        MouseCase {"zoom_right_up", 0, 2, 1, 0.35f, 1.0f, 0},
        MouseCase {"zoom_middle_down", 0, 1, 0, 0.35f, 0.5f, 0},
        MouseCase {"zoom_middle_up", 0, 1, 1, 0.35f, 0.5f, 1},
        MouseCase {"zoom_wheel_button", 0, 4, 1, 0.35f, 0.5f, 0}),
    rowName);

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

TEST(ViewState, ZoomOutIsTheFloatNearestTheInverseOfZoomIn)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(zoomOutFactor), 0x3F829CBCu);
}

// A mouse event, or with `frames` > 0 that many frames.
struct Step {
    int button = 0;
    int state = 0;
    int frames = 0;
};
constexpr Step press(int button)
{
    return {button, mouseDown};
}
constexpr Step release(int button)
{
    return {button, mouseUp};
}
constexpr Step frames(int count)
{
    return {0, 0, count};
}

// What a sequence of mouse events and frames does to the view, from the start.
struct MotionCase {
    const char* name;
    std::vector<Step> steps;
    float angle;
    float distance;
    float tolerance;  // float rounding over many frames
};

class MotionTest : public testing::TestWithParam<MotionCase> {};

TEST_P(MotionTest, EndsAtItsAngleAndDistance)
{
    ViewState view;
    for (const Step& step : GetParam().steps) {
        if (step.frames == 0)
            applyMouseEvent(view, step.button, step.state);
        for (int frame = 0; frame < step.frames; ++frame)
            advanceAnimation(view);
    }
    EXPECT_NEAR(view.angle, GetParam().angle, GetParam().tolerance);
    EXPECT_NEAR(view.distance, GetParam().distance, GetParam().tolerance);
}

constexpr int left = mouseLeftButton;
constexpr int middle = mouseMiddleButton;
constexpr int right = mouseRightButton;

INSTANTIATE_TEST_SUITE_P(Frames, MotionTest,
    testing::Values(
        // 0.7 degrees a frame while the left button is held, -0.7 for the right.
        MotionCase {"spin_left", {press(left), frames(10)}, 187.0f, 2.0f, 1e-3f},
        MotionCase {"spin_right_after_left", {press(left), frames(10), press(right), frames(20)},
            173.0f, 2.0f, 1e-3f},
        MotionCase {"spin_stops_on_release", {press(right), frames(20), release(right), frames(5)},
            166.0f, 2.0f, 1e-3f},
        // 2 % nearer a frame; as many frames out undo them.
        MotionCase {"zoom_in", {press(middle), press(left), frames(50)}, 180.0f, 0.72834f, 1e-5f},
        MotionCase {"zoom_out_undoes_zoom_in",
            {press(middle), press(left), frames(50), release(left), press(right), frames(50)},
            180.0f, 2.0f, 1e-4f},
        // Left up in spin mode stops a spin only: the zoom goes on.
        MotionCase {"zoom_goes_on_after_leaving_zoom_mode",
            {press(middle), press(left), release(middle), release(left), frames(1)}, 180.0f,
            2.0f * 0.98f, 0.0f}),
    rowName);

struct AspectCase {
    float width;
    float height;
    float aspect;
};

TEST(ViewState, AspectIsWidthOverHeightAndAZeroSideCountsAsOne)
{
    const AspectCase cases[] = {{640, 480, 640.0f / 480.0f}, {300, 600, 0.5f}, {640, 0, 640.0f},
        {0, 480, 1.0f / 480.0f}, {0, 0, 1.0f}};
    for (const AspectCase& c : cases) {
        ViewState view;
        view.windowWidth = c.width;
        view.windowHeight = c.height;
        EXPECT_EQ(aspectRatio(view), c.aspect) << c.width << " x " << c.height;
    }
}

}  // namespace
