// The town that ships with the viewer: data/town.fig and data/mars.dat.

#include "block_labels.h"
#include "road_export.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// BUSES_DATA_DIR comes from the build, so the shipped files are read where they lie and not from
// the current folder.
const std::string dataDir = BUSES_DATA_DIR;

// A block counts as labelled when its blockLabels entry has at least one character.
bool labelled(int block)
{
    return blockLabels[block][0] != '\0';
}

// The drawing's text objects, which the viewer does not read: the district
// numbers as XFig shows them, each where it stands in drawing units.
struct DrawingText {
    float x = 0;
    float y = 0;
    std::string text;
};

// Reads XFig text objects, whose lines start with object code 4. After ten fields come x, y and
// the string. Only the string's first word is kept, since >> stops at white space, and it is cut
// at the literal "\001" that ends XFig strings.
std::vector<DrawingText> drawingTexts(const std::string& path)
{
    std::vector<DrawingText> texts;
    for (const std::string& line : lines(readText(path))) {
        std::istringstream fields(line);
        int objectCode = 0;
        // Lines that are not text objects are skipped, and so are lines whose first field is not a
        // number.
        if (!(fields >> objectCode) || objectCode != 4)
            continue;
        // Sub type to length: ten numbers before the position.
        std::string skipped;
        for (int n = 0; n < 10; ++n)
            fields >> skipped;
        DrawingText text;
        fields >> text.x >> text.y >> text.text;
        text.text = text.text.substr(0, text.text.find("\\001"));
        texts.push_back(text);
    }
    return texts;
}

// The drawing's scale: 1200 XFig units to the inch, 1 : 29527.5 (an inch of
// paper is 750 m of town).
constexpr double metresPerDrawingUnit = 0.625;

struct Box {
    float minX, maxX, minY, maxY;
};

// The list must hold at least one point, since the box starts from points[0].
Box boxOf(const PointList& list)
{
    const std::vector<Point> points = listPoints(list);
    Box box {points[0].first, points[0].first, points[0].second, points[0].second};
    for (const auto& [x, y] : points) {
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    }
    return box;
}

class ShippedTown : public ::testing::Test {
protected:
    // Loads once for the whole suite: the drawing into townScene and the routes into routeTable,
    // both shared by every test below. printed keeps what loading the drawing wrote.
    static void SetUpTestSuite()
    {
        resetRecords();
        printed = messagesOf([&] { townScene.loadDrawing((dataDir + "/town.fig").c_str()); });
        std::FILE* file = std::fopen((dataDir + "/mars.dat").c_str(), "r");
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(readRoutes(file, "mars.dat", routeTable));
        std::fclose(file);
    }
    static void TearDownTestSuite() { resetRecords(); }

    static inline std::string printed;
};

TEST_F(ShippedTown, LoadsWholeWithItsBoundingBox)
{
    EXPECT_EQ(printed, "680.00 8520.00 680.00 8520.00\n");
    EXPECT_EQ(townScene.blockCount, 27);
    EXPECT_EQ(townScene.segmentCount, 73);
}

TEST_F(ShippedTown, BlocksAreClosedAndNumberedBlocksHaveRoomForTheirDigits)
{
    for (int k = 0; k < townScene.blockCount; ++k) {
        SCOPED_TRACE(k);
        const std::vector<Point> points = listPoints(townScene.blocks[k].points);
        // A closed outline repeats its first point at the end, so three corners already make four
        // points.
        ASSERT_GE(points.size(), 4u);
        EXPECT_EQ(points.front(), points.back());
        if (labelled(k)) {
            // Digits are fitted into the block less 0.1 on each side; this
            // leaves cells of at least 0.075 x 0.15.
            const Box box = boxOf(townScene.blocks[k].points);
            // Taking 0.1 from each side of 0.35 leaves 0.15 for the digits.
            EXPECT_GE(box.maxX - box.minX, 0.35f);
            EXPECT_GE(box.maxY - box.minY, 0.35f);
        }
    }
}

TEST_F(ShippedTown, RoadsRunAlongBlockEdgesAndMeetAtTheirEnds)
{
    const auto& roads = townScene.segments;
    for (int k = 0; k < townScene.segmentCount; ++k) {
        SCOPED_TRACE(k);
        const RoadSegment& road = roads[k];
        // A road must be horizontal or vertical and have length.
        const bool horizontal = road.start.y == road.end.y;
        EXPECT_TRUE(horizontal || road.start.x == road.end.x);
        EXPECT_FALSE(samePoint(road.start, road.end.x, road.end.y));

        // Each end is the end of another road too.
        for (const RoadPoint& end : {road.start, road.end}) {
            // Comparing addresses leaves out only the road itself, so another road lying on the
            // same spot still counts.
            const bool met = std::any_of(roads.begin(), roads.end(), [&](const RoadSegment& other) {
                return &other != &road
                    && (samePoint(other.start, end.x, end.y) || samePoint(other.end, end.x, end.y));
            });
            EXPECT_TRUE(met);
        }

        // Some block has an edge alongside: parallel, close and overlapping.
        const float lo
            = horizontal ? std::min(road.start.x, road.end.x) : std::min(road.start.y, road.end.y);
        const float hi
            = horizontal ? std::max(road.start.x, road.end.x) : std::max(road.start.y, road.end.y);
        const float line = horizontal ? road.start.y : road.start.x;
        const bool alongside = std::any_of(
            townScene.blocks.begin(), townScene.blocks.end(), [&](const BlockOutline& block) {
                const Box box = boxOf(block.points);
                const float edgeLo = horizontal ? box.minX : box.minY;
                const float edgeHi = horizontal ? box.maxX : box.maxY;
                const float nearEdge = horizontal
                    ? std::min(std::fabs(box.minY - line), std::fabs(box.maxY - line))
                    : std::min(std::fabs(box.minX - line), std::fabs(box.maxX - line));
                // Example: a horizontal road at y 1 from x 0 to 2, and a box spanning y 1.02 to 3
                // and x 1 to 3. nearEdge is 0.02, and 1 < 2 and 3 > 0, so the road is alongside.
                return nearEdge < 0.05f && edgeLo < hi && edgeHi > lo;
            });
        EXPECT_TRUE(alongside);
    }
}

