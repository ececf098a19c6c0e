#pragma once
// What ties `routemap --check` to the viewer: for a town that checks clean,
// the viewer's export says what the drawing says. Every road end that the
// drawing joins (ends closer than the eye tells apart are one place) is one
// node of the matrix, each road joins two places and fills its own cell with
// its drawn length, the markers head the matrix at their places, and each
// route's length is the sum of its drawn roads.
// "What the drawing says" is worked out here from the file's text alone, in
// doubles, apart from the viewer's float reader.

#include "messages.h"
#include "road_export.h"
#include "route_table.h"
#include "town_check.h"
#include "town_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exportproperty {

using Point = std::pair<double, double>;

// Closer than this (a hundredth of an inch in the file's units) two points
// are one place to the eye, on paper and on screen.
constexpr double oneToTheEye = 12;

inline bool onePlace(const Point& a, const Point& b)
{
    return std::hypot(a.first - b.first, a.second - b.second) <= oneToTheEye;
}

// The drawing as its text says, read by XFig's structure: the first 102
// objects of a town that checks clean hold no comments, arrows or pictures.
struct DrawnTown {
    std::vector<std::pair<Point, Point>> roads;
    std::vector<Point> markers;
};

inline std::vector<std::string> wordsAfterHeader(std::string_view text)
{
    std::vector<std::string> words;
    int line = 0;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::string_view current = text.substr(0, feed);
        text = feed == std::string_view::npos ? std::string_view {} : text.substr(feed + 1);
        if (++line <= 9 || (!current.empty() && current[0] == '#'))
            continue;
        std::size_t at = 0;
        while (at < current.size()) {
            const std::size_t start = current.find_first_not_of(" \t\r\v\f", at);
            if (start == std::string_view::npos)
                break;
            const std::size_t end
                = std::min(current.find_first_of(" \t\r\v\f", start), current.size());
            words.emplace_back(current.substr(start, end - start));
            at = end;
        }
    }
    return words;
}

inline std::optional<DrawnTown> drawnTown(std::string_view text)
{
    const std::vector<std::string> words = wordsAfterHeader(text);
    std::size_t next = 0;
    auto number = [&](double& out) {
        if (next >= words.size())
            return false;
        out = std::strtod(words[next++].c_str(), nullptr);
        return true;
    };
    auto skip = [&](std::size_t count) {
        next += count;
        return next <= words.size();
    };
    DrawnTown town;
    for (int marker = 0; marker < 2; ++marker) {
        Point p;
        if (!skip(16) || !number(p.first) || !number(p.second) || !skip(2))
            return std::nullopt;
        town.markers.push_back(p);
    }
    for (int block = 0; block < 27; ++block) {
        double points = 0;
        if (!skip(15) || !number(points) || !skip(2 * static_cast<std::size_t>(points)))
            return std::nullopt;
    }
    for (int road = 0; road < 73; ++road) {
        Point a;
        Point b;
        if (!skip(16) || !number(a.first) || !number(a.second) || !number(b.first)
            || !number(b.second))
            return std::nullopt;
        town.roads.emplace_back(a, b);
    }
    return town;
}

inline double drawnLength(const std::pair<Point, Point>& road)
{
    return std::hypot(road.first.first - road.second.first, road.first.second - road.second.second);
}

// A route number as its text says: decimal, or hexadecimal after "0x".
inline long writtenNumber(const std::string& word)
{
    const std::size_t digits = word[0] == '-' || word[0] == '+' ? 1 : 0;
    const bool hexadecimal = word.size() > digits + 1 && word[digits] == '0'
        && (word[digits + 1] == 'x' || word[digits + 1] == 'X');
    return std::strtol(word.c_str(), nullptr, hexadecimal ? 16 : 10);
}

