// The kinds of fault: which are notes, and their names.

#include "town_fault.h"

#include "route_table.h"
#include "town_scene.h"

#include <algorithm>

namespace {

// Splits the kinds in two. Six rows below are notes, where the viewer reads the file as written or
// ignores what it does not use; every other row is a fault.
enum class Weight { fault, note };

// One row of the table: the kind it belongs to, its name as spelled in the code for test output,
// and its weight.
struct KindRow {
    FaultKind kind;
    const char* name;
    Weight weight;
};

// Row k must hold the kind whose value is k, because rowOf indexes by the enum's value. A kind
// added to FaultKind needs its row at the same place, or the assertion below fails. The names
// repeat the enumerators letter for letter.
constexpr KindRow kindRows[] = {
    {FaultKind::fileNotFound, "fileNotFound", Weight::fault},
    {FaultKind::fileCannotBeRead, "fileCannotBeRead", Weight::fault},
    {FaultKind::fileNotRegular, "fileNotRegular", Weight::fault},
    {FaultKind::fileTooLarge, "fileTooLarge", Weight::fault},
    {FaultKind::headerLineMissing, "headerLineMissing", Weight::fault},
    {FaultKind::markerUnread, "markerUnread", Weight::fault},
    {FaultKind::blockHeaderUnread, "blockHeaderUnread", Weight::fault},
    {FaultKind::blockPointUnread, "blockPointUnread", Weight::fault},
    {FaultKind::roadHeaderUnread, "roadHeaderUnread", Weight::fault},
    {FaultKind::roadPointsUnread, "roadPointsUnread", Weight::fault},
    {FaultKind::routeCountUnread, "routeCountUnread", Weight::fault},
    {FaultKind::routeNumberUnread, "routeNumberUnread", Weight::fault},
    {FaultKind::routeNamesMissingRoad, "routeNamesMissingRoad", Weight::fault},
    {FaultKind::busRouteEmpty, "busRouteEmpty", Weight::fault},
    {FaultKind::busRouteUnknownRoad, "busRouteUnknownRoad", Weight::fault},
    {FaultKind::busRouteGap, "busRouteGap", Weight::fault},
    {FaultKind::busRouteNotFromDepot, "busRouteNotFromDepot", Weight::fault},
    {FaultKind::busRouteNotToUniversity, "busRouteNotToUniversity", Weight::fault},
    {FaultKind::routeMarkerFar, "routeMarkerFar", Weight::fault},
    {FaultKind::busRoutesWithoutScale, "busRoutesWithoutScale", Weight::fault},
    {FaultKind::carriageReturnLineEnds, "carriageReturnLineEnds", Weight::fault},
    {FaultKind::fileEndsInHeader, "fileEndsInHeader", Weight::fault},
    {FaultKind::commentInHeader, "commentInHeader", Weight::fault},
    {FaultKind::unexpectedHeaderLine, "unexpectedHeaderLine", Weight::fault},
    {FaultKind::byteOrderMark, "byteOrderMark", Weight::note},
    {FaultKind::noObjectCodeReadAsNumbers, "noObjectCodeReadAsNumbers", Weight::fault},
    {FaultKind::noObjectCodeUnreadable, "noObjectCodeUnreadable", Weight::fault},
    {FaultKind::unknownObjectCode, "unknownObjectCode", Weight::fault},
    {FaultKind::commentBeforeLastRoad, "commentBeforeLastRoad", Weight::fault},
    {FaultKind::colourBeforeLastRoad, "colourBeforeLastRoad", Weight::fault},
    {FaultKind::compoundBeforeLastRoad, "compoundBeforeLastRoad", Weight::fault},
    {FaultKind::compoundEndBeforeLastRoad, "compoundEndBeforeLastRoad", Weight::fault},
    {FaultKind::drawingEndsAfterObject, "drawingEndsAfterObject", Weight::fault},
    {FaultKind::valuesAfterLastPoint, "valuesAfterLastPoint", Weight::fault},
    {FaultKind::objectValueCount, "objectValueCount", Weight::fault},
    {FaultKind::pictureLine, "pictureLine", Weight::fault},
    {FaultKind::drawingEndsInsideObject, "drawingEndsInsideObject", Weight::fault},
    {FaultKind::pointsMissing, "pointsMissing", Weight::fault},
    {FaultKind::forwardArrowLine, "forwardArrowLine", Weight::fault},
    {FaultKind::backwardArrowLine, "backwardArrowLine", Weight::fault},
    {FaultKind::wholeBeyondFloat, "wholeBeyondFloat", Weight::fault},
    {FaultKind::notPlainWholeReadAs, "notPlainWholeReadAs", Weight::fault},
    {FaultKind::notPlainDecimalReadAs, "notPlainDecimalReadAs", Weight::fault},
    {FaultKind::notPlainWholeUnreadable, "notPlainWholeUnreadable", Weight::fault},
    {FaultKind::notPlainDecimalUnreadable, "notPlainDecimalUnreadable", Weight::fault},
    {FaultKind::otherNotation, "otherNotation", Weight::note},
    {FaultKind::unreadObjects, "unreadObjects", Weight::note},
    {FaultKind::markerNotEllipse, "markerNotEllipse", Weight::fault},
    {FaultKind::roadShapeWhereBlock, "roadShapeWhereBlock", Weight::fault},
    {FaultKind::blockNotPolyline, "blockNotPolyline", Weight::fault},
    {FaultKind::blockNotClosed, "blockNotClosed", Weight::fault},
    {FaultKind::tooFewRoads, "tooFewRoads", Weight::fault},
    {FaultKind::tooManyBlocks, "tooManyBlocks", Weight::fault},
    {FaultKind::roadNotPolyline, "roadNotPolyline", Weight::fault},
    {FaultKind::scaleRoadWithoutLength, "scaleRoadWithoutLength", Weight::fault},
    {FaultKind::roadWithoutLength, "roadWithoutLength", Weight::fault},
    {FaultKind::roadTooShort, "roadTooShort", Weight::fault},
    {FaultKind::roadOnTopOf, "roadOnTopOf", Weight::fault},
    {FaultKind::roadOnTopOfReversed, "roadOnTopOfReversed", Weight::fault},
    {FaultKind::nearMiss, "nearMiss", Weight::fault},
    {FaultKind::markerNearRoad, "markerNearRoad", Weight::fault},
    {FaultKind::markerOffRoads, "markerOffRoads", Weight::fault},
    {FaultKind::blocksWithoutExtent, "blocksWithoutExtent", Weight::fault},
    {FaultKind::roadEndTooFar, "roadEndTooFar", Weight::fault},
    {FaultKind::pointsMerged, "pointsMerged", Weight::fault},
    {FaultKind::lengthsOff, "lengthsOff", Weight::fault},
    {FaultKind::routeTokenNotNumber, "routeTokenNotNumber", Weight::fault},
    {FaultKind::routeNumberTooLarge, "routeNumberTooLarge", Weight::fault},
    {FaultKind::routeNumberSplit, "routeNumberSplit", Weight::fault},
    {FaultKind::octalNumber, "octalNumber", Weight::fault},
    {FaultKind::hexadecimalNumber, "hexadecimalNumber", Weight::note},
    {FaultKind::fewerRoutes, "fewerRoutes", Weight::fault},
    {FaultKind::negativeCount, "negativeCount", Weight::fault},
    {FaultKind::routeEndsEarly, "routeEndsEarly", Weight::fault},
    {FaultKind::segmentOutsideDrawing, "segmentOutsideDrawing", Weight::fault},
    {FaultKind::segmentTwiceInARow, "segmentTwiceInARow", Weight::fault},
    {FaultKind::routeGap, "routeGap", Weight::fault},
    {FaultKind::routeCannotFollow, "routeCannotFollow", Weight::fault},
    {FaultKind::countTooLow, "countTooLow", Weight::fault},
    {FaultKind::countTooHigh, "countTooHigh", Weight::fault},
    {FaultKind::numbersAfterSixthRoute, "numbersAfterSixthRoute", Weight::note},
    {FaultKind::checkStops, "checkStops", Weight::note},
};
// oneRowPerKind checks that the table has faultKindCount rows and that row k names kind k. KindRow
// has no say member, so that check does not apply here. A missing, extra or shuffled row stops the
// build.
static_assert(oneRowPerKind(kindRows));

const KindRow& rowOf(FaultKind kind)
{
    // This holds for each real kind because of the assertion. The kind must lie below
    // FaultKind::kindCount, which has no row.
    return kindRows[static_cast<std::size_t>(kind)];
}

}  // namespace

