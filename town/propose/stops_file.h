#pragma once
// The stops file ("stops.csv"): where students board and how many, one
// stop a line as "NODE;STUDENTS", NODE a road end of town.fig numbered as
// mat.csv numbers them. An optional first line "node;students" names the
// columns; '#' starts a comment.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Stop {
    int32_t node = 0;
    int32_t students = 0;
};

enum class StopsFaultKind {
    notTwoFields,         // not "NODE;STUDENTS"
    nodeNotNumber,        // NODE is not a whole number
    unknownNode,          // NODE is no road end of the drawing
    studentsNotPositive,  // STUDENTS is not a positive whole number
    nodeTwice,            // NODE was given on an earlier line
    noStops,              // the file names no stop at all
};

struct StopsFault {
    int line = 0;
    StopsFaultKind kind = StopsFaultKind::notTwoFields;
    std::string word;       // the field at fault, as written
    int32_t node = 0;       // unknownNode, nodeTwice
    int32_t nodeCount = 0;  // unknownNode: the drawing's road ends
    int firstLine = 0;      // nodeTwice: where the node was first given
};

struct StopsRead {
    std::vector<Stop> stops;  // in file order
    std::vector<StopsFault> faults;
};

// Reads the text of a stops file for a drawing of `nodeCount` road ends.
// Any fault: the stops are not to be used.
StopsRead readStops(std::string_view text, int32_t nodeCount);

// "FILE:LINE: what" for a fault of the stops file named `fileName`.
std::string stopsFaultLine(const StopsFault& fault, const std::string& fileName);