TEST_F(ShippedTown, MarkersStandOnRoadEnds)
{
    for (const MarkerPoint& marker : townScene.markers) {
        EXPECT_TRUE(std::any_of(
            townScene.segments.begin(), townScene.segments.end(), [&](const RoadSegment& road) {
                return samePoint(road.start, marker.x, marker.y)
                    || samePoint(road.end, marker.x, marker.y);
            }));
    }
    // Marker 0 is where routes start and marker 1 where they end, so the two must differ.
    EXPECT_FALSE(townScene.markers[0].x == townScene.markers[1].x
        && townScene.markers[0].y == townScene.markers[1].y);
}

TEST_F(ShippedTown, EveryRouteIsAChainFromTheDepotToTheUniversityOnBusRoads)
{
    std::set<int32_t> excluded(excludedSegments.begin(), excludedSegments.end());
    for (int r = 0; r < routeCountInTable; ++r) {
        SCOPED_TRACE(r);
        ASSERT_GT(routeTable.routeCounts[r], 0);
        // Walks the route from the depot marker. Each road must touch the current point at its
        // start or its end, and the point moves to the road's other end. The walk must finish on
        // the university marker.
        float x = townScene.markers[0].x;
        float y = townScene.markers[0].y;
        for (const int32_t k : routeTable.routeSegments[r]) {
            ASSERT_TRUE(routeSegmentValid(townScene, k)) << k;
            EXPECT_FALSE(excluded.count(k)) << k;
            const RoadSegment& road = townScene.segments[k];
            if (samePoint(road.start, x, y)) {
                x = road.end.x;
                y = road.end.y;
            } else {
                ASSERT_TRUE(samePoint(road.end, x, y))
                    << "road " << k << " does not continue the route";
                x = road.start.x;
                y = road.start.y;
            }
        }
        EXPECT_EQ(x, townScene.markers[1].x);
        EXPECT_EQ(y, townScene.markers[1].y);
    }
}

// Every route must share at least one road with another route and must differ from all others.
TEST_F(ShippedTown, RoutesPartlyShareRoads)
{
    for (int r = 0; r < routeCountInTable; ++r) {
        SCOPED_TRACE(r);
        const auto& mine = routeTable.routeSegments[r];
        bool sharesSome = false;
        bool differsFromAll = true;
        for (int other = 0; other < routeCountInTable; ++other) {
            if (other == r)
                continue;
            const auto& theirs = routeTable.routeSegments[other];
            sharesSome = sharesSome || std::any_of(mine.begin(), mine.end(), [&](int32_t k) {
                return std::find(theirs.begin(), theirs.end(), k) != theirs.end();
            });
            differsFromAll = differsFromAll && mine != theirs;
        }
        EXPECT_TRUE(sharesSome);
        EXPECT_TRUE(differsFromAll);
    }
}

// The drawing as the file has it, before normalisation.
TownScene rawDrawing()
{
    // readDrawing keeps the file's own XFig units, which are what drawingTexts and
    // metresPerDrawingUnit use. EXPECT is used because this function returns a value.
    TownScene raw;
    std::FILE* file = std::fopen((dataDir + "/town.fig").c_str(), "r");
    EXPECT_NE(file, nullptr);
    if (file) {
        EXPECT_TRUE(readDrawing(file, "town.fig", raw));
        std::fclose(file);
    }
    return raw;
}

TEST_F(ShippedTown, EachBlockShowsTheNumberTheDrawingWritesInsideIt)
{
    const TownScene raw = rawDrawing();
    const std::vector<DrawingText> texts = drawingTexts(dataDir + "/town.fig");
    // The counts must match so that k indexes both the blocks and blockLabels.
    ASSERT_EQ(raw.blockCount, static_cast<int32_t>(blockLabels.size()));
    for (int k = 0; k < raw.blockCount; ++k) {
        SCOPED_TRACE(k);
        const Box box = boxOf(raw.blocks[k].points);
        std::vector<std::string> inside;
        for (const DrawingText& text : texts) {
            // Only texts strictly inside the block's box count.
            if (text.x > box.minX && text.x < box.maxX && text.y > box.minY && text.y < box.maxY)
                inside.push_back(text.text);
        }
        if (labelled(k))
            EXPECT_EQ(inside, std::vector<std::string> {blockLabels[k]});
        else
            EXPECT_TRUE(inside.empty());
    }
}

TEST_F(ShippedTown, RoadOneIsAThousandMetresLong)
{
    const TownScene raw = rawDrawing();
    ASSERT_EQ(raw.segmentCount, 73);
    const RoadSegment& road = raw.segments[1];
    const double units
        = std::hypot(double(road.end.x) - road.start.x, double(road.end.y) - road.start.y);
    // 750 m per inch over 1200 units per inch gives 0.625 m per unit. The 50 m tolerance allows
    // 1520 to 1680 units.
    EXPECT_NEAR(units * metresPerDrawingUnit, 1000.0, 50.0);
}

}  // namespace
