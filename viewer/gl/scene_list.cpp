// The picture's display list: the scene content recorded through GL, and one
// frame drawn from it under a view state.

#include "scene_list.h"

#include "label_font.h"
#include "scene_content.h"
#include "town_records.h"

#include <GL/glu.h>

#include <cmath>
#include <numbers>

namespace {

// The window's camera: its field of view, top to bottom, and its depth range.
constexpr double fieldOfViewDegrees = 60.0;
constexpr double nearPlane = 0.1;
constexpr double farPlane = 50000.0;

// The block labels' font: built and drawn only here.
LabelFont labelFont;

// Records the picture into the display list being compiled.
class GlSceneSink final : public SceneSink {
public:
    void color(float red, float green, float blue) override { glColor3f(red, green, blue); }
    void pointSize(float size) override { glPointSize(size); }
    void lineWidth(float width) override { glLineWidth(width); }
    void begin(Primitive primitive) override
    {
        switch (primitive) {
        case Primitive::lineLoop:
            glBegin(GL_LINE_LOOP);
            break;
        case Primitive::lines:
            glBegin(GL_LINES);
            break;
        case Primitive::points:
            glBegin(GL_POINTS);
            break;
        }
    }
    void vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
    void end() override { glEnd(); }
    void text(
        const Vec3& origin, const Vec3& advance, const Vec3& height, const char* label) override
    {
        labelFont.drawText(origin, advance, height, label);
    }
};

}  // namespace

void prepareSceneGl()
{
    labelFont.build();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
}

void compileSceneList()
{
    GlSceneSink sink;
    glNewList(sceneList, GL_COMPILE);
    emitScene(townScene, routeTable, sink);
    glEndList();
}

SetUpSteps sceneSetUpSteps()
{
    SetUpSteps steps;
    steps.afterRoutes = prepareSceneGl;
    steps.beforeExport = compileSceneList;
    return steps;
}

namespace {

// The frustum of gluPerspective's camera cut to `rows` of a frame `height`
// rows high: the same near plane, sides and depth range, with its bottom
// and top at those rows' edges (an off-axis part of the whole frustum).
void multiplyRowsFrustum(double aspect, double height, const FrameRows& rows)
{
    const double halfAngle = fieldOfViewDegrees / 2 * std::numbers::pi / 180;
    const double top = nearPlane * std::tan(halfAngle);
    const double right = top * aspect;
    const double rowHeight = 2 * top / height;
    glFrustum(-right, right, -top + rowHeight * rows.bottom,
        -top + rowHeight * (rows.bottom + rows.count), nearPlane, farPlane);
}

}  // namespace

void drawSceneFrameRows(ViewState& view, const FrameRows& rows)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double height = view.windowHeight;
    // The whole frame keeps gluPerspective's own matrix, so the window and a
    // picture of one band share every term; glFrustum computes its terms
    // another way and may round one of them differently.
    if (rows.bottom == 0 && rows.count == height)
        gluPerspective(fieldOfViewDegrees, aspectRatio(view), nearPlane, farPlane);
    else
        multiplyRowsFrustum(aspectRatio(view), height, rows);
    // The camera goes on the projection matrix, so the model-view matrix
    // holds only the drawing's own turn.
    gluLookAt(0.0, -view.distance, -view.distance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    advanceAnimation(view);
    glRotatef(view.angle, 0.0f, 0.0f, 1.0f);
    glCallList(sceneList);
}

void drawSceneFrame(ViewState& view)
{
    drawSceneFrameRows(view, {0, static_cast<int>(view.windowHeight)});
}
