/*
 * Builds the fixtures that the town and viewer tests share. FigDrawing writes a drawing as XFig
 * text in a fixed object order: the header, two ellipses whose start points are the markers, 27
 * block polylines and 73 road polylines. CapturedMessages installs a memory stream as the message
 * sink while it lives and puts the earlier sink back afterwards, so messagesOf can return what one
 * action printed. EditedTown holds the shipped drawing as numbered lines for per-test edits.
 * resetRecords clears the process-wide townScene and routeTable around each test, and the scene
 * and route-table builders make planner inputs without a file.
 */
#include "town_test_support.h"

#include "fault_texts.h"
#include "messages.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

// Google Test calls this overload to print a TownFault in assertion failures.
void PrintTo(const TownFault& fault, std::ostream* out)
{
    *out << kindName(fault.kind) << " " << englishLine(fault);
}

// The files come from BUSES_DATA_DIR. With default options copy_file throws if the target already
// exists, so each name can be copied into a folder only once.
void copyShipped(const ScratchFolder& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        std::filesystem::copy_file(
            std::filesystem::path(BUSES_DATA_DIR) / name, folder.path() / name);
}

// The drawing is split into lines at construction, while the route file is kept as one text.
EditedTown::EditedTown()
    : fig(lines(readText(std::filesystem::path(BUSES_DATA_DIR) / "town.fig")))
    , routes(readText(std::filesystem::path(BUSES_DATA_DIR) / "mars.dat"))
{
}

std::string EditedTown::figText() const
{
    // Every line, the last included, gets a line feed, so the written drawing ends with one.
    std::string text;
    for (const std::string& line : fig)
        text += line + "\n";
    return text;
}

void EditedTown::insertBefore(int number, std::vector<std::string> added)
{
    // The number is 1-based: the added lines take that number and the old line moves down. For
    // example, insertBefore(10, ...) puts lines ahead of the first ellipse.
    fig.insert(fig.begin() + (number - 1), added.begin(), added.end());
}

void EditedTown::erase(int first, int last)
{
    // Both ends are 1-based and inclusive, so erase(12, 13) removes block 0's header and its point
    // line.
    fig.erase(fig.begin() + (first - 1), fig.begin() + last);
}

void EditedTown::writeInto(const ScratchFolder& folder) const
{
    writeText(folder.path() / "town.fig", figText());
    writeText(folder.path() / "mars.dat", routes);
}

std::string numberText(float value)
{
    char digits[64];
    // Without a format, to_chars writes the shortest text that reads back as exactly this float,
    // for example 0.5f as "0.5". Sixty-four characters are more than any float needs.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::vector<Point> rectangle(float minX, float minY, float maxX, float maxY)
{
    // The first corner is repeated at the end so that the outline is closed, giving five points in
    // all.
    return {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}, {minX, minY}};
}

std::vector<Point> listPoints(const PointList& list)
{
    std::vector<Point> points;
    // Walks the list from its head, so the points come out in list order.
    for (const PointNode& node : list)
        points.emplace_back(node.x, node.y);
    return points;
}

void resetRecords()
{
    // Value-initialised objects replace both globals.
    townScene = TownScene {};
    routeTable = RouteTable {};
}

std::string FigDrawing::header() const
{
    // Nine lines, matching the reader's header line numbers 1 to 9; the last one ends in a line
    // feed like the rest.
    return "#FIG 3.2  Produced by the town model tests\nLandscape\nCenter\nMetric\nA4\n"
           "100.00\nSingle\n-2\n1200 2\n";
}

std::string FigDrawing::ellipse(int marker) const
{
    const auto [x, y] = markerStarts[marker];
    // Centre and radii far from the start point: only the start is a marker.
    return "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 -777 -888 55 66 " + numberText(x) + " "
        + numberText(y) + " 4321 8765\n";
}

