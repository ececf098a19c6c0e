// The SVG map draws routes that share a road side by side, in the lanes of
// the shared layout: on the shipped town's road 0, routes 0, 1, 3 and 4.

#include "planning_town.h"
#include "svg_map.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Line {
    double x1, y1, x2, y2;
};

std::vector<Line> linesIn(const std::string& text)
{
    static const std::regex line(
        R"re(<line[^>]* x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)")re");
    std::vector<Line> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
         it != std::sregex_iterator(); ++it)
        found.push_back(
            {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return found;
}

// The text of the element with this id up to its closing tag.
std::string group(const std::string& svg, const std::string& id)
{
    const std::size_t start = svg.find("<g id=\"" + id + "\"");
    EXPECT_NE(start, std::string::npos) << id;
    return svg.substr(start, svg.find("</g>", start) - start);
}

// How far `route` lies from `road`, across it (positive along the road's
// left normal), and how far its ends lie along it.
double across(const Line& road, const Line& route)
{
    const double dx = road.x2 - road.x1, dy = road.y2 - road.y1;
    const double length = std::hypot(dx, dy);
    return ((route.x1 - road.x1) * -dy + (route.y1 - road.y1) * dx) / length;
}

TEST(SvgRouteLanes, ShippedRoadZeroShowsItsFourRoutesSideBySide)
{
    const PlanningTown town = loadPlanningTown(BUSES_DATA_DIR);
    ASSERT_TRUE(town.drawingRead && town.routesRead);
    const std::string svg = svgMapText(town.scene, town.routes, SvgOptions {});

    const std::string roads = group(svg, "roads");
    const std::size_t roadZero = roads.find("<title>road segment 0</title>");
    ASSERT_NE(roadZero, std::string::npos);
    const std::vector<Line> roadLines = linesIn(roads.substr(0, roadZero));
    ASSERT_FALSE(roadLines.empty());
    const Line road = roadLines.back();

    // Road 0 is the first road of routes 0, 1, 3 and 4: one lane each, in
    // route order, 5 units apart and centred on the road.
    const std::vector<double> expected {-7.5, -2.5, 2.5, 7.5};
    const int onRoadZero[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        const std::vector<Line> lines
            = linesIn(group(svg, "route-" + std::to_string(onRoadZero[i])));
        ASSERT_FALSE(lines.empty());
        const Line& first = lines.front();
        EXPECT_NEAR(across(road, first), expected[i], 0.011) << "route " << onRoadZero[i];
        // Parallel to the road: both ends equally far across it.
        EXPECT_NEAR(across(road, {first.x2, first.y2, 0, 0}), expected[i], 0.011)
            << "route " << onRoadZero[i];
    }
    // Road 5 carries route 4 alone (its fourth road): on the road's own line.
    const std::size_t roadFive = roads.find("<title>road segment 5</title>");
    const Line road5 = linesIn(roads.substr(0, roadFive)).back();
    const std::vector<Line> route4 = linesIn(group(svg, "route-4"));
    ASSERT_GE(route4.size(), 4u);
    EXPECT_NEAR(across(road5, route4[3]), 0, 0.011);
    EXPECT_NEAR(across(road5, {route4[3].x2, route4[3].y2, 0, 0}), 0, 0.011);
}

}  // namespace
