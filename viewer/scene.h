#pragma once
// The viewer's model of the town and the bus routes: the records that the
// readers fill once at start-up and that drawing and export read in place.

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

// One node of a PointList.
struct PointNode {
    float x = 0;
    float y = 0;
    PointNode* next = nullptr;
};

// Singly linked list of points, newest first. Owns its nodes.
class PointList {
public:
    PointNode* head = nullptr;
    int32_t count = 0;

    PointList() = default;
    PointList(const PointList&) = delete;
    PointList& operator=(const PointList&) = delete;
    PointList(PointList&& other) noexcept;
    PointList& operator=(PointList&& other) noexcept;
    ~PointList();

    void pushFront(float x, float y);
    void clear();
};

// One town block: its closed polyline in reverse file order.
struct BlockOutline {
    PointList points;
};

struct RoadPoint {
    float x = 0;
    float y = 0;
};

// One piece of road, its two points in file order.
struct RoadSegment {
    RoadPoint start;
    RoadPoint end;
};

// One marked place (marker 0: the depot, marker 1: the university).
struct MarkerPoint {
    float x = 0;
    float y = 0;
};

struct TownScene {
    std::vector<RoadSegment> segments;
    int32_t segmentCount = 0;
    std::array<MarkerPoint, 2> markers{};
    std::vector<BlockOutline> blocks;
    int32_t blockCount = 0;

    // Reads the drawing at path and normalises it; a file that cannot be
    // read leaves the scene empty (see the reader for the messages).
    void loadDrawing(const char* path);
    // Prints the blocks' bounding box and maps the scene into -1..1.
    void normalize();
};

constexpr int routeCountInTable = 6;

struct RouteTable {
    std::array<int32_t, routeCountInTable> routeCounts{};
    std::array<std::vector<int32_t>, routeCountInTable> routeSegments;
};

// The process-wide records, filled once during set-up.
extern TownScene townScene;
extern RouteTable routeTable;

// Reads "mars.dat" from the working folder into routeTable. A file that
// ends early or holds a non-number leaves routeTable empty (one line says why).
void loadRoutes();

// The readers behind loadDrawing and loadRoutes, on an open file. `name` is
// used in messages only. On success `out` receives the drawing (not yet
// normalised) or the six routes and the result is true; otherwise one line on
// stdout names the file and what was being read, `out` is left untouched and
// the result is false. In a route table read this way routeCounts[i] always
// equals routeSegments[i].size() (a count of 0 or less gives an empty route).
bool readDrawing(std::FILE* file, const char* name, TownScene& out);
bool readRoutes(std::FILE* file, const char* name, RouteTable& out);

// Reads one header line (at most bufferSize - 1 bytes kept) into buffer.
void readLine(std::FILE* file, char* buffer, std::size_t bufferSize);

// True when route entry `segment` names a segment of the scene; entries that
// do not are never used as an index.
inline bool routeSegmentValid(const TownScene& scene, int32_t segment)
{
    return segment >= 0 && segment < scene.segmentCount;
}

// Prints one line for each route entry that names no segment of the scene
// (route and number, once each). Called once after the drawing is loaded.
void reportInvalidRouteSegments(const TownScene& scene, const RouteTable& routes);
