// The town drawing read with XFig 3.2's structure and held against the subset the viewer reads.

#include "fig_check.h"

#include "drawing_layout.h"
#include "ruler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The subset: after the header, the two marker ellipses, the blocks and the roads.
constexpr int firstBlockObject = markersInDrawing + 1;  // objects count from 1
constexpr int firstRoadObject = firstBlockObject + blocksInDrawing;
constexpr int lastRoadObject = firstRoadObject + segmentsInDrawing - 1;
constexpr int fewestBlockPoints = 4;  // a triangle and its closing point

// XFig 3.2 object codes.
constexpr int colourCode = 0;
constexpr int ellipseCode = 1;
constexpr int polylineCode = 2;
constexpr int splineCode = 3;
constexpr int textCode = 4;
constexpr int arcCode = 5;
constexpr int compoundCode = 6;
constexpr int compoundEndCode = -6;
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
    unsigned fractionPlaces;  // one bit a place
};

constexpr unsigned places(std::initializer_list<int> list)
{
    unsigned bits = 0;
    for (const int place : list)
        bits |= 1u << place;
    return bits;
}

constexpr std::array<ObjectLayout, 5> objectLayouts {{
    {ellipseCode, "an ellipse", "ellipse", ellipseNumberCount, -1, -1, markerXNumber - 1,
        places({9, 11})},
    {polylineCode, "a polyline", "polyline", polylineHeaderCount, 13, 15, -1, places({9})},
    {splineCode, "a spline", "spline", 14, 11, 13, -1, places({9})},
    {textCode, "a text", "text", 13, -1, -1, -1, places({6, 7, 9, 10})},
    {arcCode, "an arc", "arc", 22, 12, -1, -1, places({9, 14, 15})},
}};
constexpr int arrowLineValues = 5;

const ObjectLayout* layoutOf(int code)
{
    for (const ObjectLayout& layout : objectLayouts)
        if (layout.code == code)
            return &layout;
    return nullptr;
}

struct FigObject {
    int number = 0;
    int line = 0;
    const ObjectLayout* layout = nullptr;
    std::vector<CheckToken> values;
    int subType = 0;
    int declaredPoints = 0;
    std::vector<CheckToken> pointTokens;
    std::vector<RoadPoint> points;
    bool pointsComplete = false;  // all its declared points were there
    bool surplus = false;         // values follow its last point on the line

    // Only the objects up to the last road are read by the viewer.
    bool read() const { return number <= lastRoadObject; }
};

// Gives `value` only a number that takes the whole token.
bool readWhole(std::string_view token, int& value)
{
    int read = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), read);
    if (error != std::errc {} || end != token.data() + token.size())
        return false;
    value = read;
    return true;
}