const char* faultFileName(FaultFile file)
{
    // With only two files, anything but the drawing is the route file.
    return file == FaultFile::drawing ? drawingFileName : routeFileName;
}

bool isNote(FaultKind kind)
{
    // Example: hexadecimalNumber is a note, while octalNumber is a fault.
    return rowOf(kind).weight == Weight::note;
}

bool isFileUnread(FaultKind kind)
{
    // These are the first four kinds of the enum. They are tested by name because the table has no
    // column for them.
    return kind == FaultKind::fileNotFound || kind == FaultKind::fileCannotBeRead
        || kind == FaultKind::fileNotRegular || kind == FaultKind::fileTooLarge;
}

const char* kindName(FaultKind kind)
{
    // The pointer refers to a string literal in the table, so it lives as long as the program.
    return rowOf(kind).name;
}

std::string faultToken(std::string_view token)
{
    // Keeps at most longestQuotedToken + 1 = 25 bytes; the 25th byte tells a text that the word
    // goes on. Example: a 30-byte word keeps 25 bytes and is shown with "...". A word of 24 bytes
    // or fewer, including an empty one, is kept whole.
    return std::string(token.substr(0, longestQuotedToken + 1));
}

bool hasFaultOf(const std::vector<TownFault>& faults, FaultFile file)
{
    // Notes never count, so a list holding only notes, or an empty list, gives false. Faults of
    // the other file are passed over too.
    return std::any_of(faults.begin(), faults.end(),
        [file](const TownFault& fault) { return fault.file == file && !fault.note(); });
}
