// Route lengths ("len.txt") and the distance matrix ("mat.csv").

#include "road_export.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using tablerows::operator<<;

// The first point is the road's start and the second its end. The tests below expect mat.csv to
// put a road's length in its end node's row and its start node's column.
RoadSegment road(float x1, float y1, float x2, float y2)
{
    return RoadSegment {{x1, y1}, {x2, y2}};
}

// At (-100, -100) a marker stands on no road end in these drawings, so it names no node.
constexpr MarkerPoint nowhere {-100, -100};

TownScene sceneOf(
    std::vector<RoadSegment> roads, MarkerPoint depot = nowhere, MarkerPoint university = nowhere)
{
    TownScene scene;
    // segmentCount is kept equal to the number of segments given.
    scene.segmentCount = static_cast<int32_t>(roads.size());
    scene.segments = std::move(roads);
    // markers[0] is the depot and markers[1] the university.
    scene.markers = {depot, university};
    return scene;
}

// 73 roads (k, 0) -> (k, 1): no shared endpoints, road 1 one unit long.
TownScene separateRoads()
{
    std::vector<RoadSegment> roads;
    // Road k gives node 2k at (k, 0) and node 2k + 1 at (k, 1), so 146 nodes in all.
    for (int k = 0; k < 73; ++k)
        roads.push_back(road(float(k), 0, float(k), 1));
    return sceneOf(roads);
}

// The cells of mat.csv as written, by node row and column.
std::string matrixCell(const std::string& matrix, int markerLineCount, int row, int column)
{
    const std::string line = lines(matrix).at(markerLineCount + 1 + row);
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ';');)
        cells.push_back(cell);
    // Each node row starts with its own number, so an index that is one line off fails here.
    EXPECT_EQ(cells.at(0), std::to_string(row));
    // Cells after the row number are columns 0 onward, hence the 1 + column.
    return cells.at(1 + column);
}

// Written where no included road runs from the column's node to the row's node, the diagonal too.
// It is 20 characters wide, like every cell.
const std::string noRoadCell = "       100000.000000";

// Runs the export; returns what it printed.
std::string exportNow(bool expectWritten = true)
{
    bool written = false;
    // exportRoadGraph returns whether both files were written. An export that succeeds prints
    // nothing.
    const std::string printed = messagesOf([&] { written = exportRoadGraph(); });
    EXPECT_EQ(written, expectWritten) << printed;
    return printed;
}

using RoadExport = WithEmptyRecords<::testing::Test>;

TEST_F(RoadExport, WritesBothFilesExactly)
{
    // Road 1 is one unit long, so one unit is 1000 m.
    townScene = sceneOf({road(0, 0, 1, 2), road(0, 3, 1, 3), road(1, 2, 1, 2.25f)},
        MarkerPoint {1, 2}, MarkerPoint {1, 2.25f});
    // Road 1 (length 1) sets the scale to 1000 m a unit. Route 0 is roads 0 and 2: 2236.067977 +
    // 250 = 2486.067977. Route 3 is road 2 twice, 500. Route 4 gives only road 0's length, so
    // indices outside 0..2, here 7 and -1, add nothing.
    routeTable.routeSegments = {{{0, 2}, {1}, {}, {2, 2}, {7, 0, -1}, {}}};
    routeTable.routeCounts = {2, 1, 0, 2, 3, 0};

    EXPECT_EQ(exportNow(), "");
    // Lengths are summed in double: sqrt(5) km is 2236.067977 m.
    EXPECT_EQ(readText("len.txt"),
        "length of 0 = 2486.067977\n"
        "length of 1 = 1000.000000\n"
        "length of 2 = 0.000000\n"
        "length of 3 = 500.000000\n"
        "length of 4 = 2236.067977\n"
        "length of 5 = 0.000000\n");
    // Nodes: 0 (0,0), 1 (1,2), 2 (0,3), 3 (1,3), 4 (1,2.25). A cell is
    // rounded to float first: sqrt(5) km is 2236.067871. Road 1 is excluded.
    const std::string e = noRoadCell + ";";
    // The depot (1,2) is node 1 and the university (1,2.25) node 4, hence "1;4". Road 0 runs node
    // 0 to node 1, filling row 1, column 0. Road 2 runs node 1 to node 4, filling row 4, column 1.
    // The mirrored cells stay empty of roads.
    EXPECT_EQ(readText("mat.csv"),
        "1;4\n"
        "\n"
        ";0;1;2;3;4\n"
        "0;" + e
            + e + e + e + e
            + "\n"
              "1;         2236.067871;"
            + e + e + e + e
            + "\n"
              "2;"
            + e + e + e + e + e
            + "\n"
              "3;"
            + e + e + e + e + e
            + "\n"
              "4;"
            + e + "          250.000000;" + e + e + e + "\n");
    // Only the two files remain, so nothing else is left behind in the folder.
    EXPECT_EQ(folder.names(), (std::vector<std::string> {"len.txt", "mat.csv"}));
}

