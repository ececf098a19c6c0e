#pragma once
// Route lengths and the road network's distance matrix, written for use
// outside the viewer.

#include "output_file.h"
#include "route_table.h"
#include "ruler.h"
#include "town_scene.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The export's files in the working folder.
inline constexpr const char* lengthsFileName = "len.txt";
inline constexpr const char* matrixFileName = "mat.csv";

// Writes lengthsFileName (route lengths) and matrixFileName (road distance matrix) into
// the working folder from townScene and routeTable, as a run of their own.
// Returns true when both files were written; otherwise one message says why
// and neither old file is replaced.
bool exportRoadGraph();

// Writes both files' text from townScene and routeTable into outputs of a
// run that commits them; without a scale, says so and abandons both.
// Returns true when both texts were written whole.
bool writeRoadGraph(OutputFile& lengths, OutputFile& matrix);

// Prints the line of the output that failed and, when some were written
// and some not, which; true when all were written.
bool reportOutputs(const OutputRun::Outcome& outcome);

// The pieces of the export, for callers that write elsewhere than the
// working folder.

// Segments that never fill a matrix cell; segment 1 is the scale reference.
inline constexpr std::array<int32_t, 20> excludedSegments {
    1, 4, 9, 11, 12, 15, 21, 24, 25, 26, 28, 36, 45, 46, 52, 58, 59, 60, 61, 62};

// The scale of `scene` (ruler.h), or nothing (one message says why) when
// the scene has fewer than two segments or segment 1 has no usable length.
std::optional<RoadScale> exportScale(const TownScene& scene);

// The text of "len.txt": six lines "length of %i = %f". Route entries that
// name no segment of the scene are left out.
void writeRouteLengths(
    std::FILE* out, const TownScene& scene, const RouteTable& routes, const RoadScale& scale);

// The distinct end points of the roads in order of first appearance (each
// road's start, then its end): the nodes as "mat.csv" numbers them, and for
// every road the numbers of its two nodes.
struct RoadNodes {
    std::vector<RoadPoint> nodes;
    std::vector<int32_t> startNode;
    std::vector<int32_t> endNode;
};
RoadNodes roadNodes(const TownScene& scene);

// The text of "mat.csv": marker lines, header line and one row per node.
void writeDistanceMatrix(std::FILE* out, const TownScene& scene, const RoadScale& scale);