// The six routes as their text says.
inline std::vector<std::vector<int>> writtenRoutes(std::string_view text)
{
    const std::vector<std::string> words
        = wordsAfterHeader(std::string(9, '\n') + std::string(text));
    std::vector<std::vector<int>> routes;
    std::size_t next = 0;
    for (int route = 0; route < 6 && next < words.size(); ++route) {
        const long count = writtenNumber(words[next++]);
        std::vector<int> roads;
        for (long n = 0; n < count && next < words.size(); ++n)
            roads.push_back(static_cast<int>(writtenNumber(words[next++])));
        routes.push_back(std::move(roads));
    }
    return routes;
}

// Relative agreement of a written figure with the drawn one; the viewer
// measures in floats and prints six decimals.
inline bool agrees(double written, double drawn)
{
    return std::abs(written - drawn) <= 1e-3 * std::abs(drawn) + 1e-5;
}

inline std::string memoryText(
    void (*write)(std::FILE*, const TownScene&, const RouteTable&, const RoadScale&),
    const TownScene& scene, const RouteTable& routes, const RoadScale& scale)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (!out)
        return {};
    write(out, scene, routes, scale);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

template <class Record>
bool readRecord(
    std::string_view text, bool (*reader)(std::FILE*, const char*, Record&), Record& out)
{
    if (text.empty())
        return false;
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file)
        return false;
    const bool read = reader(file, "property input", out);
    std::fclose(file);
    return read;
}

