// The stops file: what it reads, and each fault with its line.

#include "stops_file.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t nodesInTown = 10;

TEST(StopsFile, ReadsStopsWithHeaderCommentsAndBlanks)
{
    const StopsRead read
        = readStops("Node;Students\n# north side\n3;12\n\n 7 ; 5 # corner\r\n0;1", nodesInTown);
    // The message after << is built only when the assertion fails, that is when faults is not
    // empty, so front() always has an element to print.
    ASSERT_TRUE(read.faults.empty()) << stopsFaultLine(read.faults.front(), "stops.csv");
    // Only the three data lines count as stops. The header, the comment line, the blank line and
    // the trailing "# corner" give none, and spaces around fields and the CRLF ending are dropped.
    ASSERT_EQ(read.stops.size(), 3u);
    EXPECT_EQ(read.stops[0].node, 3);
    EXPECT_EQ(read.stops[0].students, 12);
    EXPECT_EQ(read.stops[1].node, 7);
    EXPECT_EQ(read.stops[1].students, 5);
    EXPECT_EQ(read.stops[2].node, 0);
}

// Each row is an input text that must give exactly one fault, with the kind and the printed line
// expected for the file name "stops.csv".
struct FaultRow {
    const char* name;
    const char* text;
    StopsFaultKind kind;
    const char* line;  // as printed for "stops.csv"
};

class StopsFileFaults : public testing::TestWithParam<FaultRow> {};

TEST_P(StopsFileFaults, NamesLineAndWhat)
{
    const FaultRow& row = GetParam();
    const StopsRead read = readStops(row.text, nodesInTown);
    // Exactly one fault, so the good lines around the bad one, such as "1;4" in OneField, must
    // pass.
    ASSERT_EQ(read.faults.size(), 1u);
    EXPECT_EQ(read.faults.front().kind, row.kind);
    EXPECT_EQ(stopsFaultLine(read.faults.front(), "stops.csv"), row.line);
}

const FaultRow faultRows[] = {
    {"OneField", "1;4\n5\n", StopsFaultKind::notTwoFields, "stops.csv:2: '5' is not NODE;STUDENTS"},
    {"ThreeFields", "1;4;2\n", StopsFaultKind::notTwoFields,
        "stops.csv:1: '1;4;2' is not NODE;STUDENTS"},
    {"WordForNode", "1;4\nnode;5\n", StopsFaultKind::nodeNotNumber,
        "stops.csv:2: node 'node' is not a whole number"},
    {"NegativeNode", "-1;4\n", StopsFaultKind::nodeNotNumber,
        "stops.csv:1: node '-1' is not a whole number"},
    {"FractionNode", "1.5;4\n", StopsFaultKind::nodeNotNumber,
        "stops.csv:1: node '1.5' is not a whole number"},
    {"NodeBeyondDrawing", "# c\n10;4\n", StopsFaultKind::unknownNode,
        "stops.csv:2: node 10 is no road end of the drawing (it has 0 to 9)"},
    {"ZeroStudents", "1;0\n", StopsFaultKind::studentsNotPositive,
        "stops.csv:1: students '0' is not a positive whole number"},
    {"NoStudents", "1;\n", StopsFaultKind::studentsNotPositive,
        "stops.csv:1: students '' is not a positive whole number"},
    {"StudentsTooLarge", "1;99999999999\n", StopsFaultKind::studentsNotPositive,
        "stops.csv:1: students '99999999999' is not a positive whole number"},
    {"NodeTwice", "1;4\n2;3\n01;2\n", StopsFaultKind::nodeTwice,
        "stops.csv:3: node 1 was given on line 1 already"},
    {"OnlyHeader", "node;students\n# none yet\n", StopsFaultKind::noStops,
        "stops.csv:2: no stop is given"},
    {"Empty", "", StopsFaultKind::noStops, "stops.csv:1: no stop is given"},
};

using tablerows::operator<<;
INSTANTIATE_TEST_SUITE_P(Rows, StopsFileFaults, testing::ValuesIn(faultRows), rowName);

TEST(StopsFile, KeepsEveryFaultOfTheFile)
{
    const StopsRead read = readStops("x;1\n2;0\n", nodesInTown);
    ASSERT_EQ(read.faults.size(), 2u);
    EXPECT_EQ(read.faults[0].line, 1);
    EXPECT_EQ(read.faults[1].line, 2);
}

}  // namespace
