// The content of the picture's display list, recorded in order from a small
// scene.

#include "scene_content.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns each SceneSink call into one text line. %g prints 6 significant digits, so 2.2f appears as
// "2.2" and 0.5f as "0.5", which keeps the expected lists readable.
class RecordingSink final : public SceneSink {
public:
    std::vector<std::string> log;

    void color(float r, float g, float b) override { add("color %g %g %g", r, g, b); }
    void pointSize(float size) override { add("pointSize %g", size); }
    void lineWidth(float width) override { add("lineWidth %g", width); }
    // Each primitive gets its own label, so a change of primitive shows up in the log.
    void begin(Primitive p) override
    {
        add(p == Primitive::lineLoop    ? "begin loop"
                : p == Primitive::lines ? "begin lines"
                                        : "begin points");
    }
    void vertex(float x, float y, float z) override { add("vertex %g %g %g", x, y, z); }
    void end() override { add("end"); }
    void text(const Vec3& o, const Vec3& a, const Vec3& h, const char* t) override
    {
        // %.4g rounds label coordinates to 4 significant digits, so a float such as -1.15f prints
        // as "-1.15".
        add("text '%s' at %.4g %.4g %.4g step %.4g %.4g %.4g up %.4g %.4g %.4g", t, o.x, o.y, o.z,
            a.x, a.y, a.z, h.x, h.y, h.z);
    }

private:
    // The implicit `this` is argument 1, so the format string is argument 2 and the variadic
    // arguments start at 3. vsnprintf cuts any line longer than 199 characters.
    __attribute__((format(printf, 2, 3))) void add(const char* format, ...)
    {
        char line[200];
        std::va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
        log.emplace_back(line);
    }
};

void addBlock(TownScene& scene, std::initializer_list<std::pair<float, float>> fileOrder)
{
    BlockOutline block;
    for (const auto& [x, y] : fileOrder)
        block.points.pushFront(x, y);
    scene.blocks.push_back(std::move(block));
    // blockCount is kept equal to blocks.size(), so the emitter and the vector agree on how many
    // blocks there are.
    scene.blockCount = static_cast<int32_t>(scene.blocks.size());
}

// Three blocks (labels "4", "5" and "10" by number; the second has no points),
// three road segments, two markers and routes with entries outside the table.
class SceneContent : public testing::Test {
protected:
    TownScene scene;
    RouteTable routes;

    void SetUp() override
    {
        addBlock(scene, {{0, 0}, {1.2f, 0}, {1.2f, 2.2f}, {0, 2.2f}, {0, 0}});
        // A block with no points, which must produce no output at all.
        addBlock(scene, {});
        addBlock(scene, {{-1, -1}, {-0.25f, -1}, {-0.25f, 0.2f}, {-1, -1}});
        scene.segments = {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}};
        scene.segmentCount = 3;
        scene.markers = {{{0.5f, 0.5f}, {-0.5f, 0.25f}}};
        // Six routes, each count matching its list's length. Routes 2 and 4 have no entries.
        routes.routeCounts = {2, 4, 0, 1, 0, 1};
        routes.routeSegments[0] = {2, 0};
        // Only 1 is a valid segment here; 3 is past the three segments, and -1 and 73 are out of
        // range.
        routes.routeSegments[1] = {3, -1, 1, 73};
        routes.routeSegments[3] = {1};
        routes.routeSegments[5] = {1};
    }

    std::vector<std::string> record()
    {
        // A fresh sink for each call, so logs never carry over between records.
        RecordingSink sink;
        emitScene(scene, routes, sink);
        return sink.log;
    }
};

TEST_F(SceneContent, ListHoldsBlocksRoadsRoutesAndMarkersInOrder)
{
    // Route 0 is drawn as segment 2, then segment 0, in entry order. Each route uses its own
    // colour and a negative z (route 0 at -0.05). A route with no drawable entry still emits an
    // empty begin/end pair.
    const std::vector<std::string> expected = {
        "color 1 1 1",
        "pointSize 5",
        "lineWidth 1",
        // Block 0: four corners, the repeated first point left out, label "4".
        "color 0 0.5 0.5",
        "begin loop",
        "vertex 0 0 0",
        "vertex 0 2.2 0",
        "vertex 1.2 2.2 0",
        "vertex 1.2 0 0",
        "end",
        "color 1 1 0",
        "text '4' at 0.1 0.1 0 step 1 0 0 up 0 2 0",
        // Block 1 has no points: nothing at all. Block 2: a triangle, label "10".
        "color 0 0.5 0.5",
        "begin loop",
        "vertex -1 -1 0",
        "vertex -0.25 0.2 0",
        "vertex -0.25 -1 0",
        "end",
        "color 1 1 0",
        "text '10' at -1.15 -0.9 0 step 0.5 0 0 up 0 1 0",
        // Road segments, one pair each.
        "color 0 0.3 0",
        "begin lines",
        "vertex 0 0 0",
        "vertex 1 0 0",
        "end",
        "color 0 0.3 0",
        "begin lines",
        "vertex 1 0 0",
        "vertex 1 1 0",
        "end",
        "color 0 0.3 0",
        "begin lines",
        "vertex 1 1 0",
        "vertex 0 1 0",
        "end",
        "lineWidth 3",
        "color 1 0 0",
        "begin lines",
        "vertex 1 1 -0.05",
        "vertex 0 1 -0.05",
        "vertex 0 0 -0.05",
        "vertex 1 0 -0.05",
        "end",
        // Entries 3, -1 and 73 name no segment: only segment 1 is drawn.
        "color 0.9 0 0",
        "begin lines",
        "vertex 1 0 -0.06",
        "vertex 1 1 -0.06",
        "end",
        "color 0.8 0 0",
        "begin lines",
        "end",
        "color 1 1 1",
        "begin lines",
        "vertex 1 0 -0.02",
        "vertex 1 1 -0.02",
        "end",
        "color 1 0.9 1",
        "begin lines",
        "end",
        "color 1 0.8 1",
        "begin lines",
        "vertex 1 0 -0.04",
        "vertex 1 1 -0.04",
        "end",
        "color 1 1 1",
        "begin points",
        "vertex 0.5 0.5 0",
        "end",
        "begin points",
        "vertex -0.5 0.25 0",
        "end",
    };
    EXPECT_EQ(record(), expected);
}

TEST_F(SceneContent, EmptySceneStillDrawsTheMarkersAtTheirPlaces)
{
    // What a missing drawing leaves: no blocks, no segments, markers at the origin;
    // the routes then name no segment and draw nothing.
    TownScene empty;
    // A default TownScene has no blocks and no segments, and its markers sit at the origin.
    RecordingSink sink;
    emitScene(empty, routes, sink);
    std::vector<std::string> expected
        = {"color 1 1 1", "pointSize 5", "lineWidth 1", "lineWidth 3"};
    // The six route colours, in route order, each expected with an empty begin/end pair because
    // the fixture's entries name no segment of the empty scene.
    const char* colors[] = {"color 1 0 0", "color 0.9 0 0", "color 0.8 0 0", "color 1 1 1",
        "color 1 0.9 1", "color 1 0.8 1"};
    for (const char* color : colors)
        expected.insert(expected.end(), {color, "begin lines", "end"});
    expected.insert(expected.end(),
        {"color 1 1 1", "begin points", "vertex 0 0 0", "end", "begin points", "vertex 0 0 0",
            "end"});
    EXPECT_EQ(sink.log, expected);
}

}  // namespace