struct MarkerCase {
    const char* name;
    MarkerPoint depot;
    MarkerPoint university;
    // The opening lines of mat.csv expected before the header.
    std::string markerLines;
};

// Five roads (10k, 0) -> (10k, 1): node i lies at (10 * (i / 2), i % 2).
MarkerPoint atNode(int i)
{
    // For example atNode(7) is (30, 1), the end of road 3.
    return MarkerPoint {10.0f * float(i / 2), float(i % 2)};
}

class MarkerLines : public WithEmptyRecords<::testing::TestWithParam<MarkerCase>> {};

TEST_P(MarkerLines, NameTheMarkersNodes)
{
    std::vector<RoadSegment> roads;
    for (int k = 0; k < 5; ++k)
        roads.push_back(road(10.0f * k, 0, 10.0f * k, 1));
    townScene = sceneOf(roads, GetParam().depot, GetParam().university);
    exportNow();
    const std::string expected = GetParam().markerLines + ";0;1;2;3;4;5;6;7;8;9\n";
    // Only the marker lines and the header are compared, not the node rows.
    EXPECT_EQ(readText("mat.csv").substr(0, expected.size()), expected);
}

// The six cases pin how the marker lines depend on which markers stand on a node and on which node
// number is smaller. (10, 0.5) lies mid-road, not at a road end, so it counts as no node.
INSTANTIATE_TEST_SUITE_P(TownModel, MarkerLines,
    ::testing::Values(MarkerCase {"DepotBeforeUniversity", atNode(2), atNode(7), "2;7\n\n"},
        MarkerCase {"DepotAfterUniversity", atNode(9), atNode(4), "4\n9;\n"},
        MarkerCase {"BothOnOneNode", atNode(3), atNode(3), "3;3\n\n"},
        MarkerCase {"DepotOnNoNode", nowhere, atNode(5), "5\n\n"},
        MarkerCase {"UniversityOnNoNode", atNode(6), MarkerPoint {10, 0.5f}, "6;\n"},
        MarkerCase {"NeitherOnANode", MarkerPoint {0, 0.5f}, nowhere, "\n"}),
    rowName);

// 146 nodes give one marker line, one header line and 146 rows. The header ends with the highest
// column 145, and the last row is node 145.
TEST_F(RoadExport, RoadsSharingNoEndpointGive146Nodes)
{
    townScene = separateRoads();
    exportNow();
    const std::vector<std::string> matrix = lines(readText("mat.csv"));
    ASSERT_EQ(matrix.size(), 1u + 1u + 146u);
    EXPECT_EQ(matrix[1].substr(matrix[1].size() - 8), ";144;145");
    EXPECT_EQ(matrix.back().substr(0, 4), "145;");
    // Each row: its number, 146 cells of 21 characters each ending in ";".
    EXPECT_EQ(matrix.back().size(), 4u + 146u * 21u);
}