// Empty when the viewer's export of a town that checks clean says what the
// drawing says; otherwise the first difference. Towns that do not check
// clean are not held to it.
inline std::string breach(std::string_view drawing, std::string_view routesText)
{
    if (!checkTown(drawing, routesText).clean)
        return {};
    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    std::FILE* const previous = setMessageSink(nowhere);
    TownScene scene;
    RouteTable routes;
    const bool read
        = readRecord(drawing, readDrawing, scene) && readRecord(routesText, readRoutes, routes);
    if (read)
        scene.normalize();
    const std::optional<RoadScale> scale = read ? exportScale(scene) : std::nullopt;
    setMessageSink(previous);
    if (!read)
        return "the viewer cannot read a town that checks clean";
    if (!scale)
        return "the viewer has no scale for a town that checks clean";
    const std::optional<DrawnTown> drawn = drawnTown(drawing);
    if (!drawn)
        return "a town that checks clean does not hold 102 objects";

    // Route lengths.
    const std::vector<std::vector<int>> written = writtenRoutes(routesText);
    const double reference = drawnLength(drawn->roads[1]);
    const std::string lengths
        = memoryText([](std::FILE* out, const TownScene& s, const RouteTable& r,
                         const RoadScale& k) { writeRouteLengths(out, s, r, k); },
            scene, routes, *scale);
    std::size_t at = 0;
    for (std::size_t route = 0; route < 6; ++route) {
        double sum = 0;
        if (route < written.size())
            for (const int k : written[route])
                sum += drawnLength(drawn->roads[static_cast<std::size_t>(k)]) / reference * 1000.0;
        int number = -1;
        double length = 0;
        const std::size_t feed = lengths.find('\n', at);
        if (feed == std::string::npos
            || std::sscanf(
                   lengths.substr(at, feed - at).c_str(), "length of %d = %lf", &number, &length)
                != 2
            || number != static_cast<int>(route) || !agrees(length, sum))
            return "route " + std::to_string(route) + ": len.txt says "
                + lengths.substr(at, feed - at) + ", the drawing " + std::to_string(sum);
        at = feed + 1;
    }

    // Places: the road ends, one where the eye sees one, numbered as first drawn.
    std::vector<Point> ends;
    for (const auto& road : drawn->roads) {
        ends.push_back(road.first);
        ends.push_back(road.second);
    }
    std::vector<std::size_t> place(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i)
        place[i] = i;
    auto root = [&place](std::size_t i) {
        while (place[i] != i)
            i = place[i];
        return i;
    };
    for (std::size_t i = 0; i < ends.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (onePlace(ends[i], ends[j]))
                place[root(i)] = root(j);
    std::vector<std::size_t> number(ends.size(), ends.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < ends.size(); ++i)
        if (number[root(i)] == ends.size())
            number[root(i)] = count++;
    auto nodeOfEnd = [&](std::size_t i) { return number[root(i)]; };
    std::vector<std::size_t> startNode;
    std::vector<std::size_t> endNode;
    for (std::size_t k = 0; k < drawn->roads.size(); ++k) {
        startNode.push_back(nodeOfEnd(2 * k));
        endNode.push_back(nodeOfEnd(2 * k + 1));
        if (startNode.back() == endNode.back())
            return "road " + std::to_string(k) + " joins no two places";
    }
    // A marker stands at the place of a road end it is one with to the eye.
    auto markerNode = [&](const Point& marker) {
        for (std::size_t i = 0; i < ends.size(); ++i)
            if (onePlace(ends[i], marker))
                return nodeOfEnd(i);
        return count;
    };
    const std::size_t depot = markerNode(drawn->markers[0]);
    const std::size_t university = markerNode(drawn->markers[1]);
    std::string markerLines;
    for (std::size_t i = 0; i < count; ++i) {
        if (i == depot)
            markerLines += std::to_string(i) + ";";
        if (i == university)
            markerLines += std::to_string(i) + "\n";
    }
    markerLines += "\n";
    std::string header;
    for (std::size_t j = 0; j < count; ++j)
        header += ";" + std::to_string(j);
    header += "\n";

    const std::string matrix
        = memoryText([](std::FILE* out, const TownScene& s, const RouteTable&,
                         const RoadScale& k) { writeDistanceMatrix(out, s, k); },
            scene, routes, *scale);
    if (matrix.compare(0, markerLines.size(), markerLines) != 0)
        return "mat.csv's marker lines differ from the drawing's: "
            + matrix.substr(0, markerLines.size());
    if (matrix.compare(markerLines.size(), header.size(), header) != 0)
        return "mat.csv's header does not number the drawing's " + std::to_string(count)
            + " road ends";

    // Cells: each road its own, from its start's column to its end's row,
    // holding its length unless it is one of the excluded roads.
    std::vector<double> expected(count * count, 100000.0);
    std::vector<bool> taken(count * count, false);
    std::vector<bool> excluded(drawn->roads.size(), false);
    for (const int32_t k : excludedSegments)
        excluded[static_cast<std::size_t>(k)] = true;
    for (std::size_t k = 0; k < drawn->roads.size(); ++k) {
        const std::size_t cell = endNode[k] * count + startNode[k];
        if (taken[cell])
            return "road " + std::to_string(k) + " shares its cell of mat.csv with another road";
        taken[cell] = true;
        if (!excluded[k])
            expected[cell] = drawnLength(drawn->roads[k]) / reference * 1000.0;
    }
    const char* row = matrix.c_str() + markerLines.size() + header.size();
    for (std::size_t r = 0; r < count; ++r) {
        char* end = nullptr;
        if (std::strtoul(row, &end, 10) != r || *end != ';')
            return "mat.csv's row " + std::to_string(r) + " is not where the drawing puts it";
        row = end + 1;
        for (std::size_t c = 0; c < count; ++c) {
            const double value = std::strtod(row, &end);
            if (end == row || *end != ';')
                return "mat.csv's row " + std::to_string(r) + " ends early";
            const double want = expected[r * count + c];
            if ((want == 100000.0) != (value == 100000.0) || !agrees(value, want))
                return "mat.csv's cell " + std::to_string(r) + "," + std::to_string(c) + " holds "
                    + std::to_string(value) + ", the drawing says " + std::to_string(want);
            row = end + 1;
        }
        if (*row != '\n')
            return "mat.csv's row " + std::to_string(r) + " runs on";
        ++row;
    }
    if (*row != '\0')
        return "mat.csv has more rows than the drawing has road ends";
    return {};
}

}  // namespace exportproperty
