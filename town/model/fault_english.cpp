// The English table: what each kind of fault says, as the viewer and
// `routemap --check` print it.

#include "drawing_layout.h"
#include "fault_say.h"
#include "fault_texts.h"
#include "messages.h"
#include "number_reader.h"

#include <string>

namespace {

// Where the line names the file and the fault's line.
enum class Place {
    // The place belongs to the row, not to the fault: englishLine writes the prefix for the row's
    // place before the row's own text. A row whose place is named or located must therefore not
    // name the file again, and a bare row that needs the file must print s.name() itself, as the
    // file rows do.
    located,  // "NAME:LINE: text", "NAME:LINE: note: text": the checker's
    named,    // "NAME: text": the readers' and the planner's
    bare,     // the text alone, which names the file itself if at all
};

// Each row pairs a fault kind with where its line names the file and with a writer that appends
// the fault's text. The kind is stored so that oneRowPerKind can check the table, and the writer
// receives the same FaultSay that already holds the prefix.
struct EnglishRow {
    FaultKind kind;
    Place place;
    SayFault say;
};

// Only a count of exactly 1 drops the ending. 1 gives "1 point", while 0, 3 and negative counts
// all take "s", as in "0 points" and "3 points".
const char* plural(long long count)
{
    return count == 1 ? "" : "s";
}

// For the rows that report a failed read, numbers[0] holds a NumberRead value stored as a whole
// number. It is cast back and described, and that description opens the message. The rest of such
// a row's numbers therefore start at index 1.
const char* reason(const FaultSay& s)
{
    return describeNumberRead(static_cast<NumberRead>(s.whole(0)));
}

// numbers[k] is a flag for which end of a road is meant: 0 names its start, and any other value
// names its end.
const char* endName(const FaultSay& s, std::size_t k)
{
    return s.whole(k) != 0 ? "end" : "start";
}

// "a polyline with 3 points", "a spline (code 3)": an object's kind from its
// code (numbers[k]) and its point count (numbers[k + 1]).
std::string shape(const FaultSay& s, std::size_t k)
{
    // Only a polyline shows its point count, because blocks and roads are both polylines and
    // differ only in how many points they have. Code 2 with 1 point gives "a polyline with 1
    // point". Code 3 gives "a spline (code 3)", and code 9 gives "an object (code 9)".
    const long long code = s.whole(k);
    const long long points = s.whole(k + 1);
    if (code == polylineCode)
        return "a polyline with " + std::to_string(points) + " point" + plural(points);
    // The kinds are indexed by object code 0 to 6. The compound end (-6) and any other code fall
    // through to "an object".
    const char* kinds[] = {"a colour object", "an ellipse", "a polyline", "a spline", "a text",
        "an arc", "a compound"};
    const std::string kind
        = code >= 0 && code < static_cast<long long>(std::size(kinds)) ? kinds[code] : "an object";
    return kind + " (code " + std::to_string(code) + ")";
}

const char* objectNoun(long long code)
{
    // The nouns cover only codes 0 to 5, so a compound (6) or any other code reads as "object".
    // objectValueCount uses this noun after "of an XFig 3.2".
    const char* nouns[] = {"colour object", "ellipse", "polyline", "spline", "text", "arc"};
    return code >= 0 && code < static_cast<long long>(std::size(nouns)) ? nouns[code] : "object";
}

// What XFig 3.2 writes on each header line.
const char* headerLineWhat(long long line)
{
    // Header lines are counted from 1, so line n is looked up at what[n - 1]. A number outside 1
    // to drawingHeaderLines gives the general "a header line" rather than indexing past the array.
    const char* what[drawingHeaderLines] = {
        "the version line '#FIG 3.2'",
        "the orientation, Landscape or Portrait",
        "the justification, Center or Flush Left",
        "the units, Metric or Inches",
        "a paper size such as A4 or Letter",
        "the magnification, such as 100.00",
        "Single or Multiple (pages)",
        "the transparent colour, such as -2",
        "the resolution and coordinate system, such as 1200 2",
    };
    return line >= 1 && line <= drawingHeaderLines ? what[line - 1] : "a header line";
}

// " (and 5 more roads)": how many more are like the one named.
std::string andMore(long long more, const char* noun)
{
    // With nothing more to report, the sentence stops at the one item named. For example, more 5
    // with noun "road" gives " (and 5 more roads)", and more 1 gives " (and 1 more road)".
    if (more == 0)
        return "";
    return " (and " + std::to_string(more) + " more " + noun + plural(more) + ")";
}

// The rows are looked up by the kind's numeric value, so each row must stand at the index of its
// kind; the static_assert after the table checks this with oneRowPerKind. The rows before
// carriageReturnLineEnds are bare or named. Every row from it on is located.
constexpr EnglishRow englishRows[] = {
    {FaultKind::fileNotFound, Place::bare, [](FaultSay& s) { s("file not found %s", s.name()); }},
    {FaultKind::fileCannotBeRead, Place::bare, [](FaultSay& s) { s("cannot read %s", s.name()); }},
    {FaultKind::fileNotRegular, Place::bare,
        [](FaultSay& s) { s("cannot read %s: it is not a regular file", s.name()); }},
    {FaultKind::fileTooLarge, Place::bare,
        [](FaultSay& s) {
            // numbers[0] carries the byte limit, and it is printed as given.
            s("cannot read %s: it is larger than %lld bytes, more than a town file holds", s.name(),
                s.whole(0));
        }},
    {FaultKind::headerLineMissing, Place::named,
        [](FaultSay& s) { s("file ends early while reading header line %lld", s.whole(0)); }},
    {FaultKind::markerUnread, Place::named,
        [](FaultSay& s) { s("%s while reading the ellipse of marker %d", reason(s), s.marker()); }},
    {FaultKind::blockHeaderUnread, Place::named,
        [](FaultSay& s) { s("%s while reading the header of block %d", reason(s), s.block()); }},
    {FaultKind::blockPointUnread, Place::named,
        [](FaultSay& s) {
            // numbers[0] is taken by reason(), so the point number sits in numbers[1].
            s("%s while reading point %lld of block %d", reason(s), s.whole(1), s.block());
        }},
    {FaultKind::roadHeaderUnread, Place::named,
        [](FaultSay& s) {
            s("%s while reading the header of road segment %d", reason(s), s.road());
        }},
    {FaultKind::roadPointsUnread, Place::named,
        [](FaultSay& s) {
            s("%s while reading the points of road segment %d", reason(s), s.road());
        }},
    {FaultKind::routeCountUnread, Place::named,
        [](FaultSay& s) { s("%s while reading the count of route %d", reason(s), s.route()); }},
    {FaultKind::routeNumberUnread, Place::named,
        [](FaultSay& s) {
            // numbers[0] is the read result. numbers[1] says which number failed and numbers[2]
            // how many the route should have, so the message reads "number 3 of 7".
            s("%s while reading number %lld of %lld of route %d", reason(s), s.whole(1), s.whole(2),
                s.route());
        }},
    {FaultKind::routeNamesMissingRoad, Place::bare,
        [](FaultSay& s) {
            // The row is bare, so the text carries no file name or line.
            s("route %d names road segment %d, which the drawing does not have: it is left out",
                s.route(), s.road());
        }},
    {FaultKind::busRouteEmpty, Place::named,
        [](FaultSay& s) { s("route %d: has buses but no roads", s.route()); }},
    {FaultKind::busRouteUnknownRoad, Place::named,
        [](FaultSay& s) {
            s("route %d: names segment %d, which the drawing does not have", s.route(), s.road());
        }},
    {FaultKind::busRouteGap, Place::named,
        [](FaultSay& s) {
            // The first segment comes from road() and the second from numbers[0].
            s("route %d: segments %d and %lld cannot be driven one after the other (a gap)",
                s.route(), s.road(), s.whole(0));
        }},
    {FaultKind::busRouteNotFromDepot, Place::named,
        [](FaultSay& s) { s("route %d: does not start at the depot's road end", s.route()); }},
    {FaultKind::busRouteNotToUniversity, Place::named,
        [](FaultSay& s) { s("route %d: does not end at the university's road end", s.route()); }},
    {FaultKind::routeMarkerFar, Place::named,
        [](FaultSay& s) {
            // Marker 0 is the depot, where a route starts, and any other marker is the university,
            // where it ends. A non-negative number(0) is the distance in km by the drawing's
            // scale. Otherwise number(1) gives it in drawing units, so -1 and 8000 print "8000
            // units".
            const char* place = s.marker() == 0 ? "depot" : "university";
            const char* how = s.marker() == 0 ? "starts" : "ends";
            if (s.number(0) >= 0)
                s("route %d: the %s lies %.2f km from the nearest road end, where the route %s "
                  "with segment %d",
                    s.route(), place, s.number(0), how, s.road());
            else
                s("route %d: the %s lies %.4g units from the nearest road end, where the route %s "
                  "with segment %d",
                    s.route(), place, s.number(1), how, s.road());
        }},
    {FaultKind::busRoutesWithoutScale, Place::named,
        [](FaultSay& s) {
            // There is no placeholder here, so the fault's numbers go unused.
            s("road segment 1 has no usable length, so the routes have no length");
        }},

    {FaultKind::carriageReturnLineEnds, Place::located,
        [](FaultSay& s) {
            // The line number comes from the fault itself rather than from its numbers.
            s("line %d ends in a carriage return alone (old Mac line ends); the viewer ends a line "
              "only at a line feed, so it cannot find the nine header lines",
                s.fault.line);
        }},
    {FaultKind::fileEndsInHeader, Place::located,
        [](FaultSay& s) { s("the file ends in its header; an XFig 3.2 header has nine lines"); }},
    {FaultKind::commentInHeader, Place::located,
        [](FaultSay& s) {
            // numbers[0] is the count of comment lines: 1 gives "1 line" and 2 gives "2 lines".
            s("a comment inside the header (%lld line%s); the viewer skips exactly nine header "
              "lines and would read the resolution line as numbers",
                s.whole(0), plural(s.whole(0)));
        }},
    {FaultKind::unexpectedHeaderLine, Place::located,
        [](FaultSay& s) {
            // numbers[0] is both printed as the header line number and used to pick what XFig
            // writes there. token(0) is the line as the file has it.
            s("header line %lld is %s; XFig 3.2 writes %s here", s.whole(0), s.token(0),
                headerLineWhat(s.whole(0)));
        }},
    {FaultKind::byteOrderMark, Place::located,
        [](FaultSay& s) {
            s("a UTF-8 byte-order mark comes before '#FIG 3.2'; the viewer skips the version line "
              "and reads the drawing as written");
        }},
    {FaultKind::noObjectCodeReadAsNumbers, Place::located,
        [](FaultSay& s) {
            s("%s is no XFig object code; the viewer would read the line as numbers of the object "
              "before",
                s.token(0));
        }},
    {FaultKind::noObjectCodeUnreadable, Place::located,
        [](FaultSay& s) {
            s("%s is no XFig object code; the viewer cannot read it as a number", s.token(0));
        }},
    {FaultKind::unknownObjectCode, Place::located,
        [](FaultSay& s) { s("object code %lld is not an XFig 3.2 object", s.whole(0)); }},
    {FaultKind::commentBeforeLastRoad, Place::located,
        [](FaultSay& s) {
            s("a comment (%lld line%s) before the last road; the viewer reads only numbers there",
                s.whole(0), plural(s.whole(0)));
        }},
    {FaultKind::colourBeforeLastRoad, Place::located,
        [](FaultSay& s) {
            s("a colour object (code 0) before the last road; the viewer would read it as numbers "
              "of an object");
        }},
    {FaultKind::compoundBeforeLastRoad, Place::located,
        [](FaultSay& s) {
            s("a compound (code 6) before the last road; the viewer would read its line as numbers "
              "of an object");
        }},
    {FaultKind::compoundEndBeforeLastRoad, Place::located,
        [](FaultSay& s) {
            s("the end of a compound (code -6) before the last road; the viewer would read it as a "
              "number of an object");
        }},
    {FaultKind::drawingEndsAfterObject, Place::located,
        [](FaultSay& s) {
            // With the layout's constants the viewer's count is 2 + 27 + 73 = 102 objects, which
            // is lastRoadObject.
            s("the drawing ends after object %d; the viewer reads %d objects: %d ellipses, %d "
              "blocks and %d roads",
                s.object(), lastRoadObject, markersInDrawing, blocksInDrawing, segmentsInDrawing);
        }},
    {FaultKind::valuesAfterLastPoint, Place::located,
        [](FaultSay& s) {
            // Both the plural and the pronoun follow numbers[0], so 1 gives "1 value ... read it"
            // and 3 gives "3 values ... read them".
            s("object %d: %lld value%s after its last point; the viewer would read %s as the next "
              "object's",
                s.object(), s.whole(0), plural(s.whole(0)), s.whole(0) == 1 ? "it" : "them");
        }},
    {FaultKind::objectValueCount, Place::located,
        [](FaultSay& s) {
            // numbers[1] is the object code and numbers[2] the value count XFig expects for it.
            // For a text (code 4) the line also ends with its string, so that is added after the
            // count.
            s("object %d: its line holds %lld values; the line of an XFig 3.2 %s holds %lld%s",
                s.object(), s.whole(0), objectNoun(s.whole(1)), s.whole(2),
                s.whole(1) == textCode ? " and its string" : "");
        }},
    {FaultKind::pictureLine, Place::located,
        [](FaultSay& s) {
            s("object %d has a picture line (%s); the viewer cannot read it as numbers", s.object(),
                s.token(0));
        }},
    {FaultKind::drawingEndsInsideObject, Place::located,
        [](FaultSay& s) {
            s("the drawing ends inside object %d: %lld of its %lld points are there; the viewer "
              "reads %d objects: %d ellipses, %d blocks and %d roads",
                s.object(), s.whole(0), s.whole(1), lastRoadObject, markersInDrawing,
                blocksInDrawing, segmentsInDrawing);
        }},
    {FaultKind::pointsMissing, Place::located,
        [](FaultSay& s) {
            s("object %d: %lld of its %lld points are there; the viewer would read the next "
              "object's numbers as its points",
                s.object(), s.whole(0), s.whole(1));
        }},
    {FaultKind::forwardArrowLine, Place::located,
        [](FaultSay& s) {
            s("object %d has a forward arrow line; the viewer would read its %lld numbers as "
              "points and misread everything after",
                s.object(), s.whole(0));
        }},
    {FaultKind::backwardArrowLine, Place::located,
        [](FaultSay& s) {
            s("object %d has a backward arrow line; the viewer would read its %lld numbers as "
              "points and misread everything after",
                s.object(), s.whole(0));
        }},
    {FaultKind::wholeBeyondFloat, Place::located,
        [](FaultSay& s) {
            // 16777216 is 2 to the power 24, the last point up to which every whole number fits a
            // float's significand. For example, 16777217 is read and printed as 16777216.
            s("object %d: %s would be read as %.0f; a float holds whole numbers up to 16777216 "
              "exactly",
                s.object(), s.token(0), s.number(0));
        }},
    {FaultKind::notPlainWholeReadAs, Place::located,
        [](FaultSay& s) {
            // %.9g shows nine significant digits, which is enough to tell any two floats apart.
            s("object %d: %s is no plain whole number; the viewer would read it as %.9g",
                s.object(), s.token(0), s.number(0));
        }},
    {FaultKind::notPlainDecimalReadAs, Place::located,
        [](FaultSay& s) {
            s("object %d: %s is no plain decimal number; the viewer would read it as %.9g",
                s.object(), s.token(0), s.number(0));
        }},
    {FaultKind::notPlainWholeUnreadable, Place::located,
        [](FaultSay& s) {
            s("object %d: %s is no plain whole number; the viewer cannot read it", s.object(),
                s.token(0));
        }},
    {FaultKind::notPlainDecimalUnreadable, Place::located,
        [](FaultSay& s) {
            s("object %d: %s is no plain decimal number; the viewer cannot read it", s.object(),
                s.token(0));
        }},
    {FaultKind::otherNotation, Place::located,
        [](FaultSay& s) {
            // numbers[0] counts further numbers of the same kind. At 0 only the one token is
            // named.
            s("%s%s is written with a decimal point or an exponent where XFig writes a whole "
              "number; the viewer reads the same value",
                s.token(0), andMore(s.whole(0), "number").c_str());
        }},
    {FaultKind::unreadObjects, Place::located,
        [](FaultSay& s) {
            // numbers[0] counts the objects, and object() is the first of them. The plural and
            // "it"/"them" both follow that count.
            s("%lld object%s other than texts after the last road (from object %d); the viewer "
              "reads the first %d objects only and ignores %s",
                s.whole(0), plural(s.whole(0)), s.object(), lastRoadObject,
                s.whole(0) == 1 ? "it" : "them");
        }},
    {FaultKind::markerNotEllipse, Place::located,
        [](FaultSay& s) {
            // shape(s, 0) takes the object's code from numbers[0] and its point count from
            // numbers[1].
            s("object %d is %s; marker %d must be an ellipse (code 1)", s.object(),
                shape(s, 0).c_str(), s.marker());
        }},
    {FaultKind::roadShapeWhereBlock, Place::located,
        [](FaultSay& s) {
            // The shape is fixed in the text, so numbers[0] is free to hold how many blocks the
            // drawing has before its first road.
            s("object %d is a polyline with 2 points where block %d belongs: the drawing has %lld "
              "block%s before its first road; the viewer reads %d",
                s.object(), s.block(), s.whole(0), plural(s.whole(0)), blocksInDrawing);
        }},
    {FaultKind::blockNotPolyline, Place::located,
        [](FaultSay& s) {
            // The object's shape is described from numbers[0] and numbers[1], as for a marker.
            s("object %d is %s; block %d must be a closed polyline (code 2)", s.object(),
                shape(s, 0).c_str(), s.block());
        }},
    {FaultKind::blockNotClosed, Place::located,
        [](FaultSay& s) {
            // number(0) and number(1) are the last point, and number(2) and number(3) are the
            // first.
            s("object %d (block %d) is not closed: its last point (%g %g) is not its first (%g %g)",
                s.object(), s.block(), s.number(0), s.number(1), s.number(2), s.number(3));
        }},
    {FaultKind::tooFewRoads, Place::located,
        [](FaultSay& s) {
            // shape() uses numbers[0] and numbers[1], so the road count the drawing holds is kept
            // in numbers[2].
            s("object %d is %s where road %d belongs: the drawing has %lld roads (polylines of 2 "
              "points); the viewer reads %d",
                s.object(), shape(s, 0).c_str(), s.road(), s.whole(2), segmentsInDrawing);
        }},
    {FaultKind::tooManyBlocks, Place::located,
        [](FaultSay& s) {
            s("object %d is %s where road %d belongs: the drawing has %lld blocks (polylines of "
              "other than 2 points) before its first road; the viewer reads %d",
                s.object(), shape(s, 0).c_str(), s.road(), s.whole(2), blocksInDrawing);
        }},
    {FaultKind::roadNotPolyline, Place::located,
        [](FaultSay& s) {
            s("object %d is %s; a road must be a polyline (code 2) with 2 points", s.object(),
                shape(s, 0).c_str());
        }},
    {FaultKind::scaleRoadWithoutLength, Place::located,
        [](FaultSay& s) {
            // Road 1 sets the scale, so its zero length stops every length, not just its own.
            s("road %d (object %d) has no length: both its points are (%g %g); road 1 is the 1000 "
              "m scale, so the viewer writes no route lengths or matrix",
                s.road(), s.object(), s.number(0), s.number(1));
        }},
    {FaultKind::roadWithoutLength, Place::located,
        [](FaultSay& s) {
            s("road %d (object %d) has no length: both its points are (%g %g); the viewer leaves "
              "it out of the matrix",
                s.road(), s.object(), s.number(0), s.number(1));
        }},
    {FaultKind::roadTooShort, Place::located,
        [](FaultSay& s) {
            // Only a length of exactly 1 takes the singular "unit". 0.5 or 2 both read "units".
            s("road %d (object %d) is only %.4g unit%s long: its ends look like one point",
                s.road(), s.object(), s.number(0), s.number(0) == 1 ? "" : "s");
        }},
    {FaultKind::roadOnTopOf, Place::located,
        [](FaultSay& s) {
            s("road %d (object %d) is drawn on top of road %lld; the matrix keeps only one road "
              "between two points",
                s.road(), s.object(), s.whole(0));
        }},
    {FaultKind::roadOnTopOfReversed, Place::located,
        [](FaultSay& s) {
            s("road %d (object %d) is drawn on top of road %lld, the other way; the matrix keeps "
              "only one road between two points",
                s.road(), s.object(), s.whole(0));
        }},
    {FaultKind::nearMiss, Place::located,
        [](FaultSay& s) {
            // The numbers are laid out as follows: 0 is the end flag of road(), 1 and 2 are its
            // point, and 3 is the distance. 4 is the other road, 5 is its end flag, and 6 and 7
            // are its point.
            s("road %d's %s (%g %g) is %.4g unit%s from road %lld's %s (%g %g) but does not meet "
              "it; the viewer joins only equal points",
                s.road(), endName(s, 0), s.number(1), s.number(2), s.number(3),
                s.number(3) == 1 ? "" : "s", s.whole(4), endName(s, 5), s.number(6), s.number(7));
        }},
    {FaultKind::markerNearRoad, Place::located,
        [](FaultSay& s) {
            // number(0) and number(1) are the marker's point. Then come the road end's flag (2),
            // its point (3 and 4) and the distance (5). Markers are counted from 0 and are the
            // first objects, so marker 0 is ellipse 1.
            s("marker %d (the start point %g %g of ellipse %d) lies on no road end point; road "
              "%d's %s (%g %g) is %.4g unit%s from it",
                s.marker(), s.number(0), s.number(1), s.marker() + 1, s.road(), endName(s, 2),
                s.number(3), s.number(4), s.number(5), s.number(5) == 1 ? "" : "s");
        }},
    {FaultKind::markerOffRoads, Place::located,
        [](FaultSay& s) {
            s("marker %d (the start point %g %g of ellipse %d) lies on no road end point",
                s.marker(), s.number(0), s.number(1), s.marker() + 1);
        }},
    {FaultKind::blocksWithoutExtent, Place::located,
        [](FaultSay& s) {
            s("the blocks have no extent the viewer can scale: it leaves the drawing unscaled in "
              "its window");
        }},
    {FaultKind::roadEndTooFar, Place::located,
        [](FaultSay& s) {
            s("road %d's %s (%g %g) lies too far outside the blocks for the viewer's float "
              "arithmetic",
                s.road(), endName(s, 0), s.number(1), s.number(2));
        }},
    {FaultKind::pointsMerged, Place::located,
        [](FaultSay& s) {
            // The numbers are laid out as follows: 0 is the end flag of road(), 1 and 2 are its
            // point, 3 is the other road, 4 is its end flag, and 5 and 6 are its point.
            s("road %d's %s (%g %g) and road %lld's %s (%g %g) are apart in the file, but the "
              "viewer's float arithmetic makes them one point",
                s.road(), endName(s, 0), s.number(1), s.number(2), s.whole(3), endName(s, 4),
                s.number(5), s.number(6));
        }},
    {FaultKind::lengthsOff, Place::located,
        [](FaultSay& s) {
            // number(0) is the length as drawn, number(1) is the length the viewer's floats give,
            // and numbers[2] counts further roads that are off as well.
            s("road %d is %.6g m as drawn, but the viewer's float arithmetic measures %.6g m%s: "
              "the drawing's coordinates are too large for its roads' lengths",
                s.road(), s.number(0), s.number(1), andMore(s.whole(2), "road").c_str());
        }},

    {FaultKind::routeTokenNotNumber, Place::located,
        [](FaultSay& s) {
            s("%s is not a number; the viewer stops there and shows no routes", s.token(0));
        }},
    {FaultKind::routeNumberTooLarge, Place::located,
        [](FaultSay& s) {
            s("%s is too large for the viewer; it stops there and shows no routes", s.token(0));
        }},
    {FaultKind::routeNumberSplit, Place::located,
        [](FaultSay& s) {
            // token(0) is the whole text, numbers[0] is the leading number the viewer would take,
            // and token(1) is what is left of it.
            s("%s would be read as %lld followed by %s", s.token(0), s.whole(0), s.token(1));
        }},
    {FaultKind::octalNumber, Place::located,
        [](FaultSay& s) {
            // numbers[0] holds the value read as octal, so "010" would show as 8.
            s("%s would be read as %lld: a leading 0 makes it octal", s.token(0), s.whole(0));
        }},
    {FaultKind::hexadecimalNumber, Place::located,
        [](FaultSay& s) {
            s("%s is written in hexadecimal; the viewer reads it as %lld, as written", s.token(0),
                s.whole(0));
        }},
    {FaultKind::fewerRoutes, Place::located,
        [](FaultSay& s) {
            s("the file holds %lld route%s; the viewer reads six and shows none when the file ends "
              "early",
                s.whole(0), plural(s.whole(0)));
        }},
    {FaultKind::negativeCount, Place::located,
        [](FaultSay& s) {
            s("route %d has the count %lld; the viewer takes it as an empty route", s.route(),
                s.whole(0));
        }},
    {FaultKind::routeEndsEarly, Place::located,
        [](FaultSay& s) {
            s("route %d ends after %lld of its %lld segment numbers; the viewer shows no routes "
              "when the file ends early",
                s.route(), s.whole(0), s.whole(1));
        }},
    {FaultKind::segmentOutsideDrawing, Place::located,
        [](FaultSay& s) {
            // Route segments are counted from 0, so the last one is 73 - 1 = 72.
            s("route %d names segment %d; the drawing's segments are 0 to %d", s.route(), s.road(),
                segmentsInDrawing - 1);
        }},
    {FaultKind::segmentTwiceInARow, Place::located,
        [](FaultSay& s) { s("route %d names segment %d twice in a row", s.route(), s.road()); }},
    {FaultKind::routeGap, Place::located,
        [](FaultSay& s) {
            s("route %d: segments %d and %lld share no end point (a gap)", s.route(), s.road(),
                s.whole(0));
        }},
    {FaultKind::routeCannotFollow, Place::located,
        [](FaultSay& s) {
            // road() and numbers[0] each fill two placeholders, in the order the text names them.
            s("route %d: segment %lld cannot follow segment %d: however the segments before it "
              "are driven, segment %d does not end where %lld begins",
                s.route(), s.whole(0), s.road(), s.road(), s.whole(0));
        }},
    {FaultKind::countTooLow, Place::located,
        [](FaultSay& s) {
            // The extra numbers spill into the next route, so the text names route() + 1.
            s("route %d has the count %lld, but its line holds more segment numbers; the viewer "
              "reads the rest of the line as route %d",
                s.route(), s.whole(0), s.route() + 1);
        }},
    {FaultKind::countTooHigh, Place::located,
        [](FaultSay& s) {
            // numbers[1] is the later line whose numbers the viewer would take for this route.
            s("route %d has the count %lld, but its line holds fewer segment numbers; the viewer "
              "reads numbers of line %lld as route %d's",
                s.route(), s.whole(0), s.whole(1), s.route());
        }},
    {FaultKind::numbersAfterSixthRoute, Place::located,
        [](FaultSay& s) {
            s("numbers after the sixth route; the viewer reads six routes and ignores the rest");
        }},
    {FaultKind::checkStops, Place::located,
        [](FaultSay& s) {
            s("what follows cannot be read reliably; the check of this file stops here");
        }},
};
static_assert(oneRowPerKind(englishRows));

}  // namespace

