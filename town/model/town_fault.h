#pragma once
// A fault of the town's files as data: which file, which line, what kind and
// what it concerns. The viewer's readers, the checker (`routemap --check`)
// and the route planner all report faults as these records; what a fault
// says is rendered from the record, in English (fault_texts.h) for the
// viewer's lines and in Russian for the planner's window.
//
// Every kind lives here, the checker's too: a record has one kind, so each
// language has one table with a row per kind, and the viewer's set-up, which
// links this library alone, renders the readers' records with that table.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FaultFile : std::uint8_t { drawing, routes };

// The file's name in the working folder: town.fig or mars.dat.
const char* faultFileName(FaultFile file);

// What a fault says. Each kind's objects and arguments are listed beside it:
// numbers[k] and tokens[k] of the record, in the order its texts use them.
enum class FaultKind : std::uint8_t {
    // Either file, as the viewer opens it. A folder counts as not found.
    fileNotFound,
    fileCannotBeRead,
    fileNotRegular,  // a device, a FIFO or a socket: never read, never waited on
    fileTooLarge,    // numbers: the most bytes the file may hold

    // The drawing as the viewer's reader reads it. numbers[0] is how the
    // number could not be read (a NumberRead) unless said otherwise.
    headerLineMissing,  // numbers: the header line (1 to 9)
    markerUnread,       // marker
    blockHeaderUnread,  // block
    blockPointUnread,   // block; numbers: reason, point (from 1)
    roadHeaderUnread,   // road
    roadPointsUnread,   // road
    // The routes as the viewer's reader reads them.
    routeCountUnread,       // route; numbers: reason
    routeNumberUnread,      // route; numbers: reason, number (from 1), count
    routeNamesMissingRoad,  // route, road: the viewer's set-up leaves the road out

    // A route that cannot be driven from the depot to the university where
    // the checker says nothing of it: a route that carries buses in
    // `--route-buses`, and a route's state in the planner.
    busRouteEmpty,            // route
    busRouteUnknownRoad,      // route, road
    busRouteGap,              // route, road; numbers: the road after it
    busRouteNotFromDepot,     // route
    busRouteNotToUniversity,  // route
    // The depot (marker 0) or the university (marker 1) lies off the roads
    // (markerOffRoads), and the route starts or ends with `road` at the road
    // end nearest to it; numbers: how far in km (below 0 for a drawing
    // without a scale), how far in the drawing's units.
    routeMarkerFar,         // route, marker, road
    busRoutesWithoutScale,  // the drawing's road 1 has no usable length

    // The checker on the drawing.
    carriageReturnLineEnds,     // (the line)
    fileEndsInHeader,           //
    commentInHeader,            // numbers: comment lines
    unexpectedHeaderLine,       // numbers: header line (1 to 9); tokens: the line
    byteOrderMark,              // note: the viewer skips the version line it is on
    noObjectCodeReadAsNumbers,  // tokens: the first word
    noObjectCodeUnreadable,     // tokens: the first word
    unknownObjectCode,          // numbers: the code
    commentBeforeLastRoad,      // numbers: comment lines
    colourBeforeLastRoad,       //
    compoundBeforeLastRoad,     //
    compoundEndBeforeLastRoad,  //
    drawingEndsAfterObject,     // object (the last one there, 0 for none)
    valuesAfterLastPoint,       // object; numbers: the values left over
    objectValueCount,           // object; numbers: values held, its code, values it must hold
    pictureLine,                // object; tokens: the picture line
    drawingEndsInsideObject,    // object; numbers: points there, points declared
    pointsMissing,              // object; numbers: points there, points declared
    forwardArrowLine,           // object; numbers: the arrow line's values
    backwardArrowLine,          // object; numbers: the arrow line's values
    wholeBeyondFloat,           // object; tokens: the number; numbers: as read
    notPlainWholeReadAs,        // object; tokens: the number; numbers: as read
    notPlainDecimalReadAs,      // object; tokens: the number; numbers: as read
    notPlainWholeUnreadable,    // object; tokens: the number
    notPlainDecimalUnreadable,  // object; tokens: the number
    otherNotation,              // note; tokens: the first number; numbers: how many more
    unreadObjects,              // note; object (the first); numbers: how many
    markerNotEllipse,           // object, marker; numbers: code, points
    roadShapeWhereBlock,        // object, block; numbers: blocks before the first road
    blockNotPolyline,           // object, block; numbers: code, points
    blockNotClosed,             // object, block; numbers: last x, y, first x, y
    tooFewRoads,                // object, road; numbers: code, points, roads drawn
    tooManyBlocks,              // object, road (0); numbers: code, points, blocks drawn
    roadNotPolyline,            // object; numbers: code, points
    scaleRoadWithoutLength,     // road, object; numbers: x, y
    roadWithoutLength,          // road, object; numbers: x, y
    roadTooShort,               // road, object; numbers: length in the file's units
    roadOnTopOf,                // road, object; numbers: the other road
    roadOnTopOfReversed,        // road, object; numbers: the other road
    nearMiss,                   // road; numbers: end, x, y, apart, other road, its end, x, y
    markerNearRoad,             // marker, road; numbers: x, y, road end, x, y, apart
    markerOffRoads,             // marker; numbers: x, y
    blocksWithoutExtent,        //
    roadEndTooFar,              // road; numbers: end, x, y
    pointsMerged,               // road; numbers: end, x, y, other road, its end, x, y
    lengthsOff,                 // road; numbers: metres drawn, metres measured, more roads