TEST_F(RoadExport, SharedEndpointIsOneNode)
{
    // The three roads share their ends, so the triangle has three nodes: (0,0) 0, (1,0) 1, (1,1)
    // 2.
    townScene = sceneOf({road(0, 0, 1, 0), road(1, 0, 1, 1), road(1, 1, 0, 0)});
    exportNow();
    const std::string matrix = readText("mat.csv");
    EXPECT_EQ(lines(matrix).at(1), ";0;1;2");
    EXPECT_EQ(matrixCell(matrix, 1, 1, 0), "         1000.000000");
    // Road 2 runs from node 2 to node 0, √2 units: 1414.213562 m, or 1414.213623 once rounded to
    // float.
    EXPECT_EQ(matrixCell(matrix, 1, 0, 2), "         1414.213623");
    EXPECT_EQ(matrixCell(matrix, 1, 2, 1), noRoadCell);  // road 1, the scale, is excluded
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(matrixCell(matrix, 1, n, n), noRoadCell);
}

// Node 3 is (0,1). Road 2 runs from node 3 to (-0,-0), which must be node 0, so its unit length
// fills row 0, column 3. The depot's "0;" shows that -0 matched node 0 too.
TEST_F(RoadExport, ZeroAndMinusZeroAreTheSameNode)
{
    // -0 equals 0, so a road end at (-0, -0) is the node at (0, 0), and the
    // depot standing there names it.
    townScene = sceneOf(
        {road(0, 0, 1, 0), road(1, 0, 1, 1), road(0, 1, -0.0f, -0.0f)}, MarkerPoint {-0.0f, 0});
    exportNow();
    const std::string matrix = readText("mat.csv");
    EXPECT_EQ(lines(matrix).at(0), "0;");
    EXPECT_EQ(lines(matrix).at(1), ";0;1;2;3");
    EXPECT_EQ(matrixCell(matrix, 1, 0, 3), "         1000.000000");
}

TEST_F(RoadExport, CellOf1234AndAHalfMetres)
{
    // 1.2345f units is 1234.50005 m in double; rounded to float, 1234.5.
    townScene = sceneOf({road(0, 0, 1.2345f, 0), road(0, 1, 1, 1)});
    exportNow();
    // Road 0 runs node 0 to node 1, so its length sits in row 1, column 0.
    EXPECT_EQ(matrixCell(readText("mat.csv"), 1, 1, 0), "         1234.500000");
}

// reversed swaps the ends of road 3. filledRow and filledColumn give the one cell its 500 m must
// fill.
struct ReversalCase {
    const char* name;
    bool reversed;
    int filledRow;
    int filledColumn;
};

class ReversedRoad : public WithEmptyRecords<::testing::TestWithParam<ReversalCase>> {};

// Road 1, (5,5) to (6,5), is the one-unit scale. Road 3 is 0.5 units, so 500 m.
TEST_P(ReversedRoad, MovesItsDistanceToTheMirroredCell)
{
    // Nodes: 0 A, 1 X, 2 and 3 road 1, 4 B; road 3 joins A and B.
    const Point a {0, 0}, x {0, 1}, b {0.5f, 0};
    RoadSegment joining = road(a.first, a.second, b.first, b.second);
    if (GetParam().reversed)
        std::swap(joining.start, joining.end);
    townScene = sceneOf({road(a.first, a.second, x.first, x.second), road(5, 5, 6, 5),
        road(x.first, x.second, b.first, b.second), joining});
    exportNow();
    const std::string matrix = readText("mat.csv");
    const int r = GetParam().filledRow;
    const int c = GetParam().filledColumn;
    EXPECT_EQ(matrixCell(matrix, 1, r, c), "          500.000000");
    // A road fills only its end-row, start-column cell, never the mirrored one.
    EXPECT_EQ(matrixCell(matrix, 1, c, r), noRoadCell);
}

