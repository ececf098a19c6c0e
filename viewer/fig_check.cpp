// The town drawing read with XFig 3.2's structure and held against the subset the viewer reads.

#include "fig_check.h"

#include "drawing_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The subset: after the header, the two marker ellipses, the blocks and the roads.
constexpr int firstBlockObject = markersInDrawing + 1; // objects count from 1
// Objects count from 1: the markers first, then the blocks, then the roads, so with two markers
// the first block is object 3.
constexpr int firstRoadObject = firstBlockObject + blocksInDrawing;
// The number of objects the viewer reads; most faults are reported only for objects up to this
// one.
constexpr int lastRoadObject = firstRoadObject + segmentsInDrawing - 1;
constexpr int fewestBlockPoints = 4; // a triangle and its closing point

// XFig 3.2 object codes.
constexpr int colourCode = 0;
constexpr int ellipseCode = 1;
constexpr int polylineCode = 2;
constexpr int splineCode = 3;
constexpr int textCode = 4;
constexpr int arcCode = 5;
constexpr int compoundCode = 6;
constexpr int compoundEndCode = -6;
// A polyline of this sub type carries one more line, the picture's file name.
constexpr int pictureSubType = 5;

// How an object line of each code is laid out: its number of values, the
// places (from 0) of its arrow flags, point count and marker start point, and
// which places hold fractions. -1: the code has no such field.
struct ObjectLayout {
    int code;
    const char* kind;  // as in "object 30 is a spline"
    const char* noun;
    int values;        // a text: the numbers before its string
    int forwardArrow;  // the backward arrow's flag follows it
    int npoints;
    int startX;
    unsigned fractionPlaces; // one bit a place
};

// One bit a place, for example places({9, 11}) gives 512 | 2048 = 2560.
constexpr unsigned places(std::initializer_list<int> list)
{
    unsigned bits = 0;
    for (const int place : list)
        bits |= 1u << place;
    return bits;
}

// The ellipse's startX is markerXNumber - 1 because the reader counts its numbers from 1 while
// places count from 0. The arc has arrow flags but no point count, and the text and ellipse have
// neither.
constexpr std::array<ObjectLayout, 5> objectLayouts{{
    {ellipseCode, "an ellipse", "ellipse", ellipseNumberCount, -1, -1, markerXNumber - 1, places({9, 11})},
    {polylineCode, "a polyline", "polyline", polylineHeaderCount, 13, 15, -1, places({9})},
    {splineCode, "a spline", "spline", 14, 11, 13, -1, places({9})},
    {textCode, "a text", "text", 13, -1, -1, -1, places({6, 7, 9, 10})},
    {arcCode, "an arc", "arc", 22, 12, -1, -1, places({9, 14, 15})},
}};
// The values of one arrow line, quoted in the fault about it.
constexpr int arrowLineValues = 5;

// Null for colour, compound and unknown codes, which the body reader handles before asking.
const ObjectLayout* layoutOf(int code)
{
    for (const ObjectLayout& layout : objectLayouts)
        if (layout.code == code)
            return &layout;
    return nullptr;
}

struct FigObject {
    // Counts only lines with a layout; colour and compound lines take no number.
    int number = 0;
    int line = 0;
    const ObjectLayout* layout = nullptr;
    // At most `layout.values` tokens of the object's first line, so a text's string is not kept.
    std::vector<CheckToken> values;
    int subType = 0;
    // Stays 0 when the count is missing or unreadable, because readWhole leaves its target
    // untouched on failure.
    int declaredPoints = 0;
    std::vector<CheckToken> pointTokens;
    // Pairs as the viewer would read them, NaN where a token cannot be read.
    std::vector<RoadPoint> points;
    bool pointsComplete = false; // all its declared points were there

    // Only the objects up to the last road are read by the viewer.
    bool read() const { return number <= lastRoadObject; }
};

// Gives `value` only a number that takes the whole token.
bool readWhole(std::string_view token, int& value)
{
    // Parsed into a local so that `value` keeps its old contents when the token is not a whole
    // number, e.g. "12.5" or "3x".
    int read = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), read);
    if (error != std::errc{} || end != token.data() + token.size())
        return false;
    value = read;
    return true;
}

