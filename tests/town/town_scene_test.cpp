// The town drawing reader and the normalisation.

#include "town_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using tablerows::operator<<;

// Each test starts from reset records in a freshly entered scratch folder, so relative names such
// as t.fig are written and read there and no scene carries over from an earlier test.
class DrawingReader : public WithEmptyRecords<::testing::Test> {
protected:
    // Loads `text` as t.fig into townScene; returns what was printed.
    std::string load(const std::string& text)
    {
        // The file is written into the working folder, so loadDrawing below finds it by the same
        // relative name.
        writeText("t.fig", text);
        // Only the messages printed during loadDrawing are returned; the loaded scene stays in
        // townScene for the test to inspect.
        return messagesOf([&] { townScene.loadDrawing("t.fig"); });
    }

    // A drawing whose blocks span 0..width x 0..height (by default half 100,
    // centre (100, 50)).
    static FigDrawing boxDrawing(float width = 200, float height = 100)
    {
        // Only block 0 is given; FigDrawing::text writes the other 26 blocks with no points, so
        // the box's corners are the only block points in the file.
        FigDrawing drawing;
        drawing.blocks = {rectangle(0, 0, width, height)};
        // Road k runs at x = k from y 0 to height. With the default box, road 5 starts at ((5 -
        // 100) / 100, (0 - 50) / 100) = (-0.95, -0.5), which LongHeaderLineIsSkippedWhole checks.
        for (int k = 0; k < 73; ++k)
            drawing.roads.push_back({Point {float(k), 0}, Point {float(k), height}});
        return drawing;
    }
};

TEST_F(DrawingReader, ClosedRectangleIsStoredNewestFirst)
{
    FigDrawing drawing = boxDrawing(256, 128);
    // This is block 1, because block 0 is the 256 by 128 box that fixes half 128 and centre (128,
    // 64). This small rectangle lies inside it and changes neither.
    drawing.blocks.push_back({{32, 16}, {96, 16}, {96, 48}, {32, 48}, {32, 16}});
    load(drawing.text());

    // The count is always 27, because FigDrawing::text writes that many blocks whether or not they
    // were given.
    ASSERT_EQ(townScene.blockCount, 27);
    const PointList& list = townScene.blocks[1].points;
    ASSERT_EQ(list.count, 5);
    // Normalised: (x - 128) / 128, (y - 64) / 128; the last point read is head.
    const std::vector<Point> expected {{-0.75f, -0.375f}, {-0.75f, -0.125f}, {-0.25f, -0.125f},
        {-0.25f, -0.375f}, {-0.75f, -0.375f}};
    // The expected list is the written order reversed: the last pair read, (32, 16), heads it,
    // then (32, 48), (96, 48), (96, 16) and the first pair.
    EXPECT_EQ(listPoints(list), expected);
}

TEST_F(DrawingReader, BlockWithoutPointsConsumesNoPair)
{
    FigDrawing drawing = boxDrawing();
    // Block 1 is written as a header with count 0 and no point line.
    drawing.blocks.push_back({});
    drawing.blocks.push_back(rectangle(0, 0, 100, 50));
    load(drawing.text());

    // If block 1 had taken a pair, block 2 would lose its first point and fall short of 5.
    EXPECT_EQ(townScene.blocks[1].points.count, 0);
    EXPECT_EQ(townScene.blocks[1].points.head, nullptr);
    // Block 2's head is its last written pair (0, 0), which half 100 and centre (100, 50) map to
    // (-1, -0.5).
    EXPECT_EQ(listPoints(townScene.blocks[2].points).front(), (Point {-1.0f, -0.5f}));
    EXPECT_EQ(townScene.blocks[2].points.count, 5);
}

using RoadEnds = std::array<Point, 2>;

// Copies a segment's ends into pairs so that whole segments can be compared and printed as
// RoadEnds.
RoadEnds endsOf(const RoadSegment& road)
{
    return {Point {road.start.x, road.start.y}, Point {road.end.x, road.end.y}};
}