std::string englishLine(const TownFault& fault, std::string_view name)
{
    // The row is found by the kind's value alone, which the table's order and its static_assert
    // make hold.
    const EnglishRow& row = englishRows[static_cast<std::size_t>(fault.kind)];
    // The English line passes ' as both marks, where the Russian passes « and ».
    FaultSay say(fault, name, "'", "'");
    switch (row.place) {
    case Place::located:
        // The note marker comes between the line number and the text, so notes and faults share
        // one prefix form.
        say("%s:%d: %s", say.name(), fault.line, fault.note() ? "note: " : "");
        break;
    case Place::named:
        say("%s: ", say.name());
        break;
    case Place::bare:
        break;
    }
    // This must run after the prefix, because the row appends its words to what say already holds.
    row.say(say);
    return say.text();
}

// The file is named from the fault's own file, not from a name the caller gives.
std::string englishLine(const TownFault& fault)
{
    return englishLine(fault, faultFileName(fault.file));
}

// Each line is made with its own fault's file name, in the faults' order. No faults give no lines.
std::vector<std::string> englishLines(const std::vector<TownFault>& faults)
{
    std::vector<std::string> lines;
    for (const TownFault& fault : faults)
        lines.push_back(englishLine(fault));
    return lines;
}

// Unlike englishLines, every fault here is named with the one name given, whatever its own file.
// Each line is followed by a line feed.
void writeFaults(const std::vector<TownFault>& faults, std::string_view name)
{
    for (const TownFault& fault : faults)
        writeMessage("%s\n", englishLine(fault, name).c_str());
}
