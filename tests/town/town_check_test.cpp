// The checks of `routemap --check`: the shipped town with one fault put in
// per row, each fault named by its own line.

#include "export_property.h"
#include "fig_check.h"
#include "town_check.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Town = EditedTown;

constexpr int firstRoadLine = 66;
// Road 72's points line: roadPointsLine(72) = 66 + 1 + 144 = 211. Inserting at lastRoadPointsLine
// + 1 puts lines after every road but before the texts that follow.
constexpr int lastRoadPointsLine = 211;
const std::string roadHeader = "2 1 0 2 12 7 50 -1 -1 0.000 0 0 -1 0 0 2";
// Six routes, each with the count 0. Rows that break a road set this so the shipped routes report
// no gaps and only the drawing's fault is expected.
const std::string noRoutes = "0\n0\n0\n0\n0\n0\n";
// The tail of the note the check adds once it can no longer read the file; stopsAt appends it to
// the fault's file and line.
const std::string checkStops
    = ": note: what follows cannot be read reliably; the check of this file stops here";

// The fault on `line` and the check's stop after it.
std::vector<std::string> stopsAt(const std::string& fault)
{
    const std::string where = fault.substr(0, fault.find(": ", fault.find(':') + 1));
    return {fault, where + checkStops};
}

// One row: `change` edits a fresh shipped town, and `expected` holds the check's lines exactly and
// in order. An empty list means nothing at all is printed.
struct CheckCase {
    const char* name;
    std::function<void(Town&)> change;
    std::vector<std::string> expected;
};

using tablerows::operator<<;

// Shared by the Drawing, Geometry, Cascades and Routes suites; each row runs the one test below.
class TownCheck : public ::testing::TestWithParam<CheckCase> {};

// The check fails (exit status 1) unless every line it prints is a note.
bool onlyNotes(const std::vector<std::string>& lines)
{
    // A row with no expected lines counts as clean, since all_of is true on an empty range. A
    // single line without ": note: " makes the expected result a failure.
    return std::all_of(lines.begin(), lines.end(),
        [](const std::string& line) { return line.find(": note: ") != std::string::npos; });
}