INSTANTIATE_TEST_SUITE_P(TownModel, ReversedRoad,
    ::testing::Values(ReversalCase {"AtoB", false, 4, 0}, ReversalCase {"BtoA", true, 0, 4}),
    rowName);

struct DuplicateCase {
    const char* name;
    std::vector<int> forward;  // the roads among 2..5 that run from P to Q
    bool filled;
};

class DuplicateRoads : public WithEmptyRecords<::testing::TestWithParam<DuplicateCase>> {};

// Q (0,1) is node 0 and P (0,0) node 1. A P -> Q road fills row 0, column 1, the cell checked.
// Road 0 fills row 1, column 0 and does not touch it.
TEST_P(DuplicateRoads, TheHighestNumberedOneDecides)
{
    // Road 0 runs Q -> P (Q is node 0, P node 1); roads 2..5 run P -> Q when
    // listed, else Q -> P. Road 4 is excluded.
    std::vector<RoadSegment> roads {road(0, 1, 0, 0), road(5, 5, 6, 5)};
    for (int k = 2; k <= 5; ++k) {
        const bool forward = std::find(GetParam().forward.begin(), GetParam().forward.end(), k)
            != GetParam().forward.end();
        roads.push_back(forward ? road(0, 0, 0, 1) : road(0, 1, 0, 0));
    }
    townScene = sceneOf(roads);
    exportNow();
    EXPECT_EQ(matrixCell(readText("mat.csv"), 1, 0, 1),
        GetParam().filled ? "         1000.000000" : noRoadCell);
}

// The highest-numbered P -> Q road decides. With roads 3 and 4, excluded road 4 leaves the cell
// showing no road although included road 3 runs the same way. With 4 and 5, road 5 fills it.
INSTANTIATE_TEST_SUITE_P(TownModel, DuplicateRoads,
    ::testing::Values(DuplicateCase {"ExcludedAboveIncluded", {3, 4}, false},
        DuplicateCase {"IncludedAboveExcluded", {4, 5}, true},
        DuplicateCase {"IncludedAlone", {2}, true}, DuplicateCase {"ExcludedAlone", {4}, false}),
    rowName);

TEST_F(RoadExport, TheExcludedRoadsNeverFillACell)
{
    townScene = separateRoads();
    exportNow();
    const std::string matrix = readText("mat.csv");
    std::vector<bool> excluded(73, false);
    // Each index in excludedSegments must be below 73 here, or excluded[k] is out of range.
    for (const int32_t k : excludedSegments)
        excluded[k] = true;
    for (int k = 0; k < 73; ++k) {
        SCOPED_TRACE(k);
        // Road k runs from node 2k to node 2k + 1: row 2k + 1, column 2k.
        EXPECT_EQ(matrixCell(matrix, 1, 2 * k + 1, 2 * k),
            excluded[k] ? noRoadCell : "         1000.000000");
    }
}

// Nothing to export: one line says why, and old files are left alone.
struct UnexportableScene {
    const char* name;
    // Built afresh for each run. message is the single line the export must print.
    TownScene (*scene)();
    std::string message;
};

class UnexportableScenes : public WithEmptyRecords<::testing::TestWithParam<UnexportableScene>> {};

TEST_P(UnexportableScenes, WriteNoFiles)
{
    writeText("len.txt", "old lengths\n");
    townScene = GetParam().scene();
    // Route 0 is given roads, so any len.txt written now would differ from "old lengths".
    routeTable.routeSegments[0] = {0, 1};
    routeTable.routeCounts[0] = 2;
    EXPECT_EQ(messagesOf([&] { EXPECT_FALSE(exportRoadGraph()); }), GetParam().message);
    // mat.csv is not created, and len.txt keeps its old text.
    EXPECT_EQ(folder.names(), (std::vector<std::string> {"len.txt"}));
    EXPECT_EQ(readText("len.txt"), "old lengths\n");
}

