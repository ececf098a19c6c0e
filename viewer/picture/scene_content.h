#pragma once
// The content of the picture's display list, in drawing order, handed to a
// sink: GL in the viewer, a recorder in the tests.

#include "route_table.h"
#include "town_scene.h"
#include "vec3.h"

enum class Primitive { lineLoop, lines, points };

// Which thing of the town the calls that follow draw, for sinks that keep
// them apart (block k, road segment k, route k, marker k).
enum class ScenePart { block, road, route, marker };

class SceneSink {
public:
    virtual ~SceneSink() = default;
    virtual void color(float red, float green, float blue) = 0;
    virtual void pointSize(float size) = 0;
    virtual void lineWidth(float width) = 0;
    virtual void begin(Primitive primitive) = 0;
    virtual void vertex(float x, float y, float z) = 0;
    virtual void end() = 0;
    virtual void text(const Vec3& origin, const Vec3& advance, const Vec3& height, const char* text)
        = 0;
    virtual void part(ScenePart, int) {}
};

// Block outlines with their labels, road segments, the six routes and the two
// markers. Route entries that name no segment of the scene draw nothing.
void emitScene(const TownScene& scene, const RouteTable& routes, SceneSink& sink);
