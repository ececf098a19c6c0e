#pragma once
// The viewer's model of the town: the drawing's road segments, the two marked
// places and the block outlines, and the reader that fills it from "town.fig".

#include "point_list.h"
#include "town_fault.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// The drawing's file in the working folder.
inline constexpr const char* drawingFileName = "town.fig";

// One town block: its closed polyline in reverse file order.
struct BlockOutline {
    PointList points;
};

struct RoadPoint {
    float x = 0;
    float y = 0;
    // Exact equality: the one rule by which road ends meet.
    bool operator==(const RoadPoint&) const = default;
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

// Whether normalising prints the blocks' bounding box: the window's set-up
// and --export do; the modes that make a picture leave it out.
enum class BoxLine { print, omit };

// segmentCount and blockCount always equal the sizes of their tables: the
// reader sets both together, so readers of the scene need no clamp.
struct TownScene {
    std::vector<RoadSegment> segments;
    int32_t segmentCount = 0;
    std::array<MarkerPoint, 2> markers {};
    std::vector<BlockOutline> blocks;
    int32_t blockCount = 0;
    // The roads and markers as the file gives them, kept when the scene is
    // normalised: the route planner measures in the drawing's own units, so
    // that no rounding of the normalisation decides between two ways. Empty
    // for a scene never normalised, which is measured on its own points.
    std::vector<RoadSegment> drawnSegments;
    std::array<MarkerPoint, 2> drawnMarkers {};

    // Reads the drawing at path and normalises it. A file that cannot be
    // opened leaves the scene as it was; one that cannot be read whole
    // leaves it empty (one message says why). True when it was read whole.
    bool loadDrawing(const char* path, BoxLine boxLine = BoxLine::print);
    // Prints the blocks' bounding box and maps the scene into -1..1.
    void normalize(BoxLine boxLine = BoxLine::print);
};

// The reader behind loadDrawing, on an open file. On success `out` receives
// the drawing (not yet normalised) and the result is true; otherwise
// `faults` gets one record of what could not be read, `out` is left
// untouched and the result is false.
bool readDrawing(std::FILE* file, TownScene& out, std::vector<TownFault>& faults);
// ... printing its fault as the viewer does, naming the file `name`.
bool readDrawing(std::FILE* file, const char* name, TownScene& out);

// Maps `scene` as normalize() does, without a word; false (the scene left as
// it was) where normalize() would leave the drawing unscaled.
bool normalizeQuietly(TownScene& scene);

// The same reader for the route planner, which shows what it can: `out` is
// replaced by what was read before a failure (markers, the blocks' points,
// whole roads; counts matching the tables) as well as after success.
bool readDrawingPart(std::FILE* file, TownScene& out, std::vector<TownFault>& faults);

// Reads one header line (at most bufferSize - 1 bytes kept) into buffer.
void readLine(std::FILE* file, char* buffer, std::size_t bufferSize);