    // The checker on the routes.
    routeTokenNotNumber,     // tokens: the word
    routeNumberTooLarge,     // tokens: the word
    routeNumberSplit,        // tokens: the word, what is left of it; numbers: as read
    octalNumber,             // tokens: the number; numbers: as read
    hexadecimalNumber,       // note; tokens: the number; numbers: as read
    fewerRoutes,             // numbers: routes in the file
    negativeCount,           // route; numbers: the count
    routeEndsEarly,          // route; numbers: numbers there, the count
    segmentOutsideDrawing,   // route, road
    segmentTwiceInARow,      // route, road
    routeGap,                // route, road; numbers: the road after it
    routeCannotFollow,       // route, road; numbers: the road that cannot follow it
    countTooLow,             // route; numbers: the count
    countTooHigh,            // route; numbers: the count, the line read as the route's
    numbersAfterSixthRoute,  // note

    // Either file: the check stops after a fault that shifts what follows.
    checkStops,  // note

    kindCount  // not a kind: how many there are
};

inline constexpr std::size_t faultKindCount = static_cast<std::size_t>(FaultKind::kindCount);

// A note: the viewer reads the file as it is written, or ignores what it
// does not need. Any other kind is a fault: the viewer reads the file
// otherwise than it is written, or not at all.
bool isNote(FaultKind kind);

// Whether the kind says that the file was not read at all: missing,
// refused or unreadable.
bool isFileUnread(FaultKind kind);

// The kind's name in the code, for test output: "octalNumber".
const char* kindName(FaultKind kind);

struct TownFault {
    FaultFile file = FaultFile::drawing;
    int line = 0;  // counted from 1; 0 where the fault is on no one line
    FaultKind kind = FaultKind::fileNotFound;
    // What it concerns; none where the kind names none of them.
    std::optional<int> object {};  // the drawing's object, counted from 1
    std::optional<int> marker {};
    std::optional<int> block {};
    std::optional<int> road {};
    std::optional<int> route {};
    std::vector<double> numbers {};
    std::vector<std::string> tokens {};  // as written, cut to what a text shows

    bool note() const { return isNote(kind); }
    bool operator==(const TownFault&) const = default;
};

// Whether `rows` holds one row a kind, in the kinds' order, each with what
// it must give: every table of kinds checks itself with it when it is
// compiled, so that no kind can be added to one of them only.
template <class Row, std::size_t count> constexpr bool oneRowPerKind(const Row (&rows)[count])
{
    if (count != faultKindCount)
        return false;
    for (std::size_t k = 0; k < count; ++k) {
        if (rows[k].kind != static_cast<FaultKind>(k))
            return false;
        if constexpr (requires { rows[k].say; }) {
            if (rows[k].say == nullptr)
                return false;
        }
    }
    return true;
}

// The numbers of a record, whatever their types.
template <class... Numbers> std::vector<double> faultNumbers(Numbers... numbers)
{
    return {static_cast<double>(numbers)...};
}

// The longest part of a token a text quotes; more is shown as "...", so that
// a long or binary token cannot flood a line.
inline constexpr std::size_t longestQuotedToken = 24;

// A word of the file as a record keeps it: the part a text quotes, and one
// byte more to tell that it goes on.
std::string faultToken(std::string_view token);

// Whether any record of `faults` is a fault (not a note) of `file`.
bool hasFaultOf(const std::vector<TownFault>& faults, FaultFile file);
