// The picture's display list: the scene content recorded through GL.

#include "scene_list.h"

#include "records.h"
#include "scene_content.h"

namespace {

// Records the picture into the display list being compiled.
class GlSceneSink final : public SceneSink {
public:
    void color(float red, float green, float blue) override { glColor3f(red, green, blue); }
    void pointSize(float size) override { glPointSize(size); }
    void lineWidth(float width) override { glLineWidth(width); }
    // Each Primitive maps to the GL mode of the same shape, and emitScene pairs every begin with
    // an end.
    void begin(Primitive primitive) override
    {
        switch (primitive) {
        case Primitive::lineLoop: glBegin(GL_LINE_LOOP); break;
        case Primitive::lines: glBegin(GL_LINES); break;
        case Primitive::points: glBegin(GL_POINTS); break;
        }
    }
    void vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
    void end() override { glEnd(); }
    void text(const Vec3& origin, const Vec3& advance, const Vec3& height,
              const char* label) override
    {
        labelFont.drawText(origin, advance, height, label);
    }
};

} // namespace

void prepareSceneGl()
{
    // Runs before compileSceneList so the labels recorded into the list are drawn with a font that
    // is already built.
    labelFont.build();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
}

void compileSceneList()
{
    GlSceneSink sink;
    // GL_COMPILE records the calls without drawing them; because the list number is fixed,
    // compiling again replaces the earlier contents.
    glNewList(sceneList, GL_COMPILE);
    emitScene(townScene, routeTable, sink);
    glEndList();
}