std::string FigDrawing::block(int index) const
{
    // A block beyond those given is written as a header with count 0 and no point line.
    const std::vector<Point> none;
    const std::vector<Point>& points
        = index < static_cast<int>(blocks.size()) ? blocks[index] : none;
    std::string text
        = "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 " + std::to_string(points.size()) + "\n";
    if (points.empty())
        return text;
    // The point line starts with a tab and puts a space before each number, as in "\t 0 0 200 0
    // ...".
    text += "\t";
    for (const auto& [x, y] : points)
        text += " " + numberText(x) + " " + numberText(y);
    return text + "\n";
}

std::string FigDrawing::road(int index) const
{
    // Default road k runs from (1000 + k, 0) to (1000 + k, 1).
    std::array<Point, 2> points {Point {1000.0f + index, 0}, Point {1000.0f + index, 1}};
    if (index < static_cast<int>(roads.size()))
        points = roads[index];
    // roadPointCount changes only the header's count; exactly two pairs always follow.
    return "2 1 0 2 12 7 40 -1 -1 0.000 0 0 -1 0 0 " + std::to_string(roadPointCount) + "\n\t "
        + numberText(points[0].first) + " " + numberText(points[0].second) + " "
        + numberText(points[1].first) + " " + numberText(points[1].second) + "\n";
}

std::string FigDrawing::text() const
{
    std::string text = header() + ellipse(0) + ellipse(1);
    // The counts are fixed, so blocks or roads given beyond 27 or 73 are never written.
    for (int k = 0; k < 27; ++k)
        text += block(k);
    for (int k = 0; k < 73; ++k)
        text += road(k);
    return text;
}

// buffer_ and size_ are declared before sink_, and sink_ before previous_. The initialiser list
// therefore hands open_memstream their addresses first, then installs sink_ as the message sink.
CapturedMessages::CapturedMessages()
    : sink_(open_memstream(&buffer_, &size_))
    , previous_(setMessageSink(sink_))
{
    if (!sink_)
        throw std::runtime_error("cannot capture the messages");
}

CapturedMessages::~CapturedMessages()
{
    // The previous sink comes back before the stream closes, so later messages never go to a
    // closed stream.
    setMessageSink(previous_);
    std::fclose(sink_);
    // POSIX leaves the memory stream's buffer to the caller; it is freed only after fclose has
    // finished with it.
    std::free(buffer_);
}

std::string CapturedMessages::text()
{
    // Flushing updates buffer_ and size_; without it the returned text could miss output still in
    // the stream's buffer.
    std::fflush(sink_);
    return std::string(buffer_, size_);
}

RoadSegment roadBetween(float x1, float y1, float x2, float y2)
{
    return RoadSegment {{x1, y1}, {x2, y2}};
}

TownScene sceneOfRoads(std::vector<RoadSegment> roads, MarkerPoint depot, MarkerPoint university)
{
    TownScene scene;
    // segmentCount is kept equal to the number of segments.
    scene.segmentCount = static_cast<int32_t>(roads.size());
    scene.segments = std::move(roads);
    // Marker 0 is the depot and marker 1 the university.
    scene.markers = {depot, university};
    return scene;
}

TownScene gridTown(bool loneRoad)
{
    std::vector<RoadSegment> roads {roadBetween(0, 0, 1, 0), roadBetween(1, 0, 2, 0),
        roadBetween(0, 1, 1, 1), roadBetween(1, 1, 2, 1), roadBetween(0, 2, 1, 2),
        roadBetween(1, 2, 2, 2), roadBetween(0, 0, 0, 1), roadBetween(0, 1, 0, 2),
        roadBetween(1, 0, 1, 1), roadBetween(1, 1, 1, 2), roadBetween(2, 0, 2, 1),
        roadBetween(2, 1, 2, 2)};
    // It is added last, so the lone road is road 12.
    if (loneRoad)
        roads.push_back(roadBetween(5, 5, 6, 5));
    return sceneOfRoads(std::move(roads), {0, 0}, {2, 2});
}

RouteTable routeTableOf(std::array<std::vector<int32_t>, routeCountInTable> roads)
{
    RouteTable table;
    for (int r = 0; r < routeCountInTable; ++r) {
        // Each count matches the size of its list.
        table.routeCounts[r] = static_cast<int32_t>(roads[r].size());
        table.routeSegments[r] = std::move(roads[r]);
    }
    return table;
}