// A number as the drawing reader's "%f" reads it, or nothing when that read
// fails or stops inside the token.
std::optional<float> viewerFloat(std::string_view token)
{
    // strtof needs a terminated string, hence the copy. "12abc" stops inside the token, and "inf"
    // or a value beyond float is refused by the isfinite test.
    const std::string text(token);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool plainWhole(std::string_view token)
{
    // An optional sign, then one or more digits only; "1e3" and "" are not plain.
    if (!token.empty() && (token[0] == '-' || token[0] == '+'))
        token.remove_prefix(1);
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool plainFraction(std::string_view token)
{
    if (!token.empty() && (token[0] == '-' || token[0] == '+'))
        token.remove_prefix(1);
    const std::size_t point = token.find('.');
    if (point == std::string_view::npos)
        return plainWhole(token);
    const std::string_view whole = token.substr(0, point);
    const std::string_view part = token.substr(point + 1);
    // "100.00", "1." and ".5" pass; "." fails because both parts are empty, and "1.2.3" fails
    // because "2.3" is not whole.
    return (!whole.empty() || !part.empty()) && (whole.empty() || plainWhole(whole))
        && (part.empty() || plainWhole(part));
}

// Walks the text as lines, numbered from 1, and gathers every fault with its line rather than
// stopping at the first.
class DrawingChecker {
public:
    explicit DrawingChecker(std::string_view text)
        : lines_(textLines(text))
    {
    }

    CheckedDrawing run()
    {
        // The order matters: checkHeader sets bodyStart_, readBody fills objects_ and extras_,
        // checkCounts fills the roads, and checkOrderAndKinds fills the markers that
        // checkMarkersOnRoads compares with those roads.
        checkHeader();
        readBody();
        checkOrderAndKinds();
        checkCounts();
        checkMarkersOnRoads();
        // A stable sort keeps faults on the same line in the order they were found.
        std::stable_sort(result_.faults.begin(), result_.faults.end(),
                         [](const CheckFault& a, const CheckFault& b) { return a.line < b.line; });
        return std::move(result_);
    }

private:
    // The format attribute lets the compiler check each call's arguments against its printf
    // format.
    void fault(int line, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        std::va_list arguments;
        va_start(arguments, format);
        result_.faults.push_back(checkFaultList(line, format, arguments));
        va_end(arguments);
    }

    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Lines are numbered from 1, as in the fault messages.
    std::string_view line(int number) const { return lines_[static_cast<std::size_t>(number - 1)]; }
    // Only a '#' in the first column counts, so an indented '#' is read as a word.
    static bool isComment(std::string_view text) { return !text.empty() && text[0] == '#'; }

    // --- header ---

    struct HeaderLine {
        const char* what;
        bool (*fits)(std::string_view);
    };

    static bool oneOf(std::string_view text, std::initializer_list<std::string_view> words)
    {
        // Trailing carriage returns, spaces and tabs are ignored, but leading ones are not, so "
        // Metric" fails.
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return std::find(words.begin(), words.end(), text) != words.end();
    }

    void checkHeader()
    {
        static const std::array<HeaderLine, drawingHeaderLines> expected{{
            {"the version line '#FIG 3.2'",
             [](std::string_view t) { return t.substr(0, 8) == "#FIG 3.2" && (t.size() == 8 || t[8] == ' ' || t[8] == '\r' || t[8] == '\t'); }},
            {"the orientation, Landscape or Portrait", [](std::string_view t) { return oneOf(t, {"Landscape", "Portrait"}); }},
            {"the justification, Center or Flush Left", [](std::string_view t) { return oneOf(t, {"Center", "Flush Left", "Flush left"}); }},
            {"the units, Metric or Inches", [](std::string_view t) { return oneOf(t, {"Metric", "Inches"}); }},
            {"a paper size such as A4 or Letter",
             [](std::string_view t) {
                 return oneOf(t, {"Letter", "Legal", "Ledger", "Tabloid", "A", "B", "C", "D", "E", "A4", "A3", "A2", "A1",
                                  "A0", "B5"});
             }},
            {"the magnification, such as 100.00",
             [](std::string_view t) { const auto w = lineTokens(t); return w.size() == 1 && plainFraction(w[0]); }},
            {"Single or Multiple (pages)", [](std::string_view t) { return oneOf(t, {"Single", "Multiple"}); }},
            {"the transparent colour, such as -2",
             [](std::string_view t) { const auto w = lineTokens(t); return w.size() == 1 && plainWhole(w[0]); }},
            {"the resolution and coordinate system, such as 1200 2",
             [](std::string_view t) {
                 const auto w = lineTokens(t);
                 return w.size() == 2 && plainWhole(w[0]) && plainWhole(w[1]);
             }},
        }};
        // `n` counts header lines and `at` counts file lines; they differ once a comment is
        // skipped.
        int at = 1;
        for (int n = 1; n <= drawingHeaderLines; ++n, ++at) {
            if (at > lineCount()) {
                // bodyStart_ then lies past the end, so readBody finds nothing to read.
                fault(lineCount(), "the file ends in its header; an XFig 3.2 header has nine lines");
                bodyStart_ = lineCount() + 1;
                return;
            }
            // XFig keeps the figure's own comment between the transparent
            // colour and the resolution; the viewer skips nine lines only.
            if (n == drawingHeaderLines && isComment(line(at))) {
                const int first = at;
                while (at <= lineCount() && isComment(line(at)))
                    ++at;
                fault(first, "a comment inside the header (%d line%s); the viewer skips exactly nine header lines and "
                             "would read the resolution line as numbers",
                      at - first, at - first == 1 ? "" : "s");
                if (at > lineCount()) {
                    bodyStart_ = at;
                    return;
                }
            }
            // A mismatch is reported but the walk goes on, so every wrong header line gets its own
            // fault.
            if (!expected[static_cast<std::size_t>(n - 1)].fits(line(at)))
                fault(at, "header line %d is %s; XFig 3.2 writes %s here", n, quoted(line(at)).c_str(),
                      expected[static_cast<std::size_t>(n - 1)].what);
        }
        bodyStart_ = at;
    }

    // --- body, in XFig's structure ---

    // The next `count` tokens from line `at` on (points may run over lines);
    // stops early at a comment or the end of the file.
    std::vector<CheckToken> takeTokens(int& at, std::size_t count, const FigObject& object)
    {
        std::vector<CheckToken> tokens;
        // Takes tokens line by line until it has enough. With four wanted over the lines "1 2 3"
        // and "4 5 6", it takes 1 to 4, reports the two left over, and drops them with the rest of
        // that line.
        while (tokens.size() < count && at <= lineCount() && !isComment(line(at))) {
            const std::vector<std::string_view> words = lineTokens(line(at));
            std::size_t used = 0;
            for (; used < words.size() && tokens.size() < count; ++used)
                tokens.push_back({words[used], at});
            if (used < words.size() && object.read())
                fault(at, "object %d: %zu value%s after its last point; the viewer would read %s as the next object's",
                      object.number, words.size() - used, words.size() - used == 1 ? "" : "s",
                      words.size() - used == 1 ? "it" : "them");
            ++at;
        }
        return tokens;
    }

    void readBody()
    {
        int at = bodyStart_;
        // 0 means no comment run is open, since lines count from 1.
        int commentStart = 0;
        int objectNumber = 0;
        // Records the open run with its length and the number of objects before it, which decides
        // whether it is reported.
        auto closeComment = [&](int next) {
            if (commentStart != 0)
                extras_.push_back({commentStart, next - commentStart, Extra::comment, objectNumber});
            commentStart = 0;
        };
        while (at <= lineCount()) {
            const std::string_view text = line(at);
            if (isComment(text)) {
                if (commentStart == 0)
                    commentStart = at;
                ++at;
                continue;
            }
            // A blank line also closes a run, so comments split by a blank line become two runs.
            closeComment(at);
            const std::vector<std::string_view> words = lineTokens(text);
            if (words.empty()) {
                ++at;
                continue;
            }
            int code = 0;
            // Such a line is reported only while objects up to the last road are still missing,
            // and the message tells whether the viewer could read it as a number.
            if (!readWhole(words[0], code)) {
                if (objectNumber < lastRoadObject)
                    fault(at, "%s is no XFig object code; the viewer %s", quoted(words[0]).c_str(),
                      viewerFloat(words[0]) ? "would read the line as numbers of the object before"
                                            : "cannot read it as a number");
                ++at;
                continue;
            }
            // These lines get no object number; they are kept as extras and judged by where they
            // lie.
            if (code == colourCode || code == compoundCode || code == compoundEndCode) {
                extras_.push_back({at, 1, code == colourCode ? Extra::colour
                                                           : code == compoundCode ? Extra::compound : Extra::compoundEnd,
                                   objectNumber});
                ++at;
                continue;
            }
            const ObjectLayout* layout = layoutOf(code);
            // An unknown code is skipped as one line.
            if (!layout) {
                if (objectNumber < lastRoadObject)
                    fault(at, "object code %d is not an XFig 3.2 object", code);
                ++at;
                continue;
            }
            FigObject object;
            object.number = ++objectNumber;
            object.line = at;
            object.layout = layout;
            // Moves `at` past every line of the object: its values, arrow lines, picture line,
            // points and spline factors.
            readObject(object, words, at);
            objects_.push_back(std::move(object));
        }
        closeComment(at);
    }

    void readObject(FigObject& object, const std::vector<std::string_view>& words, int& at)
    {
        const ObjectLayout& layout = *object.layout;
        const int first = at;
        const std::size_t numberValues = static_cast<std::size_t>(layout.values);
        for (std::size_t i = 0; i < std::min(words.size(), numberValues); ++i)
            object.values.push_back({words[i], first});
        ++at;
        // A text's line must hold more than its numbers, namely its string; every other line must
        // hold exactly its values.
        const bool countWrong = layout.code == textCode ? words.size() <= numberValues : words.size() != numberValues;
        if (countWrong && object.read())
            fault(first, "object %d: its line holds %zu values; the line of an XFig 3.2 %s holds %d%s", object.number,
                  words.size(), layout.noun, layout.values, layout.code == textCode ? " and its string" : "");
        // The sub type is the second value; it stays 0 when unreadable.
        if (object.values.size() > 1)
            readWhole(object.values[1].text, object.subType);
        if (layout.forwardArrow >= 0) {
            // The forward flag comes first and the backward flag right after it; each flag of 1
            // means one arrow line follows, the forward one first.
            for (int arrow = 0; arrow < 2; ++arrow) {
                const std::size_t place = static_cast<std::size_t>(layout.forwardArrow + arrow);
                int flag = 0;
                if (place < object.values.size() && readWhole(object.values[place].text, flag) && flag == 1)
                    readArrowLine(object, arrow, at);
            }
        }
        if (layout.code == polylineCode && object.subType == pictureSubType && at <= lineCount()) {
            if (object.read())
                fault(at, "object %d has a picture line (%s); the viewer cannot read it as numbers", object.number,
                  quoted(line(at)).c_str());
            ++at;
        }
        if (layout.npoints < 0)
            return;
        const std::size_t place = static_cast<std::size_t>(layout.npoints);
        // A missing, unreadable or negative count leaves the object without points.
        if (place >= object.values.size() || !readWhole(object.values[place].text, object.declaredPoints)
            || object.declaredPoints < 0)
            return;
        // Point pairs, then for a spline one shape factor a point.
        const std::size_t wanted = static_cast<std::size_t>(object.declaredPoints) * 2;
        const std::vector<CheckToken> coordinates = takeTokens(at, wanted, object);
        object.pointTokens = coordinates;
        // Pairs only; an odd token left at the end makes no point.
        for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
            object.points.push_back({viewerFloat(coordinates[i].text).value_or(NAN),
                                     viewerFloat(coordinates[i + 1].text).value_or(NAN)});
        }
        object.pointsComplete = coordinates.size() == wanted;
        if (!object.pointsComplete && object.read())
            fault(coordinates.empty() ? object.line : coordinates.back().line,
                  "object %d: %zu of its %d points are there; the viewer would read the next object's numbers as its points",
                  object.number, coordinates.size() / 2, object.declaredPoints);
        // The spline's shape factors are only skipped when all its points were there.
        if (layout.code == splineCode && object.pointsComplete)
            takeTokens(at, static_cast<std::size_t>(object.declaredPoints), object);
    }

    void readArrowLine(const FigObject& object, int arrow, int& at)
    {
        // An arrow line past the end of the file is neither reported nor skipped.
        if (at > lineCount())
            return;
        if (object.read())
            fault(at, "object %d has a %s arrow line; the viewer would read its %d numbers as points and misread "
                  "everything after",
              object.number, arrow == 0 ? "forward" : "backward", arrowLineValues);
        // Exactly one line is skipped, whatever it holds.
        ++at;
    }

    // A value the viewer reads: a number that "%f" reads whole and exactly as
    // XFig means it.
    void checkNumber(const FigObject& object, const CheckToken& token, bool fraction)
    {
        // A token must pass both tests: be plain in its kind and be read whole by the viewer's
        // float read.
        const bool plain = fraction ? plainFraction(token.text) : plainWhole(token.text);
        const std::optional<float> read = viewerFloat(token.text);
        if (plain && read) {
            // A whole number beyond 2^24 may not survive the float.
            if (!fraction) {
                // strtod gives the token's exact value to compare with the float; "16777217" is
                // read as 16777216 and is reported.
                const double exact = std::strtod(std::string(token.text).c_str(), nullptr);
                if (static_cast<double>(*read) != exact)
                    fault(token.line, "object %d: %s would be read as %.0f; a float holds whole numbers up to 16777216 exactly",
                          object.number, quoted(token.text).c_str(), static_cast<double>(*read));
            }
            return;
        }
        // A token the viewer can still read, such as "1e3", is reported with the value it would
        // become; one it cannot read gets the second message.
        if (read)
            fault(token.line, "object %d: %s is no plain %s number; the viewer would read it as %.9g", object.number,
                  quoted(token.text).c_str(), fraction ? "decimal" : "whole", static_cast<double>(*read));
        else
            fault(token.line, "object %d: %s is no plain %s number; the viewer cannot read it", object.number,
                  quoted(token.text).c_str(), fraction ? "decimal" : "whole");
    }

    // --- the subset's order and kinds ---

    static std::string kindOf(const FigObject& object)
    {
        const ObjectLayout& layout = *object.layout;
        // Polylines are told apart by their point count, since both blocks and roads share the
        // code.
        if (layout.code == polylineCode)
            return "a polyline with " + std::to_string(object.declaredPoints) + " point" + (object.declaredPoints == 1 ? "" : "s");
        return std::string(layout.kind) + " (code " + std::to_string(layout.code) + ")";
    }

    static bool closed(const FigObject& object)
    {
        // Exact float comparison of the first and last points.
        return object.points.size() >= 2 && object.points.front().x == object.points.back().x
            && object.points.front().y == object.points.back().y;
    }

    void checkOrderAndKinds()
    {
        for (const FigObject& object : objects_) {
            // objects_ is in number order, so nothing after this object is within the viewer's
            // reach.
            if (object.number > lastRoadObject)
                break;
            for (std::size_t i = 0; i < object.values.size(); ++i)
                checkNumber(object, object.values[i], (object.layout->fractionPlaces >> i & 1u) != 0);
            for (const CheckToken& coordinate : object.pointTokens)
                checkNumber(object, coordinate, false);
            const int code = object.layout->code;
            if (object.number < firstBlockObject) {
                const int marker = object.number - 1;
                if (code != ellipseCode) {
                    fault(object.line, "object %d is %s; marker %d must be an ellipse (code 1)", object.number,
                          kindOf(object).c_str(), marker);
                    continue;
                }
                const std::size_t x = static_cast<std::size_t>(object.layout->startX);
                // A marker is kept only when both coordinates can be read; its line is recorded
                // either way, but an empty marker is not looked for on the roads.
                if (x + 1 < object.values.size()) {
                    const std::optional<float> mx = viewerFloat(object.values[x].text);
                    const std::optional<float> my = viewerFloat(object.values[x + 1].text);
                    if (mx && my)
                        result_.markers[static_cast<std::size_t>(marker)] = MarkerPoint{*mx, *my};
                    markerLines_[static_cast<std::size_t>(marker)] = object.line;
                }
            } else if (object.number < firstRoadObject) {
                const int block = object.number - firstBlockObject;
                // Any non-polyline, or a polyline declaring fewer than four points, is reported as
                // no block; closure is only tested when all points were read.
                if (code != polylineCode || object.declaredPoints < fewestBlockPoints)
                    fault(object.line, "object %d is %s; block %d must be a closed polyline (code 2)", object.number,
                          kindOf(object).c_str(), block);
                else if (object.pointsComplete && !object.points.empty() && !closed(object))
                    fault(object.line,
                          "object %d (block %d) is not closed: its last point (%g %g) is not its first (%g %g)",
                          object.number, block, static_cast<double>(object.points.back().x),
                          static_cast<double>(object.points.back().y), static_cast<double>(object.points.front().x),
                          static_cast<double>(object.points.front().y));
            } else if (code != polylineCode || object.declaredPoints != 2) {
                fault(object.line, "object %d is %s; a road must be a polyline (code 2) with 2 points",
                      object.number, kindOf(object).c_str());
            }
        }
        for (const Extra& extra : extras_) {
            // Comments, colour and compound lines after the last road are beyond what the viewer
            // reads and are not reported.
            if (extra.objectsBefore >= lastRoadObject)
                continue;
            if (extra.kind == Extra::comment) {
                fault(extra.line, "a comment (%d line%s) before the last road; the viewer reads only numbers there",
                      extra.lines, extra.lines == 1 ? "" : "s");
            } else if (extra.kind == Extra::colour) {
                fault(extra.line, "a colour object (code 0) before the last road; the viewer would read it as numbers of an object");
            } else if (extra.kind == Extra::compound) {
                fault(extra.line, "a compound (code 6) before the last road; the viewer would read its line as numbers of an object");
            } else {
                fault(extra.line, "the end of a compound (code -6) before the last road; the viewer would read it as a number of an object");
            }
        }
        if (static_cast<int>(objects_.size()) < lastRoadObject)
            fault(std::max(lineCount(), 1), "the drawing ends after object %zu; the viewer reads %d objects: %d ellipses, %d blocks and %d roads",
                  objects_.size(), lastRoadObject, markersInDrawing, blocksInDrawing, segmentsInDrawing);
    }

    void checkCounts()
    {
        std::vector<const FigObject*> blocks;
        std::vector<const FigObject*> roads;
        // Blocks and roads are counted over every polyline in the file by point count, not by
        // position, so a misplaced road still counts as a road.
        for (const FigObject& object : objects_) {
            if (object.layout->code != polylineCode)
                continue;
            (object.declaredPoints == 2 ? roads : blocks).push_back(&object);
        }
        auto report = [&](const std::vector<const FigObject*>& found, int wanted, const char* what) {
            const int count = static_cast<int>(found.size());
            if (count == wanted)
                return;
            // Too many: the line of the first one over the count, e.g. found[3] when three are
            // wanted; too few: the last one found, or the end of the file.
            const int where = count > wanted ? found[static_cast<std::size_t>(wanted)]->line
                : found.empty() ? lineCount() : found.back()->line;
            // Clamped so that the fault's line is at least 1 and at most the last line.
            fault(std::max(1, std::min(where, std::max(lineCount(), 1))), "the drawing has %d %s; the viewer reads exactly %d",
                  count, what, wanted);
        };
        report(blocks, blocksInDrawing, "blocks (polylines of other than 2 points)");
        report(roads, segmentsInDrawing, "roads (polylines of 2 points)");
        // The routes name the roads as their author numbered them: the
        // two-point polylines in file order.
        for (const FigObject* road : roads) {
            // A road with unreadable or missing points is kept as an empty segment so that the
            // indexes still match the route numbering; roadKnown marks which entries are real.
            const bool known = road->points.size() == 2
                && std::all_of(road->points.begin(), road->points.end(),
                               [](const RoadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
            result_.roads.push_back(known ? RoadSegment{road->points[0], road->points[1]} : RoadSegment{});
            result_.roadKnown.push_back(known);
        }
    }

    void checkMarkersOnRoads()
    {
        for (std::size_t m = 0; m < result_.markers.size(); ++m) {
            if (!result_.markers[m])
                continue;
            const MarkerPoint& marker = *result_.markers[m];
            bool onRoad = false;
            for (std::size_t k = 0; k < result_.roads.size(); ++k) {
                const RoadSegment& road = result_.roads[k];
                // A marker must equal a known road's start or end point exactly; lying somewhere
                // along a road is not enough.
                onRoad = onRoad || (result_.roadKnown[k] && ((road.start.x == marker.x && road.start.y == marker.y)
                                                             || (road.end.x == marker.x && road.end.y == marker.y)));
            }
            if (!onRoad)
                fault(markerLines_[m], "marker %zu (the start point %g %g of ellipse %zu) lies on no road end point", m,
                      static_cast<double>(marker.x), static_cast<double>(marker.y), m + 1);
        }
    }

    struct Extra {
        int line;
        int lines;
        // The kind decides the message reported in checkOrderAndKinds.
        enum Kind { comment, colour, compound, compoundEnd } kind;
        // The number of objects before the line, compared with lastRoadObject to decide whether it
        // is reported.
        int objectsBefore;
    };

    std::vector<std::string_view> lines_;
    // Replaced by checkHeader; the default is the line after the nine header lines.
    int bodyStart_ = drawingHeaderLines + 1;
    std::vector<FigObject> objects_;
    std::vector<Extra> extras_;
    // 0 for a marker whose ellipse was never found.
    std::array<int, 2> markerLines_{};
    CheckedDrawing result_;
};

} // namespace

CheckedDrawing checkDrawing(std::string_view text)
{
    // Each call builds a fresh checker, so no state is carried from one drawing to the next.
    return DrawingChecker(text).run();
}
