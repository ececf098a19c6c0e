// Route lengths ("len.txt") and the directed distance matrix of the road
// network ("mat.csv"), in metres, with road segment 1 as the 1000 m reference.

#include "road_export.h"

#include "matrix_cell.h"
#include "messages.h"
#include "output_file.h"
#include "ruler.h"
#include "town_files.h"
#include "town_records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The value written into every matrix cell that no road fills.
constexpr double noRoad = 100000.0;

// For each row (end node), the sorted columns (start nodes) whose cell is
// filled: the highest-numbered segment from column to row decides, and an
// excluded deciding segment leaves the cell empty.
std::vector<std::vector<int32_t>> filledColumnsByRow(const TownScene& scene, const RoadNodes& graph)
{
    // Segment numbers at or past segmentCount are skipped, so the index stays inside the flags.
    std::vector<char> excluded(static_cast<std::size_t>(scene.segmentCount), 0);
    for (const int32_t k : excludedSegments) {
        if (k < scene.segmentCount)
            excluded[k] = 1;
    }

    std::unordered_map<uint64_t, int32_t> decidingSegment;
    decidingSegment.reserve(static_cast<std::size_t>(scene.segmentCount));
    for (int32_t k = 0; k < scene.segmentCount; ++k) {
        // The key packs the end node into the high 32 bits and the start node into the low ones:
        // for end 3 and start 5 it is (3 << 32) | 5, so the row is key >> 32 and the column is the
        // low half.
        const uint64_t cell = static_cast<uint64_t>(graph.endNode[k]) << 32
            | static_cast<uint32_t>(graph.startNode[k]);
        // Because k rises, a later segment between the same two nodes overwrites an earlier one.
        // If that last segment is excluded, the cell stays empty even when an earlier segment
        // between the same nodes is not excluded.
        decidingSegment[cell] = k;  // later segments have higher numbers
    }

    std::vector<std::vector<int32_t>> filled(graph.nodes.size());
    for (const auto& [cell, k] : decidingSegment) {
        if (!excluded[k])
            filled[cell >> 32].push_back(static_cast<int32_t>(cell & 0xffffffffu));
    }
    // The map yields cells in no fixed order. writeDistanceMatrix needs each row's columns in
    // ascending order to copy the empty cells between them.
    for (std::vector<int32_t>& columns : filled)
        std::sort(columns.begin(), columns.end());
    return filled;
}

float cellDistance(const RoadPoint& column, const RoadPoint& row, float factor)
{
    // The drawn length is scaled by the factor and metresPerReference in double and only then
    // narrowed to float, the value the cell prints.
    const double metres
        = drawnLength(column, row) * static_cast<double>(factor) * metresPerReference;
    return static_cast<float>(metres);
}

void appendInt(std::string& text, int32_t value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

void writeMarkerLines(std::FILE* out, const TownScene& scene, const RoadNodes& graph)
{
    const MarkerPoint& depot = scene.markers[0];
    const MarkerPoint& university = scene.markers[1];
    // A node is written for each marker whose point it matches: the depot as "i;", the university
    // as "i" and a line end. A marker that matches no node writes nothing, and the blank line
    // below still closes the marker lines.
    for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
        if (samePoint(graph.nodes[i], depot.x, depot.y))
            std::fprintf(out, "%i;", static_cast<int>(i));
        if (samePoint(graph.nodes[i], university.x, university.y))
            std::fprintf(out, "%i\n", static_cast<int>(i));
    }
    std::fputs("\n", out);
}

void writeHeaderLine(std::FILE* out, std::size_t nodeCount)
{
    std::string line;
    // Each number is preceded by ';', so the row-number column has an empty header: three nodes
    // give ";0;1;2".
    for (std::size_t j = 0; j < nodeCount; ++j) {
        line.push_back(';');
        appendInt(line, static_cast<int32_t>(j));
    }
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), out);
}

}  // namespace

RoadNodes roadNodes(const TownScene& scene)
{
    RoadNodes graph;
    PointNumbers numbers;
    // numbers.add returns the number already given to a point it has seen, and a point is pushed
    // only when it is new. A node's number is therefore its index in graph.nodes.
    auto nodeFor = [&](const RoadPoint& p) {
        const auto [node, added] = numbers.add(p);
        if (added)
            graph.nodes.push_back(p);
        return node;
    };
    for (int32_t k = 0; k < scene.segmentCount; ++k) {
        graph.startNode.push_back(nodeFor(scene.segments[k].start));
        graph.endNode.push_back(nodeFor(scene.segments[k].end));
    }
    return graph;
}