// A number as the drawing reader's "%f" reads it, or nothing when that read
// fails or stops inside the token.
std::optional<float> viewerFloat(std::string_view token)
{
    const std::string text(token);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool plainWhole(std::string_view token)
{
    if (!token.empty() && (token[0] == '-' || token[0] == '+'))
        token.remove_prefix(1);
    return !token.empty()
        && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    return (!whole.empty() || !part.empty()) && (whole.empty() || plainWhole(whole))
        && (part.empty() || plainWhole(part));
}

// Distinct road ends closer than this (in the file's units, 1200 an inch:
// two steps of XFig's finest grid) were almost surely meant to meet.
constexpr double nearMissUnits = 150;
// ... unless a road they belong to is so short that its own ends are that close.
constexpr double nearMissShareOfRoad = 0.25;
// Closer than this (a hundredth of an inch) two points look like one, on
// paper and on screen: ends this close are always reported, and so is a road
// this short.
constexpr double oneToTheEyeUnits = 12;
// How far the viewer's float arithmetic may take a road's length from its
// drawn length, relative to it, before the route lengths are off.
constexpr double lengthTolerance = 1e-4;

double distance(const RoadPoint& a, const RoadPoint& b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

// A distance in the file's units, for a message: "1 unit", "1.5 units".
std::string units(double apart)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g unit%s", apart, apart == 1 ? "" : "s");
    return text;
}

// One end of a road: which road, which end, where in the file.
struct RoadEnd {
    int road;
    bool isEnd;  // false: the road's start
    RoadPoint point;
    const char* name() const { return isEnd ? "end" : "start"; }
};

class DrawingChecker {
public:
    explicit DrawingChecker(std::string_view text)
        : text_(text)
        , lines_(textLines(text))
    {
    }

    CheckedDrawing run()
    {
        checkLineEnds();
        if (!stopped())
            checkHeader();
        if (!stopped())
            readBody();
        checkOrderAndKinds();
        finishOrder();
        if (!stopped()) {
            checkGeometry();
            // What the viewer ignores or reads as meant comes last.
            noteOtherNotation();
            noteUnreadObjects();
        }
        result_.readable = !stopped();
        for (Entry& entry : entries_)
            result_.faults.push_back(std::move(entry.fault));
        return std::move(result_);
    }

private:
    // A fault that stops the check: the reader's stream of numbers no longer
    // follows the file's objects after it.
    struct Entry {
        CheckFault fault;
        bool stops = false;
    };

    void add(CheckFault fault, bool stops)
    {
        if (stops)
            stopLine_ = std::min(stopLine_, fault.line);
        entries_.push_back({std::move(fault), stops});
    }

    void fault(int line, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        std::va_list arguments;
        va_start(arguments, format);
        add(checkFaultList(line, format, arguments), false);
        va_end(arguments);
    }

    void stop(int line, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        std::va_list arguments;
        va_start(arguments, format);
        add(checkFaultList(line, format, arguments), true);
        va_end(arguments);
    }

    bool stopped() const { return stopLine_ != noStop; }

    // Causes first: the file's lines in order up to the first fault that
    // shifts the stream, then that the rest cannot be read reliably.
    void finishOrder()
    {
        std::stable_sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.fault.line < b.fault.line; });
        const auto first = std::find_if(
            entries_.begin(), entries_.end(), [](const Entry& e) { return e.stops; });
        if (first == entries_.end())
            return;
        const int line = first->fault.line;
        entries_.erase(first + 1, entries_.end());
        entries_.push_back({cascadeNote(line), false});
    }

    int lineCount() const { return static_cast<int>(lines_.size()); }
    int lastLine() const { return std::max(lineCount(), 1); }
    std::string_view line(int number) const { return lines_[static_cast<std::size_t>(number - 1)]; }
    static bool isComment(std::string_view text) { return !text.empty() && text[0] == '#'; }

    // --- line ends and header ---

    // The header is skipped line feed by line feed: a file whose lines end in
    // a carriage return alone is one long line to the reader.
    void checkLineEnds()
    {
        std::size_t headerEnd = 0;
        for (int n = 0; n < drawingHeaderLines && headerEnd < text_.size(); ++n) {
            const std::size_t feed = text_.find('\n', headerEnd);
            headerEnd = feed == std::string_view::npos ? text_.size() : feed + 1;
        }
        for (std::size_t at = 0; at < headerEnd; ++at) {
            if (text_[at] == '\r' && (at + 1 >= text_.size() || text_[at + 1] != '\n')) {
                const int number = static_cast<int>(std::count(text_.begin(),
                                       text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'))
                    + 1;
                stop(number,
                    "line %d ends in a carriage return alone (old Mac line ends); the viewer ends "
                    "a line only at a "
                    "line feed, so it cannot find the nine header lines",
                    number);
                return;
            }
        }
    }

    struct HeaderLine {
        const char* what;
        bool (*fits)(std::string_view);
    };

    static bool oneOf(std::string_view text, std::initializer_list<std::string_view> words)
    {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return std::find(words.begin(), words.end(), text) != words.end();
    }

    void checkHeader()
    {
        static const std::array<HeaderLine, drawingHeaderLines> expected {{
            {"the version line '#FIG 3.2'",
                [](std::string_view t) {
                    return t.substr(0, 8) == "#FIG 3.2"
                        && (t.size() == 8 || t[8] == ' ' || t[8] == '\r' || t[8] == '\t');
                }},
            {"the orientation, Landscape or Portrait",
                [](std::string_view t) {
                    return oneOf(t, {"Landscape", "Portrait"});
                }},
            {"the justification, Center or Flush Left",
                [](std::string_view t) {
                    return oneOf(t, {"Center", "Flush Left", "Flush left"});
                }},
            {"the units, Metric or Inches",
                [](std::string_view t) {
                    return oneOf(t, {"Metric", "Inches"});
                }},
            {"a paper size such as A4 or Letter",
                [](std::string_view t) {
                    return oneOf(t,
                        {"Letter", "Legal", "Ledger", "Tabloid", "A", "B", "C", "D", "E", "A4",
                            "A3", "A2", "A1", "A0", "B5"});
                }},
            {"the magnification, such as 100.00",
                [](std::string_view t) {
                    const auto w = lineTokens(t);
                    return w.size() == 1 && plainFraction(w[0]);
                }},
            {"Single or Multiple (pages)",
                [](std::string_view t) {
                    return oneOf(t, {"Single", "Multiple"});
                }},
            {"the transparent colour, such as -2",
                [](std::string_view t) {
                    const auto w = lineTokens(t);
                    return w.size() == 1 && plainWhole(w[0]);
                }},
            {"the resolution and coordinate system, such as 1200 2",
                [](std::string_view t) {
                    const auto w = lineTokens(t);
                    return w.size() == 2 && plainWhole(w[0]) && plainWhole(w[1]);
                }},
        }};
        int at = 1;
        for (int n = 1; n <= drawingHeaderLines; ++n, ++at) {
            if (at > lineCount()) {
                stop(lastLine(), "the file ends in its header; an XFig 3.2 header has nine lines");
                return;
            }
            // XFig keeps the figure's own comment between the transparent
            // colour and the resolution, older files elsewhere; the viewer
            // skips nine lines only.
            if (n > 1 && isComment(line(at))) {
                const int first = at;
                while (at <= lineCount() && isComment(line(at)))
                    ++at;
                stop(first,
                    "a comment inside the header (%d line%s); the viewer skips exactly nine header "
                    "lines and "
                    "would read the resolution line as numbers",
                    at - first, at - first == 1 ? "" : "s");
                return;
            }
            if (expected[static_cast<std::size_t>(n - 1)].fits(line(at)))
                continue;
            // Another version lays its header and objects out otherwise.
            if (n == 1)
                stop(at, "header line 1 is %s; XFig 3.2 writes %s here", quoted(line(at)).c_str(),
                    expected[0].what);
            else
                fault(at, "header line %d is %s; XFig 3.2 writes %s here", n,
                    quoted(line(at)).c_str(), expected[static_cast<std::size_t>(n - 1)].what);
        }
        bodyStart_ = at;
    }

    // --- body, in XFig's structure ---

    // Whether a line begins an object: an object code at its very start and
    // as many values as that object's line holds. Point lines are indented.
    static bool beginsObject(std::string_view text)
    {
        if (text.empty() || text[0] == ' ' || text[0] == '\t')
            return false;
        const std::vector<std::string_view> words = lineTokens(text);
        int code = 0;
        if (words.empty() || !readWhole(words[0], code))
            return false;
        if (code == colourCode || code == compoundCode || code == compoundEndCode)
            return true;
        const ObjectLayout* layout = layoutOf(code);
        if (!layout)
            return false;
        return layout->code == textCode ? words.size() > static_cast<std::size_t>(layout->values)
                                        : words.size() == static_cast<std::size_t>(layout->values);
    }

    // The next `count` tokens from line `at` on (points may run over lines);
    // stops early at a comment, the next object or the end of the file.
    std::vector<CheckToken> takeTokens(int& at, std::size_t count, FigObject& object)
    {
        std::vector<CheckToken> tokens;
        while (tokens.size() < count && at <= lineCount() && !isComment(line(at))
            && !beginsObject(line(at))) {
            const std::vector<std::string_view> words = lineTokens(line(at));
            std::size_t used = 0;
            for (; used < words.size() && tokens.size() < count; ++used)
                tokens.push_back({words[used], at});
            object.surplus = object.surplus || used < words.size();
            if (used < words.size() && object.read())
                stop(at,
                    "object %d: %zu value%s after its last point; the viewer would read %s as the "
                    "next object's",
                    object.number, words.size() - used, words.size() - used == 1 ? "" : "s",
                    words.size() - used == 1 ? "it" : "them");
            ++at;
        }
        return tokens;
    }

    void readBody()
    {
        int at = bodyStart_;
        int commentStart = 0;
        int objectNumber = 0;
        auto closeComment = [&](int next) {
            if (commentStart != 0)
                extras_.push_back(
                    {commentStart, next - commentStart, Extra::comment, objectNumber});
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
            closeComment(at);
            const std::vector<std::string_view> words = lineTokens(text);
            if (words.empty()) {
                ++at;
                continue;
            }
            int code = 0;
            if (!readWhole(words[0], code)) {
                if (objectNumber < lastRoadObject)
                    stop(at, "%s is no XFig object code; the viewer %s", quoted(words[0]).c_str(),
                        viewerFloat(words[0])
                            ? "would read the line as numbers of the object before"
                            : "cannot read it as a number");
                ++at;
                continue;
            }
            if (code == colourCode || code == compoundCode || code == compoundEndCode) {
                extras_.push_back({at, 1,
                    code == colourCode         ? Extra::colour
                        : code == compoundCode ? Extra::compound
                                               : Extra::compoundEnd,
                    objectNumber});
                ++at;
                continue;
            }
            const ObjectLayout* layout = layoutOf(code);
            if (!layout) {
                if (objectNumber < lastRoadObject)
                    stop(at, "object code %d is not an XFig 3.2 object", code);
                ++at;
                continue;
            }
            FigObject object;
            object.number = ++objectNumber;
            object.line = at;
            object.layout = layout;
            readObject(object, words, at);
            objects_.push_back(std::move(object));
        }
        closeComment(at);
        for (const Extra& extra : extras_) {
            if (extra.objectsBefore >= lastRoadObject)
                continue;
            if (extra.kind == Extra::comment) {
                stop(extra.line,
                    "a comment (%d line%s) before the last road; the viewer reads only numbers "
                    "there",
                    extra.lines, extra.lines == 1 ? "" : "s");
            } else if (extra.kind == Extra::colour) {
                stop(extra.line,
                    "a colour object (code 0) before the last road; the viewer would read it as "
                    "numbers of an object");
            } else if (extra.kind == Extra::compound) {
                stop(extra.line,
                    "a compound (code 6) before the last road; the viewer would read its line as "
                    "numbers of an object");
            } else {
                stop(extra.line,
                    "the end of a compound (code -6) before the last road; the viewer would read "
                    "it as a number of an object");
            }
        }
        if (static_cast<int>(objects_.size()) < lastRoadObject
            && (objects_.empty() || objects_.back().pointsComplete
                || objects_.back().declaredPoints <= 0))
            stop(lastLine(),
                "the drawing ends after object %zu; the viewer reads %d objects: %d ellipses, %d "
                "blocks and %d roads",
                objects_.size(), lastRoadObject, markersInDrawing, blocksInDrawing,
                segmentsInDrawing);
    }

    void readObject(FigObject& object, const std::vector<std::string_view>& words, int& at)
    {
        const ObjectLayout& layout = *object.layout;
        const int first = at;
        const std::size_t numberValues = static_cast<std::size_t>(layout.values);
        for (std::size_t i = 0; i < std::min(words.size(), numberValues); ++i)
            object.values.push_back({words[i], first});
        ++at;
        const bool countWrong
            = layout.code == textCode ? words.size() <= numberValues : words.size() != numberValues;
        if (countWrong && object.read())
            stop(first,
                "object %d: its line holds %zu values; the line of an XFig 3.2 %s holds %d%s",
                object.number, words.size(), layout.noun, layout.values,
                layout.code == textCode ? " and its string" : "");
        if (object.values.size() > 1)
            readWhole(object.values[1].text, object.subType);
        if (layout.forwardArrow >= 0) {
            for (int arrow = 0; arrow < 2; ++arrow) {
                const std::size_t place = static_cast<std::size_t>(layout.forwardArrow + arrow);
                int flag = 0;
                if (place < object.values.size() && readWhole(object.values[place].text, flag)
                    && flag == 1)
                    readArrowLine(object, arrow, at);
            }
        }
        if (layout.code == polylineCode && object.subType == pictureSubType && at <= lineCount()) {
            if (object.read())
                stop(at, "object %d has a picture line (%s); the viewer cannot read it as numbers",
                    object.number, quoted(line(at)).c_str());
            ++at;
        }
        if (layout.npoints < 0)
            return;
        const std::size_t place = static_cast<std::size_t>(layout.npoints);
        if (place >= object.values.size()
            || !readWhole(object.values[place].text, object.declaredPoints)
            || object.declaredPoints < 0)
            return;
        // Point pairs, then for a spline one shape factor a point.
        const std::size_t wanted = static_cast<std::size_t>(object.declaredPoints) * 2;
        const int pointsLine = at;
        const std::vector<CheckToken> coordinates = takeTokens(at, wanted, object);
        object.pointTokens = coordinates;
        for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
            object.points.push_back({viewerFloat(coordinates[i].text).value_or(NAN),
                viewerFloat(coordinates[i + 1].text).value_or(NAN)});
        }
        object.pointsComplete = coordinates.size() == wanted;
        if (!object.pointsComplete && object.read()) {
            // Where the points stop: their last line, or the line that should hold them.
            const int where
                = std::min(coordinates.empty() ? pointsLine : coordinates.back().line, lastLine());
            if (at > lineCount())
                stop(where,
                    "the drawing ends inside object %d: %zu of its %d points are there; the viewer "
                    "reads %d "
                    "objects: %d ellipses, %d blocks and %d roads",
                    object.number, coordinates.size() / 2, object.declaredPoints, lastRoadObject,
                    markersInDrawing, blocksInDrawing, segmentsInDrawing);
            else
                stop(where,
                    "object %d: %zu of its %d points are there; the viewer would read the next "
                    "object's numbers as its points",
                    object.number, coordinates.size() / 2, object.declaredPoints);
        }
        if (layout.code == splineCode && object.pointsComplete)
            takeTokens(at, static_cast<std::size_t>(object.declaredPoints), object);
    }

    void readArrowLine(const FigObject& object, int arrow, int& at)
    {
        if (at > lineCount())
            return;
        if (object.read())
            stop(at,
                "object %d has a %s arrow line; the viewer would read its %d numbers as points and "
                "misread "
                "everything after",
                object.number, arrow == 0 ? "forward" : "backward", arrowLineValues);
        ++at;
    }

    // A value the viewer reads: a number that "%f" reads whole and exactly as
    // XFig means it. One written otherwise but read as the same value is a note.
    void checkNumber(const FigObject& object, const CheckToken& token, bool fraction)
    {
        const bool plain = fraction ? plainFraction(token.text) : plainWhole(token.text);
        const std::optional<float> read = viewerFloat(token.text);
        if (plain && read) {
            // A whole number beyond 2^24 may not survive the float.
            if (!fraction) {
                const double exact = std::strtod(std::string(token.text).c_str(), nullptr);
                if (static_cast<double>(*read) != exact)
                    fault(token.line,
                        "object %d: %s would be read as %.0f; a float holds whole numbers up to "
                        "16777216 exactly",
                        object.number, quoted(token.text).c_str(), static_cast<double>(*read));
            }
            return;
        }
        if (read && decimalNotation(token.text)) {
            const double exact = std::strtod(std::string(token.text).c_str(), nullptr);
            const bool sameValue = fraction
                || (std::nearbyint(exact) == exact && static_cast<double>(*read) == exact);
            if (sameValue) {
                otherNotation_.push_back(token);
                return;
            }
        }
        if (read)
            fault(token.line,
                "object %d: %s is no plain %s number; the viewer would read it as %.9g",
                object.number, quoted(token.text).c_str(), fraction ? "decimal" : "whole",
                static_cast<double>(*read));
        else
            stop(token.line, "object %d: %s is no plain %s number; the viewer cannot read it",
                object.number, quoted(token.text).c_str(), fraction ? "decimal" : "whole");
    }

    // Digits with a point or an exponent, as a person writes a number.
    static bool decimalNotation(std::string_view token)
    {
        if (!token.empty() && (token[0] == '-' || token[0] == '+'))
            token.remove_prefix(1);
        const std::size_t exponent = token.find_first_of("eE");
        const std::string_view mantissa = token.substr(0, exponent);
        if (!plainFraction(mantissa))
            return false;
        if (exponent == std::string_view::npos)
            return true;
        std::string_view power = token.substr(exponent + 1);
        return plainWhole(power);
    }

    void noteOtherNotation()
    {
        if (otherNotation_.empty())
            return;
        const CheckToken& first = otherNotation_.front();
        const std::size_t more = otherNotation_.size() - 1;
        add(checkNote(first.line,
                "%s%s is written with a decimal point or an exponent where XFig writes a whole "
                "number; the viewer reads the same value",
                quoted(first.text).c_str(),
                more == 0 ? ""
                          : (" (and " + std::to_string(more) + " more number"
                              + (more == 1 ? "" : "s") + ")")
                                .c_str()),
            false);
    }

    // Texts after the roads are the usual labels; other objects there may
    // have been meant as part of the town.
    void noteUnreadObjects()
    {
        const FigObject* first = nullptr;
        std::size_t unread = 0;
        for (std::size_t i = lastRoadObject; i < objects_.size(); ++i) {
            if (objects_[i].layout->code == textCode)
                continue;
            first = first ? first : &objects_[i];
            ++unread;
        }
        if (!first)
            return;
        add(checkNote(first->line,
                "%zu object%s other than texts after the last road (from object %d); the viewer "
                "reads the first %d objects only and ignores %s",
                unread, unread == 1 ? "" : "s", first->number, lastRoadObject,
                unread == 1 ? "it" : "them"),
            false);
    }

    // --- the subset's order and kinds ---

    static std::string kindOf(const FigObject& object)
    {
        const ObjectLayout& layout = *object.layout;
        if (layout.code == polylineCode)
            return "a polyline with " + std::to_string(object.declaredPoints) + " point"
                + (object.declaredPoints == 1 ? "" : "s");
        return std::string(layout.kind) + " (code " + std::to_string(layout.code) + ")";
    }

    static bool closed(const FigObject& object)
    {
        return object.points.size() >= 2 && object.points.front().x == object.points.back().x
            && object.points.front().y == object.points.back().y;
    }

    static bool isRoadShape(const FigObject& object)
    {
        return object.layout->code == polylineCode && object.declaredPoints == 2;
    }

    // The polylines of other than two points from the first block on, up to
    // the first road: the blocks as the author drew them.
    int blocksBeforeFirstRoad() const
    {
        int count = 0;
        for (std::size_t i = firstBlockObject - 1; i < objects_.size(); ++i) {
            if (objects_[i].layout->code != polylineCode || isRoadShape(objects_[i]))
                break;
            ++count;
        }
        return count;
    }

    // Whether a road shape is among the objects from `number` on.
    bool roadShapeFrom(int number) const
    {
        return std::any_of(objects_.begin() + (number - 1), objects_.end(), isRoadShape);
    }

    void checkKind(const FigObject& object)
    {
        const int code = object.layout->code;
        if (object.number < firstBlockObject) {
            const int marker = object.number - 1;
            if (code != ellipseCode) {
                stop(object.line, "object %d is %s; marker %d must be an ellipse (code 1)",
                    object.number, kindOf(object).c_str(), marker);
                return;
            }
            const std::size_t x = static_cast<std::size_t>(object.layout->startX);
            if (x + 1 < object.values.size()) {
                const std::optional<float> mx = viewerFloat(object.values[x].text);
                const std::optional<float> my = viewerFloat(object.values[x + 1].text);
                if (mx && my)
                    result_.markers[static_cast<std::size_t>(marker)] = MarkerPoint {*mx, *my};
                markerLines_[static_cast<std::size_t>(marker)] = object.line;
            }
        } else if (object.number < firstRoadObject) {
            const int block = object.number - firstBlockObject;
            if (isRoadShape(object))
                stop(object.line,
                    "object %d is a polyline with 2 points where block %d belongs: the drawing has "
                    "%d "
                    "block%s before its first road; the viewer reads %d",
                    object.number, block, blocksBeforeFirstRoad(),
                    blocksBeforeFirstRoad() == 1 ? "" : "s", blocksInDrawing);
            else if (code != polylineCode)
                stop(object.line, "object %d is %s; block %d must be a closed polyline (code 2)",
                    object.number, kindOf(object).c_str(), block);
            else if (object.declaredPoints < fewestBlockPoints)
                fault(object.line, "object %d is %s; block %d must be a closed polyline (code 2)",
                    object.number, kindOf(object).c_str(), block);
            else if (object.pointsComplete && !object.points.empty() && !closed(object))
                fault(object.line,
                    "object %d (block %d) is not closed: its last point (%g %g) is not its first "
                    "(%g %g)",
                    object.number, block, static_cast<double>(object.points.back().x),
                    static_cast<double>(object.points.back().y),
                    static_cast<double>(object.points.front().x),
                    static_cast<double>(object.points.front().y));
        } else if (!isRoadShape(object)) {
            if (!roadShapeFrom(object.number))
                stop(object.line,
                    "object %d is %s where road %d belongs: the drawing has %d roads (polylines of "
                    "2 "
                    "points); the viewer reads %d",
                    object.number, kindOf(object).c_str(), object.number - firstRoadObject,
                    object.number - firstRoadObject, segmentsInDrawing);
            else if (object.number == firstRoadObject && code == polylineCode
                && object.declaredPoints > 2)
                stop(object.line,
                    "object %d is %s where road 0 belongs: the drawing has %d blocks (polylines of "
                    "other than 2 points) before its first road; the viewer reads %d",
                    object.number, kindOf(object).c_str(), blocksBeforeFirstRoad(),
                    blocksInDrawing);
            else
                stop(object.line,
                    "object %d is %s; a road must be a polyline (code 2) with 2 points",
                    object.number, kindOf(object).c_str());
        }
    }

    void checkOrderAndKinds()
    {
        for (const FigObject& object : objects_) {
            if (object.number > lastRoadObject)
                break;
            // A point count that does not match the points is the cause,
            // reported on the points; the kind it claims says nothing.
            const bool countOff
                = object.declaredPoints > 0 && (!object.pointsComplete || object.surplus);
            if (!countOff)
                checkKind(object);
            for (std::size_t i = 0; i < object.values.size(); ++i)
                checkNumber(
                    object, object.values[i], (object.layout->fractionPlaces >> i & 1u) != 0);
            for (const CheckToken& coordinate : object.pointTokens)
                checkNumber(object, coordinate, false);
            if (object.number >= firstRoadObject && isRoadShape(object)) {
                const bool known = object.points.size() == 2
                    && std::all_of(
                        object.points.begin(), object.points.end(), [](const RoadPoint& p) {
                            return std::isfinite(p.x) && std::isfinite(p.y);
                        });
                result_.roads.push_back(
                    known ? RoadSegment {object.points[0], object.points[1]} : RoadSegment {});
                result_.roadKnown.push_back(known);
                roadLines_.push_back(
                    object.pointTokens.empty() ? object.line : object.pointTokens.front().line);
            }
        }
    }

    // --- where the drawing's points meet ---

    // Only a drawing read object for object as drawn gets here: 102 objects
    // of the right kinds, every point readable.
    void checkGeometry()
    {
        std::vector<RoadEnd> ends;
        for (std::size_t k = 0; k < result_.roads.size(); ++k) {
            ends.push_back({static_cast<int>(k), false, result_.roads[k].start});
            ends.push_back({static_cast<int>(k), true, result_.roads[k].end});
        }
        checkRoadLengths();
        checkNearMisses(ends);
        checkMarkersOnRoads(ends);
        checkViewerArithmetic(ends);
    }

    int roadLine(int road) const { return roadLines_[static_cast<std::size_t>(road)]; }

    void checkRoadLengths()
    {
        std::vector<std::pair<const RoadSegment*, int>> seen;
        for (std::size_t k = 0; k < result_.roads.size(); ++k) {
            const RoadSegment& road = result_.roads[k];
            const int number = static_cast<int>(k);
            if (samePoint(road.start, road.end)) {
                fault(roadLine(number),
                    "road %d (object %d) has no length: both its points are (%g %g)%s", number,
                    number + firstRoadObject, static_cast<double>(road.start.x),
                    static_cast<double>(road.start.y),
                    number == 1 ? "; road 1 is the 1000 m scale, so the viewer writes no route "
                                  "lengths or matrix"
                                : "; the viewer leaves it out of the matrix");
                continue;
            }
            if (roadLength(number) <= oneToTheEyeUnits)
                fault(roadLine(number),
                    "road %d (object %d) is only %s long: its ends look like one point", number,
                    number + firstRoadObject, units(roadLength(number)).c_str());
            for (const auto& [other, otherNumber] : seen) {
                const bool same
                    = samePoint(road.start, other->start) && samePoint(road.end, other->end);
                const bool reversed
                    = samePoint(road.start, other->end) && samePoint(road.end, other->start);
                if (same || reversed) {
                    fault(roadLine(number),
                        "road %d (object %d) is drawn on top of road %d%s; the matrix keeps only "
                        "one "
                        "road between two points",
                        number, number + firstRoadObject, otherNumber,
                        reversed ? ", the other way" : "");
                    break;
                }
            }
            seen.emplace_back(&road, number);
        }
    }

    // Whether two distinct points are close enough to have been meant as one.
    bool nearlyMeet(const RoadEnd& a, const RoadEnd& b) const
    {
        const double apart = distance(a.point, b.point);
        const double shorter = std::min(roadLength(a.road), roadLength(b.road));
        return apart > 0 && apart <= nearMissUnits
            && (apart < nearMissShareOfRoad * shorter || apart <= oneToTheEyeUnits);
    }

    double roadLength(int road) const
    {
        const RoadSegment& segment = result_.roads[static_cast<std::size_t>(road)];
        return distance(segment.start, segment.end);
    }

    void checkNearMisses(const std::vector<RoadEnd>& ends)
    {
        // Each pair of points once, however many roads meet at either.
        std::vector<std::pair<RoadPoint, RoadPoint>> reported;
        auto already = [&reported](const RoadPoint& p, const RoadPoint& q) {
            return std::any_of(reported.begin(), reported.end(), [&](const auto& pair) {
                return (samePoint(pair.first, p) && samePoint(pair.second, q))
                    || (samePoint(pair.first, q) && samePoint(pair.second, p));
            });
        };
        for (const RoadEnd& later : ends) {
            for (const RoadEnd& earlier : ends) {
                if (earlier.road >= later.road)
                    break;
                if (!nearlyMeet(later, earlier) || already(later.point, earlier.point))
                    continue;
                reported.emplace_back(later.point, earlier.point);
                fault(roadLine(later.road),
                    "road %d's %s (%g %g) is %s from road %d's %s (%g %g) but does not "
                    "meet it; the viewer joins only equal points",
                    later.road, later.name(), static_cast<double>(later.point.x),
                    static_cast<double>(later.point.y),
                    units(distance(later.point, earlier.point)).c_str(), earlier.road,
                    earlier.name(), static_cast<double>(earlier.point.x),
                    static_cast<double>(earlier.point.y));
            }
        }
    }

    void checkMarkersOnRoads(const std::vector<RoadEnd>& ends)
    {
        for (std::size_t m = 0; m < result_.markers.size(); ++m) {
            if (!result_.markers[m])
                continue;
            const RoadPoint marker {result_.markers[m]->x, result_.markers[m]->y};
            const RoadEnd* nearest = nullptr;
            bool on = false;
            for (const RoadEnd& end : ends) {
                on = on || samePoint(end.point, marker);
                if (!nearest || distance(end.point, marker) < distance(nearest->point, marker))
                    nearest = &end;
            }
            if (!on)
                reportMarkerOffRoads(m, marker, nearest);
        }
    }

    void reportMarkerOffRoads(std::size_t m, const RoadPoint& marker, const RoadEnd* nearest)
    {
        const double apart = nearest ? distance(nearest->point, marker) : 0;
        if (nearest && apart <= nearMissUnits)
            fault(markerLines_[m],
                "marker %zu (the start point %g %g of ellipse %zu) lies on no road end point; road "
                "%d's %s (%g %g) is %s from it",
                m, static_cast<double>(marker.x), static_cast<double>(marker.y), m + 1,
                nearest->road, nearest->name(), static_cast<double>(nearest->point.x),
                static_cast<double>(nearest->point.y), units(apart).c_str());
        else
            fault(markerLines_[m],
                "marker %zu (the start point %g %g of ellipse %zu) lies on no road end point", m,
                static_cast<double>(marker.x), static_cast<double>(marker.y), m + 1);
    }

    // The viewer maps the drawing into its window in floats before it
    // measures and joins: points apart in the file must stay apart, and
    // every road's length must stay its drawn length.
    void checkViewerArithmetic(const std::vector<RoadEnd>& ends)
    {
        TownScene scene;
        scene.blockCount = blocksInDrawing;
        scene.blocks.resize(blocksInDrawing);
        for (int block = 0; block < blocksInDrawing; ++block)
            for (const RoadPoint& point :
                objects_[static_cast<std::size_t>(firstBlockObject - 1 + block)].points)
                scene.blocks[static_cast<std::size_t>(block)].points.pushFront(point.x, point.y);
        scene.segments = result_.roads;
        scene.segmentCount = static_cast<int32_t>(scene.segments.size());
        if (!normalizeQuietly(scene)) {
            fault(objects_[firstBlockObject - 1].line,
                "the blocks have no extent the viewer can scale: it leaves the "
                "drawing unscaled in its window");
            return;
        }
        const auto viewed = [&scene](const RoadEnd& end) {
            const RoadSegment& segment = scene.segments[static_cast<std::size_t>(end.road)];
            return end.isEnd ? segment.end : segment.start;
        };
        for (const RoadEnd& later : ends) {
            const RoadPoint here = viewed(later);
            if (!std::isfinite(here.x) || !std::isfinite(here.y)) {
                fault(roadLine(later.road),
                    "road %d's %s (%g %g) lies too far outside the blocks for the viewer's "
                    "float arithmetic",
                    later.road, later.name(), static_cast<double>(later.point.x),
                    static_cast<double>(later.point.y));
                return;
            }
            for (const RoadEnd& earlier : ends) {
                if (earlier.road >= later.road)
                    break;
                if (!samePoint(later.point, earlier.point) && samePoint(here, viewed(earlier))) {
                    fault(roadLine(later.road),
                        "road %d's %s (%g %g) and road %d's %s (%g %g) are apart in the file, "
                        "but the viewer's float arithmetic makes them one point",
                        later.road, later.name(), static_cast<double>(later.point.x),
                        static_cast<double>(later.point.y), earlier.road, earlier.name(),
                        static_cast<double>(earlier.point.x), static_cast<double>(earlier.point.y));
                    return;
                }
            }
        }
        const std::optional<RoadScale> scale = measureScale(scene);
        if (!scale)
            return;  // road 1 without length is reported above
        const double reference = roadLength(1);
        int first = -1;
        int more = 0;
        double drawnFirst = 0;
        double measuredFirst = 0;
        for (int k = 0; k < scene.segmentCount; ++k) {
            const double drawn = roadLength(k) / reference * 1000.0;
            const double measured = routeLength(scene, {k}, *scale);
            if (!(std::abs(measured - drawn) <= lengthTolerance * drawn)) {
                if (first < 0) {
                    first = k;
                    drawnFirst = drawn;
                    measuredFirst = measured;
                } else {
                    ++more;
                }
            }
        }
        if (first >= 0)
            fault(roadLine(first),
                "road %d is %.6g m as drawn, but the viewer's float arithmetic measures %.6g m%s: "
                "the drawing's coordinates are too large for its roads' lengths",
                first, drawnFirst, measuredFirst,
                more == 0 ? ""
                          : (" (and " + std::to_string(more) + " more road" + (more == 1 ? "" : "s")
                              + ")")
                                .c_str());
    }

    struct Extra {
        int line;
        int lines;
        enum Kind { comment, colour, compound, compoundEnd } kind;
        int objectsBefore;
    };

    static constexpr int noStop = std::numeric_limits<int>::max();

    std::string_view text_;
    std::vector<std::string_view> lines_;
    int bodyStart_ = drawingHeaderLines + 1;
    int stopLine_ = noStop;
    std::vector<Entry> entries_;
    std::vector<FigObject> objects_;
    std::vector<Extra> extras_;
    std::vector<CheckToken> otherNotation_;
    std::vector<int> roadLines_;
    std::array<int, 2> markerLines_ {};
    CheckedDrawing result_;
};

}  // namespace

CheckedDrawing checkDrawing(std::string_view text)
{
    return DrawingChecker(text).run();
}