TEST_F(DrawingReader, RoadIsAlwaysTwoPairsWhateverItsCountSays)
{
    // The header's npoints runs from 0 to 5, while FigDrawing::road always writes exactly two
    // pairs whatever roadPointCount says.
    for (const int npoints : {0, 1, 2, 5}) {
        SCOPED_TRACE(npoints);
        FigDrawing drawing = boxDrawing();
        drawing.roadPointCount = npoints;
        // Road 72 is the last object in the file, so a reader that trusted the header's count, in
        // either direction, would get this road wrong or run out of input.
        drawing.roads[72] = {Point {200, 100}, Point {0, 0}};
        load(drawing.text());
        ASSERT_EQ(townScene.segmentCount, 73);
        // Both ends map through half 100 and centre (100, 50): (200, 100) goes to (1, 0.5) and (0,
        // 0) to (-1, -0.5).
        EXPECT_EQ(endsOf(townScene.segments[72]), (RoadEnds {Point {1, 0.5f}, Point {-1, -0.5f}}));
    }
}

TEST_F(DrawingReader, EllipseGivesOnlyItsStartPoint)
{
    FigDrawing drawing = boxDrawing();
    // The ellipse lines also carry other coordinates, far from these; only the start points
    // written here may become the markers.
    drawing.markerStarts = {Point {1200, 2000}, Point {100, 50}};
    load(drawing.text());
    // (1200 - 100) / 100 and (2000 - 50) / 100.
    EXPECT_EQ(townScene.markers[0].x, 11.0f);
    EXPECT_EQ(townScene.markers[0].y, 19.5f);
    // Marker 1 sits on the centre (100, 50), so it maps to the origin.
    EXPECT_EQ(townScene.markers[1].x, 0.0f);
    EXPECT_EQ(townScene.markers[1].y, 0.0f);
}

// Worked examples: blocks spanning a box, a road from corner to corner.
struct Normalisation {
    const char* name;
    std::vector<Point> block;
    // The road runs from the box's far corner to its near corner, in drawing coordinates.
    RoadEnds road;
    std::string printed;  // the box, in the drawing's own coordinates
    // These are the road's ends after scaling; the corners land on -1 and 1 along the longer side.
    RoadEnds normalised;
};

// Parameterised over Normalisation rows, with the same reset records and scratch folder as
// DrawingReader.
class Normalisations : public WithEmptyRecords<::testing::TestWithParam<Normalisation>> {};

TEST_P(Normalisations, PrintTheBoxAndMapTheLongerSideOntoMinusOneToOne)
{
    // Only block 0 and road 0 come from the row; the other roads default to run from (1000 + k, 0)
    // to (1000 + k, 1).
    FigDrawing drawing;
    drawing.blocks = {GetParam().block};
    drawing.roads = {GetParam().road};
    writeText("t.fig", drawing.text());
    // The whole captured output must equal the box line, so a load that prints anything more fails
    // here.
    EXPECT_EQ(messagesOf([] { townScene.loadDrawing("t.fig"); }), GetParam().printed);
    EXPECT_EQ(endsOf(townScene.segments[0]), GetParam().normalised);
}

// In TallByItsHeight the height 512 beats the width 32, giving half 256, so the corner (16, 448)
// maps to (16 / 256, (448 - 192) / 256) = (0.0625, 1).
INSTANTIATE_TEST_SUITE_P(TownModel, Normalisations,
    ::testing::Values(
        // Half 100, centre (100, 50).
        Normalisation {"WideByItsWidth", rectangle(0, 0, 200, 100),
            {Point {200, 100}, Point {0, 0}}, "0.00 200.00 0.00 100.00\n",
            {Point {1, 0.5f}, Point {-1, -0.5f}}},
        // Half 256, centre (0, 192).
        Normalisation {"TallByItsHeight", rectangle(-16, -64, 16, 448),
            {Point {16, 448}, Point {-16, -64}}, "-16.00 16.00 -64.00 448.00\n",
            {Point {0.0625f, 1}, Point {-0.0625f, -1}}}),
    rowName);