std::optional<RoadScale> exportScale(const TownScene& scene)
{
    const std::optional<RoadScale> scale = measureScale(scene);
    if (scale)
        return scale;
    // Fewer than two segments is reported as no network; otherwise segment 1 gave no usable
    // length.
    if (scene.segmentCount < 2)
        writeMessage("no road network is loaded: %s and %s are not written\n", lengthsFileName,
            matrixFileName);
    else
        writeMessage("road segment 1 has no usable length, so there is no scale: %s and %s are not "
                     "written\n",
            lengthsFileName, matrixFileName);
    return std::nullopt;
}

void writeRouteLengths(
    std::FILE* out, const TownScene& scene, const RouteTable& routes, const RoadScale& scale)
{
    for (int route = 0; route < routeCountInTable; ++route)
        std::fprintf(out, "length of %i = %f\n", route,
            routeLength(scene, routes.routeSegments[route], scale));
}

void writeDistanceMatrix(std::FILE* out, const TownScene& scene, const RoadScale& scale)
{
    const RoadNodes graph = roadNodes(scene);
    const std::size_t nodeCount = graph.nodes.size();
    const std::vector<std::vector<int32_t>> filled = filledColumnsByRow(scene, graph);

    writeMarkerLines(out, scene, graph);
    writeHeaderLine(out, nodeCount);

    // Most cells have no road: their text is copied from one prepared row.
    char cell[matrixCellMaxLength + 1];
    // Every empty cell has the same text, so emptyCells holds nodeCount copies and any run of
    // empty columns is one substring of it.
    const std::string noRoadCell(cell, formatMatrixCell(cell, noRoad));
    const std::size_t cellLength = noRoadCell.size();
    std::string emptyCells;
    emptyCells.reserve(nodeCount * cellLength);
    for (std::size_t c = 0; c < nodeCount; ++c)
        emptyCells += noRoadCell;

    std::string row;
    row.reserve(emptyCells.size() + 32);
    for (std::size_t r = 0; r < nodeCount; ++r) {
        row.clear();
        appendInt(row, static_cast<int32_t>(r));
        row.push_back(';');
        std::size_t next = 0;
        for (const int32_t c : filled[r]) {
            // This copies the empty cells from next up to column c. With next 0 and c 3, it copies
            // three cells from offset 0, then writes the filled cell and moves next to 4. Offsets
            // count columns, so a filled cell of another length does not shift them.
            row.append(emptyCells, next * cellLength, (c - next) * cellLength);
            const float d = cellDistance(graph.nodes[c], graph.nodes[r], scale.factor);
            row.append(cell, formatMatrixCell(cell, d));
            next = static_cast<std::size_t>(c) + 1;
        }
        // These are the empty cells after the row's last filled column, or the whole row when none
        // is filled.
        row.append(emptyCells, next * cellLength, (nodeCount - next) * cellLength);
        row.push_back('\n');
        std::fwrite(row.data(), 1, row.size(), out);
    }
}

bool writeRoadGraph(OutputFile& lengths, OutputFile& matrix)
{
    const std::optional<RoadScale> scale = exportScale(townScene);
    // Both outputs are abandoned without a scale, so neither file is written.
    if (!scale) {
        lengths.Abandon();
        matrix.Abandon();
        return false;
    }
    writeRouteLengths(lengths.Stream(), townScene, routeTable, *scale);
    writeDistanceMatrix(matrix.Stream(), townScene, *scale);
    return lengths.Finish() && matrix.Finish();
}

bool exportRoadGraph()
{
    OutputRun run(townInputs());
    OutputFile& lengths = run.Add(lengthsFileName);
    OutputFile& matrix = run.Add(matrixFileName);
    // The scale's absence is said before any file is looked at.
    if (!measureScale(townScene))
        return writeRoadGraph(lengths, matrix);
    if (const std::optional<OutputError> refused = run.Open()) {
        writeMessage("%s\n", OutputErrorLine(*refused).c_str());
        return false;
    }
    // The result is not used here: the commit's outcome decides what is reported and returned.
    writeRoadGraph(lengths, matrix);
    return reportOutputs(run.Commit());
}

bool reportOutputs(const OutputRun::Outcome& outcome)
{
    // The failure line is printed before the line saying which files were written.
    if (const OutputError* failure = FirstFailure(outcome))
        writeMessage("%s\n", OutputErrorLine(*failure).c_str());
    if (const std::string line = WrittenLine(outcome); !line.empty())
        writeMessage("%s\n", line.c_str());
    return outcome.AllWritten();
}
