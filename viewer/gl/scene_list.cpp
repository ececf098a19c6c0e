// The picture's display list: the scene content recorded through GL, and one
// frame drawn from it under a view state.

#include "scene_list.h"

#include "label_font.h"
#include "scene_content.h"
#include "town_records.h"

#include <GL/glu.h>

namespace {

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

void drawSceneFrame(ViewState& view)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, aspectRatio(view), 0.1, 50000.0);
    // The camera goes on the projection matrix, so the model-view matrix
    // holds only the drawing's own turn.
    gluLookAt(0.0, -view.distance, -view.distance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    advanceAnimation(view);
    glRotatef(view.angle, 0.0f, 0.0f, 1.0f);
    glCallList(sceneList);
}