// Awkward decimals give floats whose arithmetic rounds, so the exact comparisons below pass only
// if a marker and a road endpoint read from the same text come out of normalisation as the same
// value.
TEST_F(DrawingReader, RoadEndpointOnAMarkerStaysExactlyEqual)
{
    FigDrawing drawing;
    drawing.blocks = {rectangle(-3.3f, 7.1f, 9876.5f, 5432.1f)};
    const Point shared {1234.567f, 321.987f};
    drawing.markerStarts = {shared, Point {0.3f, 0.7f}};
    // The road ends on marker 0's start point. Both are written with numberText, so both read back
    // as the same float.
    drawing.roads = {{Point {17.3f, 5.9f}, shared}};
    load(drawing.text());
    EXPECT_EQ(townScene.segments[0].end.x, townScene.markers[0].x);
    EXPECT_EQ(townScene.segments[0].end.y, townScene.markers[0].y);
}

TEST_F(DrawingReader, LongHeaderLineIsSkippedWhole)
{
    FigDrawing drawing = boxDrawing();
    std::string text = drawing.text();
    text.insert(text.find('\n'), std::string(5000, '7'));  // digits that would read as numbers
    EXPECT_EQ(load(text), "0.00 200.00 0.00 100.00\n");
    EXPECT_EQ(townScene.segmentCount, 73);
    // Road 5 normalises to (5 - 100) / 100 = -0.95, the same as in an unaltered file.
    EXPECT_EQ(townScene.segments[5].start.x, -0.95f);
}

TEST_F(DrawingReader, NumbersAreReadAsFloatsWithAnyWhiteSpace)
{
    FigDrawing drawing = boxDrawing();
    std::string text = drawing.text();
    // Line structure does not matter after the header; %f also takes
    // exponents and a leading plus sign.
    std::string objects = text.substr(drawing.header().size());
    for (char& c : objects) {
        if (c == '\n')
            c = ' ';
    }
    const std::string marker = "4321 8765";
    // Replaces the first match, ellipse 0's end point, with the same value written with a sign, an
    // exponent and a decimal point, and with tab, carriage return and line feed between the two
    // numbers.
    objects.replace(objects.find(marker), marker.size(), "+4.321e3\t\r\n8765.0");
    // An unchanged box line and 73 roads show that the joined, reformatted text was read the same
    // as the original.
    EXPECT_EQ(load(drawing.header() + objects), "0.00 200.00 0.00 100.00\n");
    EXPECT_EQ(townScene.segmentCount, 73);
}

