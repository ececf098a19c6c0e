// Loading the town for the route planner: the viewer's readers, what is kept
// of a file that breaks off, the checker's lines, and nothing printed.

#include "fault_texts.h"
#include "planning_town.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;
using Roads = std::vector<int32_t>;

// 27 blocks in a row and 73 roads joined end to end along y = 0, the depot
// at the start of road 0 and the university at the end of road 72.
FigDrawing roadLine()
{
    FigDrawing drawing;
    for (int k = 0; k < 27; ++k)
        drawing.blocks.push_back(rectangle(100.0f * k, 10, 100.0f * k + 90, 90));
    for (int k = 0; k < 73; ++k)
        drawing.roads.push_back({Point {100.0f * k, 0}, Point {100.0f * k + 100, 0}});
    drawing.markerStarts = {Point {0, 0}, Point {7300, 0}};
    return drawing;
}

// The drawing up to road `road`, which breaks off after its header.
std::string drawingBrokenInRoad(int road)
{
    const FigDrawing drawing = roadLine();
    std::string text = drawing.header() + drawing.ellipse(0) + drawing.ellipse(1);
    for (int k = 0; k < 27; ++k)
        text += drawing.block(k);
    for (int k = 0; k < road; ++k)
        text += drawing.road(k);
    const std::string broken = drawing.road(road);
    return text + broken.substr(0, broken.find('\n') + 1);
}

struct LoadCase {
    const char* name;
    std::optional<std::string> drawing;  // none: no town.fig
    std::optional<std::string> routes;   // none: no mars.dat
    bool drawingFound, drawingRead, routesFound, routesRead;
    int32_t segmentCount;
    std::array<Roads, routeCountInTable> expectedRoutes;
    // None: no fault lines; otherwise at least one, and every one starts so
    // (the checker's own wording is its business).
    std::optional<std::string> faultsStartWith;
};

class PlanningTownLoads : public testing::TestWithParam<LoadCase> {};

TEST_P(PlanningTownLoads, WhatWasReadAndTheCheckersLines)
{
    const LoadCase& row = GetParam();
    ScratchFolder folder;
    folder.enter();
    if (row.drawing)
        writeText("town.fig", *row.drawing);
    if (row.routes)
        writeText("mars.dat", *row.routes);
    CapturedMessages printed;
    const PlanningTown town = loadPlanningTown("");
    EXPECT_EQ(printed.text(), "") << "the planner prints nothing";
    EXPECT_EQ(town.drawingFound, row.drawingFound);
    EXPECT_EQ(town.drawingRead, row.drawingRead);
    EXPECT_EQ(town.routesFound, row.routesFound);
    EXPECT_EQ(town.routesRead, row.routesRead);
    EXPECT_EQ(town.scene.segmentCount, row.segmentCount);
    EXPECT_EQ(town.scene.segments.size(), static_cast<std::size_t>(row.segmentCount));
    EXPECT_EQ(town.routes.routeSegments, row.expectedRoutes);
    for (int r = 0; r < routeCountInTable; ++r)
        EXPECT_EQ(
            town.routes.routeCounts[r], static_cast<int32_t>(town.routes.routeSegments[r].size()));
    const std::vector<std::string> faultLines = englishLines(town.faults);
    EXPECT_EQ(faultLines.empty(), !row.faultsStartWith) << ::testing::PrintToString(faultLines);
    for (const std::string& line : faultLines)
        EXPECT_TRUE(row.faultsStartWith && line.starts_with(*row.faultsStartWith)) << line;
    // The same text given in place of the folder's route file (a variant's
    // own routes) reads as that file, whatever the folder's holds.
    if (row.routes) {
        writeText("mars.dat", "9 9 9\n");
        const PlanningTown given = loadPlanningTown("", *row.routes);
        EXPECT_EQ(given.drawingRead, town.drawingRead);
        EXPECT_EQ(given.routesFound, town.routesFound);
        EXPECT_EQ(given.routesRead, town.routesRead);
        EXPECT_EQ(given.routes.routeSegments, town.routes.routeSegments);
        EXPECT_EQ(englishLines(given.faults), faultLines);
    }
}

const std::string oneRoute = "1 0\n0\n0\n0\n0\n0\n";

INSTANTIATE_TEST_SUITE_P(Files, PlanningTownLoads,
    testing::Values(LoadCase {"BothClean", roadLine().text(), oneRoute, true, true, true, true, 73,
                        {Roads {0}}, std::nullopt},
        LoadCase {"NoRouteFileIsSixEmptyRoutes", roadLine().text(), std::nullopt, true, true, false,
            false, 73, {}, std::nullopt},
        LoadCase {"NoDrawing", std::nullopt, oneRoute, false, false, true, true, 0, {Roads {0}},
            "file not found town.fig"},
        LoadCase {"NeitherFile", std::nullopt, std::nullopt, false, false, false, false, 0, {},
            "file not found town.fig"},
        // The roads before the break are kept, the broken one is not.
        LoadCase {"DrawingBreaksOffInRoad10", drawingBrokenInRoad(10), oneRoute, true, false, true,
            true, 10, {Roads {0}}, "town.fig:"},
        // Routes and numbers before the break are kept.
        LoadCase {"RouteFileBreaksOff", roadLine().text(), "2 0 1\n3 4 x\n", true, true, true,
            false, 73, {Roads {0, 1}, Roads {4}}, "mars.dat:2:"},
        LoadCase {"RouteWithAGap", roadLine().text(), "2 0 5\n0\n0\n0\n0\n0\n", true, true, true,
            true, 73, {Roads {0, 5}}, "mars.dat:1:"}),
    rowName);

TEST(PlanningTown, ShippedTownAsTheViewerReadsIt)
{
    const PlanningTown town = loadPlanningTown(BUSES_DATA_DIR);
    EXPECT_TRUE(town.drawingRead && town.routesRead);
    EXPECT_TRUE(town.faults.empty()) << ::testing::PrintToString(englishLines(town.faults));
    ASSERT_TRUE(town.scale.has_value());

    ScratchFolder folder;

    folder.enter();
    copyShipped(folder, {"town.fig", "mars.dat"});
    resetRecords();
    messagesOf([] {
        townScene.loadDrawing(drawingFileName);
        loadRoutes();
    });
    ASSERT_EQ(town.scene.segmentCount, townScene.segmentCount);
    for (int32_t k = 0; k < townScene.segmentCount; ++k) {
        EXPECT_EQ(town.scene.segments[k].start, townScene.segments[k].start) << k;
        EXPECT_EQ(town.scene.segments[k].end, townScene.segments[k].end) << k;
    }
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(town.scene.markers[m].x, townScene.markers[m].x);
        EXPECT_EQ(town.scene.markers[m].y, townScene.markers[m].y);
    }
    EXPECT_EQ(town.scene.blockCount, townScene.blockCount);
    EXPECT_EQ(town.routes.routeSegments, routeTable.routeSegments);
    resetRecords();
}

}  // namespace