// A drawing with a single road counts as no network, the same as an empty drawing.
const std::string notLoaded = "no road network is loaded: len.txt and mat.csv are not written\n";

INSTANTIATE_TEST_SUITE_P(TownModel, UnexportableScenes,
    ::testing::Values(UnexportableScene {"NoDrawing", [] { return TownScene {}; }, notLoaded},
        UnexportableScene {"OneRoad", [] { return sceneOf({road(0, 0, 1, 1)}); }, notLoaded},
        UnexportableScene {"ZeroLengthScale",
            [] {
                // Road 1 starts and ends at (2,2), so it has zero length and gives no scale.
                return sceneOf({road(0, 0, 1, 1), road(2, 2, 2, 2)});
            },
            "road segment 1 has no usable length, so there is no scale: "
            "len.txt and mat.csv are not written\n"},
        UnexportableScene {"ScaleTooShortForAFactor",
            [] {
                // Road 1 is 1e-45f long, not zero, yet it is reported exactly as the zero-length
                // road is.
                return sceneOf({road(0, 0, 1, 1), road(0, 0, 1e-45f, 0)});
            },
            "road segment 1 has no usable length, so there is no scale: "
            "len.txt and mat.csv are not written\n"}),
    rowName);

TEST_F(RoadExport, ReplacesOldFilesWithOrdinaryPermissions)
{
    writeText("len.txt", "old lengths\n");
    writeText("mat.csv", "old matrix\n");
    townScene = separateRoads();
    exportNow();
    // Six lines in len.txt, one for each route in the records, and the 148 lines of the 73-road
    // matrix replace the old texts.
    EXPECT_EQ(lines(readText("len.txt")).size(), 6u);
    EXPECT_EQ(lines(readText("mat.csv")).size(), 148u);
    // The umask can only be read by setting it, so it is set to 0 and the old mask is restored at
    // once.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat("mat.csv", &status), 0);
    // The new mat.csv must carry the mode a plain file created with 0666 gets under the current
    // umask.
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(RoadExport, LengthsThatCannotBeWrittenLeaveBothOldFiles)
{
    std::filesystem::create_directory("len.txt");
    writeText("mat.csv", "old matrix\n");
    townScene = separateRoads();
    // The single message names len.txt and why it cannot be written.
    EXPECT_EQ(exportNow(false), "cannot write len.txt: it is a folder\n");
    EXPECT_EQ(readText("mat.csv"), "old matrix\n");
    // mat.csv keeps its old text and nothing else appears in the folder.
    EXPECT_EQ(folder.names(), (std::vector<std::string> {"len.txt", "mat.csv"}));
}

TEST_F(RoadExport, MatrixThatCannotBeWrittenIsNamedAndKeepsTheOldLengths)
{
    std::filesystem::create_directory("mat.csv");
    writeText("len.txt", "old lengths\n");
    townScene = separateRoads();
    EXPECT_EQ(exportNow(false), "cannot write mat.csv: it is a folder\n");
    // The two files are committed together or not at all.
    EXPECT_EQ(readText("len.txt"), "old lengths\n");
    // The failed export leaves no other file behind.
    EXPECT_EQ(folder.names(), (std::vector<std::string> {"len.txt", "mat.csv"}));
}

TEST_F(RoadExport, FolderWhereNothingCanBeCreatedIsReported)
{
    townScene = separateRoads();
    const auto here = std::filesystem::current_path();
    // Nothing can be created at /proc's top level, so the export fails before writing anything.
    std::filesystem::current_path("/proc");
    // exportNow checks with EXPECT, not ASSERT, so this line always returns and the folder below
    // is always restored, whatever the result.
    const std::string printed = exportNow(false);
    std::filesystem::current_path(here);
    // rfind(prefix, 0) == 0 tests that the message starts with the prefix. Only the prefix is
    // fixed, and the count below checks that the message is one line.
    EXPECT_EQ(printed.rfind("cannot write len.txt: ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
}

}  // namespace