TEST_F(DrawingReader, MissingFileIsReportedAndLeavesTheSceneAsItWas)
{
    // A folder of that name is no drawing either: it cannot be opened as one.
    std::filesystem::create_directory("folder.fig");
    // Both paths give the same message, because a folder cannot be opened as a drawing.
    for (const std::string path : {"nothere.fig", "folder.fig"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(messagesOf([&] { townScene.loadDrawing(path.c_str()); }),
            "file not found " + path + "\n");
        // SetUp emptied the records, so zero segments and no blocks mean the failed load added
        // nothing.
        EXPECT_EQ(townScene.segmentCount, 0);
        EXPECT_TRUE(townScene.blocks.empty());
    }
}

// A drawing that cannot be read whole leaves the scene empty, with one line
// naming the file and what was being read.
struct BrokenDrawing {
    const char* name;
    std::string text;
    // This is the exact full output, naming the file and the object being read when reading
    // failed.
    std::string message;
};

// The three blocks are the box from 0 to 200 by 0 to 100, then 0 to 10 and 5 to 6. The tables
// below cut or alter this text at strings found at known places in it.
std::string fullText()
{
    FigDrawing drawing;
    drawing.blocks = {rectangle(0, 0, 200, 100), rectangle(0, 0, 10, 10), rectangle(5, 5, 6, 6)};
    return drawing.text();
}

// fullText() cut just before the n-th occurrence of `piece`, plus `tail`.
std::string cutBefore(const std::string& piece, int occurrence, const std::string& tail = "")
{
    const std::string text = fullText();
    std::size_t at = std::string::npos;
    // Each search starts one past the previous match, so occurrence 2 finds the second match
    // rather than the first again.
    for (int n = 0; n < occurrence; ++n)
        at = text.find(piece, at == std::string::npos ? 0 : at + 1);
    // With a tail, the text ends partway through the object that begins at the cut.
    return text.substr(0, at) + tail;
}

std::string replaced(const std::string& from, const std::string& to)
{
    std::string text = fullText();
    // Only the first match of from is replaced.
    text.replace(text.find(from), from.size(), to);
    return text;
}

class BrokenDrawings : public WithEmptyRecords<::testing::TestWithParam<BrokenDrawing>> {};

TEST_P(BrokenDrawings, AreReportedAndLeaveTheSceneEmpty)
{
    // A drawing loaded before must not survive half-replaced either.
    FigDrawing good;
    // good.fig's box spans 0 to 2, giving half 1 and centre (1, 1), so its markers at (0, 0) load
    // as (-1, -1). The later checks expect 0 again, which shows the earlier scene was cleared.
    good.blocks = {rectangle(0, 0, 2, 2)};
    writeText("good.fig", good.text());
    writeText("t.fig", GetParam().text);
    const std::string goodOutput = messagesOf([&] { townScene.loadDrawing("good.fig"); });
    // There are 73 roads because FigDrawing::text writes that many even when none are given.
    ASSERT_EQ(townScene.segmentCount, 73);

    // The broken file must print exactly its one message line.
    EXPECT_EQ(messagesOf([&] { townScene.loadDrawing("t.fig"); }), GetParam().message);
    EXPECT_EQ(townScene.segmentCount, 0);
    EXPECT_TRUE(townScene.segments.empty());
    EXPECT_EQ(townScene.blockCount, 0);
    EXPECT_TRUE(townScene.blocks.empty());
    EXPECT_EQ(townScene.markers[0].x, 0.0f);
    EXPECT_EQ(townScene.markers[1].y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(TownModel, BrokenDrawings,
    ::testing::Values(
        BrokenDrawing {"EmptyFile", "", "t.fig: file ends early while reading header line 1\n"},
        BrokenDrawing {"EndsInHeader", cutBefore("A4", 1),
            "t.fig: file ends early while reading header line 5\n"},
        BrokenDrawing {"HeaderWithoutLastLineFeed",
            cutBefore("1 3 0", 1).substr(0, cutBefore("1 3 0", 1).size() - 1),
            "t.fig: file ends early while reading header line 9\n"},
        BrokenDrawing {"EndsInSecondEllipse", cutBefore("1 3 0", 2, "1 3 0 1"),
            "t.fig: file ends early while reading the ellipse of marker 1\n"},
        BrokenDrawing {"EndsInBlockHeader", cutBefore("2 3 0", 4, "2 3 0 1 0 7"),
            "t.fig: file ends early while reading the header of block 3\n"},
        BrokenDrawing {"EndsInBlockPoint", cutBefore(" 6 6 ", 1, " 6"),
            "t.fig: file ends early while reading point 3 of block 2\n"},
        BrokenDrawing {"NoRoads", cutBefore("2 1 0", 1),
            "t.fig: file ends early while reading the header of road segment 0\n"},
        BrokenDrawing {"LastRoadHasOnePoint", fullText().substr(0, fullText().rfind(" 1072 ")),
            "t.fig: file ends early while reading the points of road segment 72\n"},
        BrokenDrawing {"CommentBeforeObjects",
            cutBefore(
                "1 3 0", 1, "# a comment\n" + fullText().substr(cutBefore("1 3 0", 1).size())),
            "t.fig: not a number while reading the ellipse of marker 0\n"},
        BrokenDrawing {"WordInBlockHeader", replaced("2 3 0 1 0 7 50", "2 3 zero 1 0 7 50"),
            "t.fig: not a number while reading the header of block 0\n"},
        BrokenDrawing {"NanCoordinate", replaced(" 200 0 ", " nan 0 "),
            "t.fig: not a number while reading point 2 of block 0\n"},
        BrokenDrawing {"InfiniteCoordinate", replaced(" 10 10 ", " inf 10 "),
            "t.fig: number out of range while reading point 3 of block 1\n"},
        BrokenDrawing {"CoordinateBeyondFloat", replaced("1005 0 1005 1", "1005 0 1e39 1"),
            "t.fig: number out of range while reading the points of road segment 5\n"}),
    rowName);

// Blocks that give no bounding box or no extent: reported, never scaled by
// infinity or NaN; the drawing is kept in its own coordinates.
struct DegenerateBlocks {
    const char* name;
    std::vector<std::vector<Point>> blocks;
    // The full expected output, including the box line where one is printed.
    std::string out;
    // Whether the road and markers are expected scaled by the box.
    bool scaled;
};

class DegenerateDrawings : public WithEmptyRecords<::testing::TestWithParam<DegenerateBlocks>> {};

// The markers are (150, 75) and (50, 25), and road 0 runs from (200, 100) to (0, 0). Scaled by
// half 100 and centre (100, 50), marker 0's x becomes 0.5 and the road's start becomes (1, 0.5).
TEST_P(DegenerateDrawings, AreReportedAndNeverScaledByInfinity)
{
    FigDrawing drawing;
    drawing.blocks = GetParam().blocks;
    drawing.markerStarts = {Point {150, 75}, Point {50, 25}};
    drawing.roads = {{Point {200, 100}, Point {0, 0}}};
    writeText("t.fig", drawing.text());
    EXPECT_EQ(messagesOf([&] { townScene.loadDrawing("t.fig"); }), GetParam().out);

    // Unlike in BrokenDrawings, every object is still loaded here; the rows differ only in whether
    // scaling was applied.
    ASSERT_EQ(townScene.segmentCount, 73);
    ASSERT_EQ(townScene.blockCount, 27);
    const RoadSegment& road = townScene.segments[0];
    if (GetParam().scaled) {
        EXPECT_EQ(road.start.x, 1.0f);
        EXPECT_EQ(road.start.y, 0.5f);
        EXPECT_EQ(townScene.markers[0].x, 0.5f);
    } else {
        EXPECT_EQ(road.start.x, 200.0f);
        EXPECT_EQ(road.start.y, 100.0f);
        EXPECT_EQ(townScene.markers[0].x, 150.0f);
        EXPECT_EQ(townScene.markers[1].y, 25.0f);
    }
}

// FirstBlockEmpty names only block 0, although block 1 is also empty. AllPointsTheSame has zero
// width and height. In ExtentBeyondFloat the width, 6e38, exceeds the largest float, so it too
// gives no usable extent.
INSTANTIATE_TEST_SUITE_P(TownModel, DegenerateDrawings,
    ::testing::Values(
        DegenerateBlocks {"FirstBlockEmpty", {{}, {}, rectangle(0, 0, 200, 100)},
            "block 0 has no points: the bounding box starts at the first block that has\n"
            "0.00 200.00 0.00 100.00\n",
            true},
        DegenerateBlocks {"NoBlockHasPoints", {},
            "the drawing's blocks have no points: the drawing is left unscaled\n", false},
        DegenerateBlocks {"AllPointsTheSame", {{{5, 5}, {5, 5}}, {{5, 5}}},
            "5.00 5.00 5.00 5.00\n"
            "the drawing's blocks have no usable extent: the drawing is left unscaled\n",
            false},
        DegenerateBlocks {"ExtentBeyondFloat", {{{-3e38f, 0}, {3e38f, 10}}},
            "-300000000549775575777803994281145270272.00 "
            "300000000549775575777803994281145270272.00 "
            "0.00 10.00\n"
            "the drawing's blocks have no usable extent: the drawing is left unscaled\n",
            false}),
    rowName);

}  // namespace
