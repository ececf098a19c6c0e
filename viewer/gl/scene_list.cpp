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

// gluPerspective's matrix with its rows cut to `rows` of `height`: the
// frustum from bottom + rows.bottom * rowHeight to bottom + (rows.bottom +
// rows.count) * rowHeight at the near plane, as glFrustum would make it, but
// from gluPerspective's own terms in double precision. glFrustum rounds its
// bounds and its terms to float, so its depth and width terms would differ
// from the window's in the last bit even for the whole frame.
void multiplyBandPerspective(double aspect, double height, const FrameRows& rows)
{
    const double halfAngle = fieldOfViewDegrees / 2 * std::numbers::pi / 180;
    const double cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    const double depth = farPlane - nearPlane;
    const double count = rows.count;
    // Column-major; the y row scales by the rows' share of the frame and
    // shifts their middle to the middle of the viewport.
    const double matrix[16] = {cotangent / aspect, 0, 0, 0, 0, cotangent * height / count, 0, 0, 0,
        (2.0 * rows.bottom + count - height) / count, -(farPlane + nearPlane) / depth, -1, 0, 0,
        -2 * nearPlane * farPlane / depth, 0};
    glMultMatrixd(matrix);
}

}  // namespace

void drawSceneFrameRows(ViewState& view, const FrameRows& rows)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double height = view.windowHeight;
    if (rows.bottom == 0 && rows.count == height)
        gluPerspective(fieldOfViewDegrees, aspectRatio(view), nearPlane, farPlane);
    else
        multiplyBandPerspective(aspectRatio(view), height, rows);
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
