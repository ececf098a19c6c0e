// The viewer's window: GLUT callbacks and the frame timer; the picture and
// its camera are drawn by scene_list.

#include "view.h"

#include "gl_driver_pin.h"
#include "messages.h"
#include "scene_list.h"
#include "set_up.h"
#include "town_records.h"
#include "window_title.h"

#include <GL/freeglut.h>

#include <malloc.h>

#include <cstdlib>

static_assert(mouseLeftButton == GLUT_LEFT_BUTTON && mouseMiddleButton == GLUT_MIDDLE_BUTTON
    && mouseRightButton == GLUT_RIGHT_BUTTON);
static_assert(mouseDown == GLUT_DOWN && mouseUp == GLUT_UP);

namespace {

// The camera and mouse state, changed only by the window's callbacks.
ViewState viewState;

constexpr const char* windowTitle = "Маршруты";
constexpr unsigned frameIntervalMs = 10;
constexpr int frameTimerValue = 1;
constexpr unsigned char escapeKey = 27;

void onDisplay()
{
    drawSceneFrame(viewState);
    glutSwapBuffers();
}

void onTimer(int value)
{
    if (value != frameTimerValue)
        return;
    onDisplay();
    // Registered only after the frame is drawn, so frames never pile up.
    glutTimerFunc(frameIntervalMs, onTimer, frameTimerValue);
}

void onReshape(int width, int height)
{
    viewState.windowWidth = static_cast<float>(width);
    viewState.windowHeight = static_cast<float>(height);
    glViewport(0, 0, width, height);
}

void onKeyboard(unsigned char key, int, int)
{
    if (key == escapeKey)
        std::exit(0);
}

void onMouse(int button, int state, int x, int y)
{
    applyMouseEvent(viewState, button, state);
    writeMessage("%i %i %i %i\n", x, y, button, state);
    // A reader at the other end of a pipe sees each event as it happens.
    flushMessages();
}

void buildScene()
{
    runSetUp(sceneSetUpSteps());
}

}  // namespace

int runViewer(int argc, char** argv)
{
    // Software GL allocates and frees large buffers for every frame that
    // draws the labels; returning them to the system each time and faulting
    // them back in costs about a third of the frame rate. Keep them.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // GLUT takes its own options (-display, -geometry, ...); any other word,
    // such as the two the calculator passes, is left alone and ignored.
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(
        static_cast<int>(viewState.windowWidth), static_cast<int>(viewState.windowHeight));
    glutInitWindowPosition(0, 0);
    glutCreateWindow(windowTitle);
    setUtf8WindowTitle(windowTitle);
    pinGlDriverLibraries();

    glutDisplayFunc(onDisplay);
    glutMouseFunc(onMouse);
    glutTimerFunc(frameIntervalMs, onTimer, frameTimerValue);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);

    buildScene();
    glutMainLoop();
    return 0;
}