// Holds the check to both its printed lines and its pass/fail verdict, so a fault downgraded to a
// note, or the reverse, fails here.
TEST_P(TownCheck, ReportsEachFaultOnItsLine)
{
    // A default-constructed town is the shipped one; each row edits its own copy.
    Town town;
    GetParam().change(town);
    // The drawing is passed as the full text the edited lines make, and the routes as their file
    // text.
    const TownCheckReport report = checkTown(town.figText(), town.routes);
    // The comparison is of the whole vector, so an extra, missing or reordered line fails the row.
    EXPECT_EQ(report.lines, GetParam().expected);
    // The report's clean flag must agree with what the expected lines imply: clean exactly when
    // each of them is a note.
    EXPECT_EQ(report.clean, onlyNotes(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Drawing, TownCheck,
    ::testing::Values(CheckCase {"ShippedTownChecksClean", [](Town&) {}, {}},
        CheckCase {"OlderXfigVersion", [](Town& t) { t.line(1) = "#FIG 3.1"; },
            stopsAt("town.fig:1: header line 1 is '#FIG 3.1'; XFig 3.2 writes the version line "
                    "'#FIG 3.2' here")},
        // The viewer skips the first line whole, mark and all.
        CheckCase {"ByteOrderMarkBeforeTheVersionLine",
            [](Town& t) { t.line(1) = "\xEF\xBB\xBF" + t.line(1); },
            {"town.fig:1: note: a UTF-8 byte-order mark comes before '#FIG 3.2'; the viewer skips "
             "the version line and reads the drawing as written"}},
        CheckCase {"ByteOrderMarkBeforeAnOlderVersion",
            [](Town& t) { t.line(1) = "\xEF\xBB\xBF#FIG 3.1"; },
            stopsAt("town.fig:1: header line 1 is '\\xef\\xbb\\xbf#FIG 3.1'; XFig 3.2 writes the "
                    "version line '#FIG 3.2' here")},
        CheckCase {"UnknownPaperSize", [](Town& t) { t.line(5) = "A9"; },
            {"town.fig:5: header line 5 is 'A9'; XFig 3.2 writes a paper size such as A4 or Letter "
             "here"}},
        CheckCase {"FigureCommentInTheHeader",
            [](Town& t) {
                t.insertBefore(9, {"# our town", "# drawn in xfig"});
            },
            stopsAt("town.fig:9: a comment inside the header (2 lines); the viewer skips exactly "
                    "nine header lines "
                    "and would read the resolution line as numbers")},
        CheckCase {"FigureCommentBeforeTheMagnification",
            [](Town& t) { t.insertBefore(6, {"#Noisy earth"}); },
            stopsAt("town.fig:6: a comment inside the header (1 line); the viewer skips exactly "
                    "nine header lines "
                    "and would read the resolution line as numbers")},
        CheckCase {"CommentBeforeABlock", [](Town& t) { t.insertBefore(12, {"# block 0"}); },
            stopsAt("town.fig:12: a comment (1 line) before the last road; the viewer reads only "
                    "numbers there")},
        CheckCase {"CommentAfterTheLastRoadIsNotRead",
            [](Town& t) { t.insertBefore(lastRoadPointsLine + 1, {"# labels"}); }, {}},
        CheckCase {"ColourObject", [](Town& t) { t.insertBefore(10, {"0 32 #8e8e8e"}); },
            stopsAt("town.fig:10: a colour object (code 0) before the last road; the viewer would "
                    "read it as numbers "
                    "of an object")},
        CheckCase {"CompoundAroundTheRoads",
            [](Town& t) {
                t.insertBefore(lastRoadPointsLine + 1, {"-6"});
                // With the opening line at 66, the compound becomes object 30 and is reported
                // there, before the road that now follows it.
                t.insertBefore(firstRoadLine, {"6 500 500 8700 8700"});
            },
            stopsAt("town.fig:66: a compound (code 6) before the last road; the viewer would read "
                    "its line as numbers of "
                    "an object")},
        CheckCase {"SplineWhereARoadBelongs",
            [](Town& t) {
                // Road 0 stops being a road here, so the shipped routes would add gap faults that
                // this row does not expect.
                t.routes = noRoutes;
                // The object code 3 with 2 points takes road 0's place.
                t.line(firstRoadLine) = "3 0 0 2 12 7 50 -1 -1 0.000 0 0 0 2";
                // Adds one more line of two values directly after the points line, as the spline
                // form carries.
                t.insertBefore(firstRoadLine + 2, {"\t 0.000 0.000"});
            },
            stopsAt("town.fig:66: object 30 is a spline (code 3); a road must be a polyline (code "
                    "2) with 2 points")},
        CheckCase {"OpenBlock",
            [](Town& t) { t.line(13) = "\t 5480 680 6920 680 6920 2120 5480 2120 5480 690"; },
            {"town.fig:12: object 3 (block 0) is not closed: its last point (5480 690) is not its "
             "first (5480 680)"}},
        CheckCase {"RoadOfThreePoints",
            [](Town& t) {
                // The last header field, the point count, becomes 3, and the next line appends the
                // third point to match.
                t.line(firstRoadLine) = "2 1 0 2 12 7 50 -1 -1 0.000 0 0 -1 0 0 3";
                t.line(firstRoadLine + 1) += " 2200 700";
                // With 3 points, road 0 counts as a block (28 of them), so the check stops at
                // object 30 and the routes must not add faults of their own.
                t.routes = noRoutes;
            },
            stopsAt(
                "town.fig:66: object 30 is a polyline with 3 points where road 0 belongs: the "
                "drawing has 28 blocks "
                "(polylines of other than 2 points) before its first road; the viewer reads 27")},
        CheckCase {"ForwardArrowLine",
            [](Town& t) {
                // The second-to-last header field set to 1 announces a forward arrow.
                t.line(firstRoadLine) = "2 1 0 2 12 7 50 -1 -1 0.000 0 0 -1 1 0 2";
                t.insertBefore(firstRoadLine + 1, {"\t1 1 1.00 60.00 120.00"});
            },
            stopsAt("town.fig:67: object 30 has a forward arrow line; the viewer would read its 5 "
                    "numbers as points and "
                    "misread everything after")},
        CheckCase {"BothArrowLines",
            [](Town& t) {
                // Both arrow flags are set, but only the forward arrow's line is expected, since
                // the check stops after its first fault.
                t.line(firstRoadLine) = "2 1 0 2 12 7 50 -1 -1 0.000 0 0 -1 1 1 2";
                t.insertBefore(
                    firstRoadLine + 1, {"\t1 1 1.00 60.00 120.00", "\t2 0 1.00 60.00 120.00"});
            },
            stopsAt("town.fig:67: object 30 has a forward arrow line; the viewer would read its 5 "
                    "numbers as points and "
                    "misread everything after")},
        CheckCase {"PictureWhereABlockBelongs",
            [](Town& t) {
                // Block 0's header turns into a picture polyline that keeps 5 points.
                t.line(12) = "2 5 0 1 15 7 60 -1 -1 0.000 0 0 -1 0 0 5";
                t.insertBefore(13, {"\t0 block.png"});
            },
            stopsAt("town.fig:13: object 3 has a picture line ('\\x090 block.png'); the viewer "
                    "cannot read it as numbers")},
        CheckCase {"OneBlockTooMany",
            [](Town& t) {
                t.insertBefore(firstRoadLine, {t.line(12), t.line(13)});
            },
            stopsAt(
                "town.fig:66: object 30 is a polyline with 5 points where road 0 belongs: the "
                "drawing has 28 blocks "
                "(polylines of other than 2 points) before its first road; the viewer reads 27")},
        CheckCase {"LastRoadMissing",
            [](Town& t) { t.erase(lastRoadPointsLine - 1, lastRoadPointsLine); },
            stopsAt("town.fig:210: object 102 is a text (code 4) where road 72 belongs: the "
                    "drawing has 72 roads "
                    "(polylines of 2 points); the viewer reads 73")},
        CheckCase {"TheDrawingEndsEarly",
            [](Town& t) {
                t.erase(firstRoadLine, static_cast<int>(t.fig.size()));
                t.routes = noRoutes;
            },
            stopsAt("town.fig:65: the drawing ends after object 29; the viewer reads 102 objects: "
                    "2 ellipses, 27 blocks "
                    "and 73 roads")},
        CheckCase {"HexadecimalCoordinate",
            [](Town& t) { t.line(firstRoadLine + 1) = "\t 0x258 600 2200 600"; },
            {"town.fig:67: object 30: '0x258' is no plain whole number; the viewer would read it "
             "as 600"}},
        CheckCase {"CoordinateBeyondAFloat",
            [](Town& t) {
                t.line(13) = "\t 16777217 680 6920 680 6920 2120 5480 2120 16777217 680";
            },
            {"town.fig:13: object 3: '16777217' would be read as 16777216; a float holds whole "
             "numbers up to "
             "16777216 exactly",
                "town.fig:13: object 3: '16777217' would be read as 16777216; a float holds whole "
                "numbers up to "
                "16777216 exactly",
                // So wide a drawing leaves its floats too coarse for the roads.
                "town.fig:77: road 5 is 1000 m as drawn, but the viewer's float arithmetic "
                "measures 1000.27 m (and 5 "
                "more roads): the drawing's coordinates are too large for its roads' lengths"}},
        CheckCase {"UnreadableNumber",
            [](Town& t) { t.line(firstRoadLine + 1) = "\t 600 600 2200 6,00"; },
            stopsAt("town.fig:67: object 30: '6,00' is no plain whole number; the viewer cannot "
                    "read it")},
        CheckCase {"ExtraValueAfterThePoints", [](Town& t) { t.line(firstRoadLine + 1) += " 0"; },
            stopsAt("town.fig:67: object 30: 1 value after its last point; the viewer would read "
                    "it as the next object's")},
        CheckCase {"MarkerOffTheRoads",
            [](Town& t) {
                // Marker 0's start point is moved 10 units off road 0's start at (600 600).
                t.line(10) = "1 3 0 2 1 1 30 -1 20 0.000 1 0.0000 610 600 90 90 610 600 700 600";
            },
            {"town.fig:10: marker 0 (the start point 610 600 of ellipse 1) lies on no road end "
             "point; road 0's start "
             "(600 600) is 10 units from it"}}),
    rowName);

// Road k's points are on line roadPointsLine(k).
constexpr int roadPointsLine(int road)
{
    // Each road takes a header line and a points line. Road 0 gives 67, road 20 gives 107 and road
    // 72 gives 211.
    return firstRoadLine + 1 + 2 * road;
}

// The drawing reads correctly in these rows; the faults lie in where its road ends stand and how
// they are written.
INSTANTIATE_TEST_SUITE_P(Geometry, TownCheck,
    ::testing::Values(
        // A dead end 100 units long: its free end is near its own start, the
        // crossing it leaves, which it meets; no near miss.
        CheckCase {"DeadEndStubIsNoNearMiss",
            [](Town& t) { t.line(lastRoadPointsLine) = "\t 2200 2200 2260 2280"; }, {}},
        CheckCase {"ScaleRoadOfNoLength",
            [](Town& t) { t.line(roadPointsLine(1)) = "\t 600 7000 600 7000"; },
            {"town.fig:69: road 1 (object 31) has no length: both its points are "
             "(600 7000); road 1 is the 1000 m "
             "scale, so the viewer writes no route lengths or matrix"}},
        CheckCase {"RoadOfNoLength",
            [](Town& t) { t.line(roadPointsLine(20)) = "\t 2200 2200 2200 2200"; },
            {"town.fig:107: road 20 (object 50) has no length: both its points are (2200 2200); "
             "the viewer leaves "
             "it out of the matrix"}},
        CheckCase {"RoadTooShortToSee",
            [](Town& t) { t.line(roadPointsLine(20)) = "\t 2200 2200 2200 2210"; },
            {"town.fig:107: road 20 (object 50) is only 10 units long: its ends look like one "
             "point",
                "town.fig:107: road 20's end (2200 2210) is 10 units from road 4's end (2200 2200) "
                "but does not meet "
                "it; the viewer joins only equal points"}},
        CheckCase {"DepotRoadMissesTheDepot",
            [](Town& t) { t.line(roadPointsLine(0)) = "\t 601 600 2200 600"; },
            {"town.fig:81: road 7's start (600 600) is 1 unit from road 0's start (601 600) but "
             "does not meet it; "
             "the viewer joins only equal points"}},
        CheckCase {"RoadEndsNearlyMeet",
            [](Town& t) { t.line(roadPointsLine(2)) = "\t 2200 600 3801 600"; },
            {"town.fig:73: road 3's start (3800 600) is 1 unit from road 2's end (3801 600) but "
             "does not meet it; "
             "the viewer joins only equal points",
                // The routes through it follow from the drawing's fault, after it.
                "mars.dat:1: route 0: segments 2 and 8 share no end point (a gap)",
                "mars.dat:2: route 1: segments 2 and 3 share no end point (a gap)",
                "mars.dat:4: route 3: segments 2 and 8 share no end point (a gap)",
                "mars.dat:5: route 4: segments 2 and 3 share no end point (a gap)"}},
        CheckCase {"RoadDrawnTwice",
            [](Town& t) { t.line(roadPointsLine(21)) = t.line(roadPointsLine(20)); },
            {"town.fig:109: road 21 (object 51) is drawn on top of road 20; the matrix keeps only "
             "one road between "
             "two points"}},
        CheckCase {"RoadDrawnTwiceTheOtherWay",
            [](Town& t) { t.line(roadPointsLine(21)) = "\t 2200 3800 2200 2200"; },
            {"town.fig:109: road 21 (object 51) is drawn on top of road 20, the other way; the "
             "matrix keeps only one "
             "road between two points"}},
        CheckCase {"PictureAndBoxAfterTheLastRoad",
            [](Town& t) {
                // Appended after every shipped line, that is after the texts as well. The first
                // new line is reported as 230, and the picture and box as objects 121 and 122,
                // which the viewer never reaches.
                t.fig.insert(t.fig.end(),
                    {"2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5", "\t0 logo.png",
                        "\t 0 0 900 0 900 600 0 600 0 0", "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5",
                        "\t 0 0 900 0 900 600 0 600 0 0"});
            },
            {"town.fig:230: note: 2 objects other than texts after the last road (from object "
             "121); the viewer "
             "reads the first 102 objects only and ignores them"}},
        CheckCase {"CoordinatesWithPointOrExponent",
            [](Town& t) { t.line(roadPointsLine(0)) = "\t 600 600 2200.0 6e2"; },
            {"town.fig:67: note: '2200.0' (and 1 more number) is written with a decimal point or "
             "an exponent "
             "where XFig writes a whole number; the viewer reads the same value"}},
        CheckCase {"FractionOfAUnit",
            [](Town& t) { t.line(roadPointsLine(0)) = "\t 600 600 2200.5 600"; },
            {"town.fig:67: object 30: '2200.5' is no plain whole number; the viewer would read it "
             "as 2200.5",
                "town.fig:71: road 2's start (2200 600) is 0.5 units from road 0's end (2200.5 "
                "600) but does not meet "
                "it; the viewer joins only equal points",
                "mars.dat:1: route 0: segments 0 and 2 share no end point (a gap)",
                "mars.dat:2: route 1: segments 0 and 2 share no end point (a gap)",
                "mars.dat:4: route 3: segments 0 and 2 share no end point (a gap)",
                "mars.dat:5: route 4: segments 0 and 2 share no end point (a gap)"}}),
    rowName);

// Rows where one fault keeps the check from reading what follows, so it stops after the first line
// or reports a count.
INSTANTIATE_TEST_SUITE_P(Cascades, TownCheck,
    ::testing::Values(
        CheckCase {"EmptyDrawing", [](Town& t) { t.fig.clear(); },
            stopsAt("town.fig:1: the file ends in its header; an XFig 3.2 header has nine lines")},
        CheckCase {"CarriageReturnLineEnds",
            [](Town& t) {
                // Each line is ended by a carriage return alone, and the lines are joined into one
                // string.
                std::string joined;
                for (const std::string& line : t.fig)
                    joined += line + "\r";
                // The drawing becomes one element, so figText yields a text without line feeds and
                // the header cannot be found.
                t.fig = {joined};
            },
            stopsAt("town.fig:1: line 1 ends in a carriage return alone (old Mac line ends); the "
                    "viewer ends a "
                    "line only at a line feed, so it cannot find the nine header lines")},
        CheckCase {"CutOffInRoad50",
            [](Town& t) {
                // Removes road 50's points line (167) and everything after it, then puts back a
                // points line with 1 of its 2 points.
                t.erase(roadPointsLine(50), static_cast<int>(t.fig.size()));
                t.fig.push_back("\t 600 600");
            },
            stopsAt("town.fig:167: the drawing ends inside object 80: 1 of its 2 points are there; "
                    "the viewer reads "
                    "102 objects: 2 ellipses, 27 blocks and 73 roads")},
        CheckCase {"PointsMissingOnThePointsLine",
            [](Town& t) { t.line(roadPointsLine(0)) = "\t 600 600"; },
            stopsAt("town.fig:67: object 30: 1 of its 2 points are there; the viewer would read "
                    "the next "
                    "object's numbers as its points")},
        CheckCase {"PointCountTooHigh",
            [](Town& t) { t.line(firstRoadLine) = "2 1 0 2 12 7 50 -1 -1 0.000 0 0 -1 0 0 3"; },
            stopsAt("town.fig:67: object 30: 2 of its 3 points are there; the viewer would read "
                    "the next "
                    "object's numbers as its points")},
        CheckCase {"PointCountTooLow",
            [](Town& t) { t.line(firstRoadLine) = "2 1 0 2 12 7 50 -1 -1 0.000 0 0 -1 0 0 1"; },
            stopsAt("town.fig:67: object 30: 2 values after its last point; the viewer would read "
                    "them as the "
                    "next object's")}),
    rowName);

// Rows that edit only the routes file; the drawing stays as shipped, so each line names a route
// fault.
INSTANTIATE_TEST_SUITE_P(Routes, TownCheck,
    ::testing::Values(
        CheckCase {"FewerThanSixRoutes", [](Town& t) { t.routes = "1 0\n1 0\n1 0\n1 0\n"; },
            {"mars.dat:4: the file holds 4 routes; the viewer reads six and shows none when the "
             "file ends early"}},
        CheckCase {"RouteEndsEarly", [](Town& t) { t.routes = "1 0\n1 0\n1 0\n1 0\n1 0\n3 0 2\n"; },
            {"mars.dat:6: route 5 ends after 2 of its 3 segment numbers; the viewer shows no "
             "routes when the file "
             "ends early"}},
        CheckCase {"SegmentOutsideTheDrawing",
            [](Town& t) { t.routes = "2 0 73\n1 -1\n0\n0\n0\n0\n"; },
            {"mars.dat:1: route 0 names segment 73; the drawing's segments are 0 to 72",
                "mars.dat:2: route 1 names segment -1; the drawing's segments are 0 to 72"}},
        CheckCase {"Gap", [](Town& t) { t.routes = "3 0 2 72\n0\n0\n0\n0\n0\n"; },
            {"mars.dat:1: route 0: segments 2 and 72 share no end point (a gap)"}},
        // A coordinate the viewer reads as meant is a note: the routes are
        // still held against the drawing.
        CheckCase {"GapAfterACoordinateWithADecimalPoint",
            [](Town& t) {
                // The decimal point is only a note, so the drawing still counts as read and the
                // route through segment 72 is still checked against it.
                t.line(lastRoadPointsLine) = "\t 7800.0 8600 8600 8600";
                t.routes = "3 0 2 72\n0\n0\n0\n0\n0\n";
            },
            {"town.fig:211: note: '7800.0' is written with a decimal point or an exponent where "
             "XFig writes a whole number; the viewer reads the same value",
                "mars.dat:1: route 0: segments 2 and 72 share no end point (a gap)"}},
        CheckCase {"OctalNumber", [](Town& t) { t.routes = "1 010\n0\n0\n0\n0\n0\n"; },
            {"mars.dat:1: '010' would be read as 8: a leading 0 makes it octal"}},
        // "%i" reads hexadecimal as written: a note, where octal is a fault.
        CheckCase {"HexadecimalNumber", [](Town& t) { t.routes = "1 0x1A\n0\n0\n0\n0\n0\n"; },
            {"mars.dat:1: note: '0x1A' is written in hexadecimal; the viewer reads it as 26, as "
             "written"}},
        CheckCase {"OctalNumberWithNine", [](Town& t) { t.routes = "2 09\n0\n0\n0\n0\n0\n"; },
            // The rest of the token is read as the next number: every later one shifts.
            stopsAt("mars.dat:1: '09' would be read as 0 followed by '9'")},
        CheckCase {"NotANumber", [](Town& t) { t.routes = "1 zero\n0\n0\n0\n0\n0\n"; },
            {"mars.dat:1: 'zero' is not a number; the viewer stops there and shows no routes"}},
        CheckCase {"NegativeCount", [](Town& t) { t.routes = "-2\n0\n0\n0\n0\n0\n"; },
            {"mars.dat:1: route 0 has the count -2; the viewer takes it as an empty route"}},
        CheckCase {"RouteThatCannotBeDriven",
            [](Town& t) { t.routes = "4 0 2 4 12\n0\n0\n0\n0\n0\n"; },
            {"mars.dat:1: route 0: segment 4 cannot follow segment 2: however the segments before "
             "it are driven, "
             "segment 2 does not end where 4 begins"}},
        CheckCase {"RoadDrivenTwiceInARow", [](Town& t) { t.routes = "3 0 2 2\n0\n0\n0\n0\n0\n"; },
            {"mars.dat:1: route 0 names segment 2 twice in a row"}},
        CheckCase {"InRangeNumberAfterOutOfRange",
            [](Town& t) { t.routes = "3 0 73 2\n0\n0\n0\n0\n0\n"; },
            {"mars.dat:1: route 0 names segment 73; the drawing's segments are 0 to 72"}},
        CheckCase {"RouteCountOneTooLow", [](Town& t) { t.routes.replace(0, 2, "10"); },
            stopsAt("mars.dat:1: route 0 has the count 10, but its line holds more segment "
                    "numbers; the viewer "
                    "reads the rest of the line as route 1")},
        CheckCase {"RouteCountOneTooHigh", [](Town& t) { t.routes.replace(0, 2, "12"); },
            stopsAt("mars.dat:1: route 0 has the count 12, but its line holds fewer segment "
                    "numbers; the viewer "
                    "reads numbers of line 2 as route 0's")},
        CheckCase {"NumbersAfterTheSixthRoute", [](Town& t) { t.routes += "1 0\n"; },
            {"mars.dat:7: note: numbers after the sixth route; the viewer reads six routes and "
             "ignores the rest"}}),
    rowName);

// For every town that checks clean, the viewer's export says what the drawing
// says; each kind of edit is made at every place of the shipped town.
enum class Outcome {
    allFlagged,  // every edit of the kind is a fault the check names
    allClean,    // every edit passes (at most notes), and is exported as drawn
    either,      // each edit is named or exported as drawn
};

// One kind of edit: `edits` builds every edited town of the kind from the shipped one, and
// `outcome` says what the check must make of them.
struct EditKind {
    const char* name;
    std::function<std::vector<Town>(const Town&)> edits;
    Outcome outcome;
};

// Lets the test framework print a parameter by its name instead of its bytes.
void PrintTo(const EditKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// One edit a road: `change(town, k)` for every road k.
std::function<std::vector<Town>(const Town&)> everyRoad(std::function<void(Town&, int)> change)
{
    // The shipped town is copied once per road, and each copy gets exactly one edit.
    return [change](const Town& shipped) {
        std::vector<Town> towns;
        // The shipped drawing has 73 roads, numbered 0 to 72 like the route segments.
        for (int k = 0; k < 73; ++k) {
            towns.push_back(shipped);
            change(towns.back(), k);
        }
        return towns;
    };
}

// One edit a route line: `change(words)` on the words of each of the six.
std::function<std::vector<Town>(const Town&)> everyRoute(
    std::function<void(std::vector<std::string>&)> change)
{
    return [change](const Town& shipped) {
        std::vector<Town> towns;
        // One town per line of the routes text, so a trailing seventh line would add a town of its
        // own.
        const std::vector<std::string> routeLines = lines(shipped.routes);
        for (std::size_t r = 0; r < routeLines.size(); ++r) {
            towns.push_back(shipped);
            std::string routes;
            for (std::size_t i = 0; i < routeLines.size(); ++i) {
                // Splitting on whitespace drops the original spacing. Every line, edited or not,
                // is rewritten with one space after each word.
                std::istringstream in(routeLines[i]);
                std::vector<std::string> words {std::istream_iterator<std::string>(in), {}};
                // Only route r's words are changed; the other routes keep their numbers.
                if (i == r)
                    change(words);
                for (const std::string& word : words)
                    routes += word + " ";
                routes += "\n";
            }
            // The rebuilt text replaces the copy's routes; the drawing is left as shipped.
            towns.back().routes = routes;
        }
        return towns;
    };
}

// The road's points line as numbers, changed, and written back.
void editPoints(Town& town, int road, const std::function<void(std::vector<long>&)>& change)
{
    // Reads the points line as longs; reading stops at the first word that is not a whole number.
    std::istringstream in(town.line(roadPointsLine(road)));
    // p holds x1 y1 x2 y2: the road's start, then its end.
    std::vector<long> p {std::istream_iterator<long>(in), {}};
    change(p);
    // Writes back exactly four numbers in the shipped line's tab-and-space form, so the edit
    // leaves no other text on the line.
    town.line(roadPointsLine(road)) = "\t " + std::to_string(p[0]) + " " + std::to_string(p[1])
        + " " + std::to_string(p[2]) + " " + std::to_string(p[3]);
}

// Runs the check and the export property together on each edited town of one kind.
class CheckedTownExportsAsDrawn : public ::testing::TestWithParam<EditKind> {};

TEST_P(CheckedTownExportsAsDrawn, OrTheCheckNamesAFault)
{
    const Town shipped;
    // A kind may yield many towns: 73 for a road edit, one per route line for a route edit.
    for (const Town& town : GetParam().edits(shipped)) {
        const std::string drawing = town.figText();
        const bool clean = checkTown(drawing, town.routes).clean;
        // Under Outcome::either, the check's verdict is not asserted, only the export below.
        if (GetParam().outcome == Outcome::allFlagged) {
            EXPECT_FALSE(clean) << drawing << town.routes;
        } else if (GetParam().outcome == Outcome::allClean) {
            // On failure, the check's first line is reprinted, which names the fault it reported.
            EXPECT_TRUE(clean) << checkTown(drawing, town.routes).lines.front();
        }
        // Asserted for every edited town, flagged or not: exportproperty::breach must return the
        // empty string. The routes are streamed to show the town.
        EXPECT_EQ(exportproperty::breach(drawing, town.routes), "") << town.routes;
    }
}

INSTANTIATE_TEST_SUITE_P(EditKinds, CheckedTownExportsAsDrawn,
    ::testing::Values(EditKind {"EndMovedOneUnit", everyRoad([](Town& t, int k) {
                                    // Moves road k's end x by one unit.
                                    editPoints(t, k, [](auto& p) { ++p[2]; });
                                }),
                          Outcome::either},
        EditKind {"StartMovedOneUnit",
            everyRoad([](Town& t, int k) { editPoints(t, k, [](auto& p) { ++p[1]; }); }),
            Outcome::either},
        EditKind {"EndMovedFarAway",
            everyRoad([](Town& t, int k) { editPoints(t, k, [](auto& p) { p[2] += 400; }); }),
            Outcome::either},
        EditKind {"RoadOfNoLength", everyRoad([](Town& t, int k) {
                      // Puts the end on the start, so every road gets length zero.
                      editPoints(t, k, [](auto& p) {
                          p[2] = p[0];
                          p[3] = p[1];
                      });
                  }),
            Outcome::allFlagged},
        EditKind {"RoadDrawnOnTheNext", everyRoad([](Town& t, int k) {
                      // Copies road k's points over the next road; for k = 72 the `% 73` wraps
                      // this to road 0.
                      t.line(roadPointsLine((k + 1) % 73)) = t.line(roadPointsLine(k));
                  }),
            Outcome::allFlagged},
        EditKind {"RoadDrawnBackwards", everyRoad([](Town& t, int k) {
                      // Swaps start and end, so the road runs the other way with the same length.
                      editPoints(t, k, [](auto& p) {
                          std::swap(p[0], p[2]);
                          std::swap(p[1], p[3]);
                      });
                  }),
            Outcome::allClean},
        EditKind {"CoordinateWithAPoint",
            everyRoad([](Town& t, int k) { t.line(roadPointsLine(k)) += ".0"; }),
            Outcome::allClean},
        EditKind {"RouteNeighboursSwapped", everyRoute([](std::vector<std::string>& w) {
                      // Words 2 and 3 are the route's second and third segments, since word 0 is
                      // the count. Routes of fewer than three segments are left unchanged.
                      if (w.size() > 3)
                          std::swap(w[2], w[3]);
                  }),
            Outcome::either},
        EditKind {"RouteRoadRepeated", everyRoute([](std::vector<std::string>& w) {
                      // Repeats the first segment right after itself and raises the count to
                      // match. For "3 0 2 72" this gives "4 0 0 2 72".
                      w.insert(w.begin() + 2, w[1]);
                      w[0] = std::to_string(std::stoi(w[0]) + 1);
                  }),
            Outcome::allFlagged},
        EditKind {"RouteCountOneOff", everyRoute([](std::vector<std::string>& w) {
                      // Lowers the count by one while leaving every segment number on the line.
                      w[0] = std::to_string(std::stoi(w[0]) - 1);
                  }),
            Outcome::allFlagged},
        // The two notes that were faults once: the viewer reads them as written.
        EditKind {"RoadNumberInHexadecimal", everyRoute([](std::vector<std::string>& w) {
                      // Writes the first segment number in hexadecimal with a 0x prefix; for
                      // example, segment 26 becomes "0x1a".
                      std::ostringstream hexadecimal;
                      hexadecimal << "0x" << std::hex << std::stoi(w[1]);
                      w[1] = hexadecimal.str();
                  }),
            Outcome::allClean},
        EditKind {"ByteOrderMarkBeforeTheVersionLine",
            [](const Town& shipped) {
                Town town = shipped;
                // Puts the UTF-8 byte-order mark before the version line, as in the Drawing row of
                // the same name.
                town.line(1) = "\xEF\xBB\xBF" + town.line(1);
                return std::vector<Town> {town};
            },
            Outcome::allClean},
        EditKind {"NumbersAfterTheSixthRoute",
            [](const Town& shipped) {
                Town town = shipped;
                // A seventh line after the six routes, which the check only notes.
                town.routes += "3 0 2 8\n";
                return std::vector<Town> {town};
            },
            Outcome::allClean}),
    rowName);

// Where a marker stands to the road ends: the rule behind markerNearRoad
// and markerOffRoads, which the planner asks of its own drawing too.
struct MarkerPlaceCase {
    // The rule's inputs are the roads and the marker. The expected results are: the reach class;
    // the index of the nearest road, empty when there are no roads; whether the nearest point is
    // that road's end (true) or its start (false); and the distance to that point in file units.
    const char* name;
    std::vector<RoadSegment> roads;
    RoadPoint marker;
    MarkerReach reach;
    std::optional<int> road;
    bool isEnd;
    double apart;
};

// Calls markerPlace directly on hand-built roads instead of going through the drawing.
class MarkerPlaces : public ::testing::TestWithParam<MarkerPlaceCase> {};

TEST_P(MarkerPlaces, ByTheCheckersRule)
{
    const MarkerPlaceCase& row = GetParam();
    // The whole answer comes back in one MarkerPlace, and the test checks all four of its fields.
    const MarkerPlace place = markerPlace(row.marker, row.roads);
    EXPECT_EQ(place.reach, row.reach);
    EXPECT_EQ(place.road, row.road);
    EXPECT_EQ(place.isEnd, row.isEnd);
    // Compared as doubles to within a few ulps, so the hypot distance in the tie row must match
    // the rule's own arithmetic.
    EXPECT_DOUBLE_EQ(place.apart, row.apart);
}

// Two roads in the file's units: 0 from (0,0) to (1600,0), 1 from (1600,0)
// to (1600,1600).
const std::vector<RoadSegment> twoRoads {
    roadBetween(0, 0, 1600, 0), roadBetween(1600, 0, 1600, 1600)};

// Distances traced for twoRoads: (1600,1700) is 100 from road 1's end, which is near. (-150,0) is
// 150 from road 0's start, which is still near, while (-151,0) is off, so 150 units is the largest
// near distance. (1600,9600) is 8000 from road 1's end. (3200,800) is hypot(1600,800), about
// 1788.85, from both ends at (1600,0) and (1600,1600), and road 0's end is named. With no roads,
// no road is named and the distance is 0.
INSTANTIATE_TEST_SUITE_P(Markers, MarkerPlaces,
    testing::Values(
        MarkerPlaceCase {"OnARoadEnd", twoRoads, {1600, 1600}, MarkerReach::onRoadEnd, 1, true, 0},
        // Where two roads meet, the first road's end is named.
        MarkerPlaceCase {
            "WhereTwoRoadsMeet", twoRoads, {1600, 0}, MarkerReach::onRoadEnd, 0, true, 0},
        MarkerPlaceCase {
            "ASlipOfThePen", twoRoads, {1600, 1700}, MarkerReach::nearRoadEnd, 1, true, 100},
        MarkerPlaceCase {
            "AtTheFarthestSlip", twoRoads, {-150, 0}, MarkerReach::nearRoadEnd, 0, false, 150},
        MarkerPlaceCase {"JustBeyondIt", twoRoads, {-151, 0}, MarkerReach::offRoads, 0, false, 151},
        MarkerPlaceCase {
            "FiveKilometresAway", twoRoads, {1600, 9600}, MarkerReach::offRoads, 1, true, 8000},
        // (3200,800) lies as far from (1600,0) as from (1600,1600): the end
        // that comes first in road order is named.
        MarkerPlaceCase {"EquallyNearToTwoEnds", twoRoads, {3200, 800}, MarkerReach::offRoads, 0,
            true, std::hypot(1600.0, 800.0)},
        MarkerPlaceCase {"NoRoads", {}, {0, 0}, MarkerReach::offRoads, std::nullopt, false, 0}),
    rowName);

}  // namespace
