// The town drawing read with XFig 3.2's structure and held against the subset the viewer reads.

#include "fig_check.h"

#include "drawing_layout.h"
#include "ruler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// A polyline block declaring fewer points than this is reported, not stopped on.
constexpr int fewestBlockPoints = 4;  // a triangle and its closing point

// A polyline of this sub type has one extra line before its points, which readObject steps over.
constexpr int pictureSubType = 5;

// What some editors put before the first line; the viewer skips that line
// whole, so the mark changes nothing it reads.
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// How an object line of each code is laid out: its number of values, the
// places (from 0) of its arrow flags, point count and marker start point, and
// which places hold fractions. -1: the code has no such field.
struct ObjectLayout {
    int code;
    int values;        // a text: the numbers before its string
    int forwardArrow;  // the backward arrow's flag follows it
    int npoints;
    // The place of the first of the two values read as a marker's position; only ellipses have
    // one.
    int startX;
    // Bit i set means value i is checked as a decimal fraction rather than a whole number.
    unsigned fractionPlaces;  // one bit a place
};

// For example, places({9, 11}) is (1 << 9) | (1 << 11) = 512 + 2048 = 2560.
constexpr unsigned places(std::initializer_list<int> list)
{
    unsigned bits = 0;
    for (const int place : list)
        bits |= 1u << place;
    return bits;
}

// The five object codes the check knows. Any other code is unknown to layoutOf, so readBody
// reports it and beginsObject does not take it as an object's start.
constexpr std::array<ObjectLayout, 5> objectLayouts {{
    {ellipseCode, ellipseNumberCount, -1, -1, markerXNumber - 1, places({9, 11})},
    {polylineCode, polylineHeaderCount, 13, 15, -1, places({9})},
    {splineCode, 14, 11, 13, -1, places({9})},
    {textCode, 13, -1, -1, -1, places({6, 7, 9, 10})},
    {arcCode, 22, 12, -1, -1, places({9, 14, 15})},
}};
// Each arrow line a flag announces is taken as one line of this many values; the number is only
// passed on in the fault.
constexpr int arrowLineValues = 5;

// Returns nullptr for a code not in objectLayouts.
const ObjectLayout* layoutOf(int code)
{
    for (const ObjectLayout& layout : objectLayouts)
        if (layout.code == code)
            return &layout;
    return nullptr;
}

// One object as found in the body. It is numbered from 1 among objects of known codes only, so
// colour and compound lines do not shift the numbers.
struct FigObject {
    int number = 0;
    int line = 0;
    const ObjectLayout* layout = nullptr;
    // The header line's tokens, at most layout.values of them; a text's string words are not kept.
    std::vector<CheckToken> values;
    // The second header value when it reads as a whole number, else 0.
    int subType = 0;
    // The header's point count when it reads whole; it stays 0 for a layout without one.
    int declaredPoints = 0;
    std::vector<CheckToken> pointTokens;
    // One pair for every two point tokens, with NaN for a coordinate "%f" cannot read.
    std::vector<RoadPoint> points;
    bool pointsComplete = false;  // all its declared points were there
    bool surplus = false;         // values follow its last point on the line

    // Only the objects up to the last road are read by the viewer.
    bool read() const { return number <= lastRoadObject; }
};

// Gives `value` only a number that takes the whole token.
bool readWhole(std::string_view token, int& value)
{
    // std::from_chars takes no leading '+' and no trailing text: "12" gives 12, while "12.0", "+3"
    // and "12x" fail and leave value unchanged.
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
    // Copied into a std::string so strtof sees a terminated string. Rejects a read that stops
    // early, such as "12abc", and any infinite or NaN result, including one that overflows the
    // float.
    const std::string text(token);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An optional sign, then at least one digit and nothing else: "-2" passes; "", "-" and "2.0" do
// not.
bool plainWhole(std::string_view token)
{
    if (!token.empty() && (token[0] == '-' || token[0] == '+'))
        token.remove_prefix(1);
    return !token.empty()
        && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits on at least one side of a single point: "1.", ".5" and "100.00" pass; "." and "1e3" do
// not.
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

// Computed in double, so the differences of two float coordinates are not rounded again to float.
double distance(const RoadPoint& a, const RoadPoint& b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

// One end of a road: which road, which end, where in the file.
struct RoadEnd {
    // The road's index from 0, in the order roads appear in the drawing.
    int road;
    bool isEnd;  // false: the road's start
    RoadPoint point;
};

// Checks one drawing text in one call of run, which moves the result out.
class DrawingChecker {
public:
    // Holds views into text and its lines, so text must outlive the checker.
    explicit DrawingChecker(std::string_view text)
        : text_(text)
        , lines_(textLines(text))
    {
    }

    // The line-end, header and body steps each run only while nothing has stopped.
    // checkOrderAndKinds and finishOrder always run, so the faults among the objects already read
    // are sorted and cut the same way. The geometry and notes need a drawing read as drawn. The
    // faults are moved out, so run works only once.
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
            if (byteOrderMarkLine_ != 0)
                report({.line = byteOrderMarkLine_, .kind = FaultKind::byteOrderMark});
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
        TownFault fault;
        bool stops = false;
    };

    // stopLine_ keeps the earliest line of any stop so far. Entries stay in the order they were
    // found until finishOrder sorts them.
    void add(TownFault fault, bool stops)
    {
        if (stops)
            stopLine_ = std::min(stopLine_, fault.line);
        entries_.push_back({std::move(fault), stops});
    }

    // The records are the drawing's, the default file of a record. A
    // reported fault (or note) leaves the check going; a stop ends it there.
    void report(TownFault fault) { add(std::move(fault), false); }
    void stop(TownFault fault) { add(std::move(fault), true); }

    bool stopped() const { return stopLine_ != noStop; }

    // Causes first: the file's lines in order up to the first fault that
    // shifts the stream, then that the rest cannot be read reliably.
    void finishOrder()
    {
        // Stable, so faults on one line keep the order they were found in.
        std::stable_sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.fault.line < b.fault.line; });
        const auto first = std::find_if(
            entries_.begin(), entries_.end(), [](const Entry& e) { return e.stops; });
        if (first == entries_.end())
            return;
        const int line = first->fault.line;
        entries_.erase(first + 1, entries_.end());
        entries_.push_back({checkStops(FaultFile::drawing, line), false});
    }

    int lineCount() const { return static_cast<int>(lines_.size()); }
    int lastLine() const { return std::max(lineCount(), 1); }
    // Numbers start at 1 and must be in 1..lineCount().
    std::string_view line(int number) const { return lines_[static_cast<std::size_t>(number - 1)]; }
    // Only a '#' in the very first column counts as a comment; an indented one does not.
    static bool isComment(std::string_view text) { return !text.empty() && text[0] == '#'; }

    // --- line ends and header ---

    // The header is skipped line feed by line feed: a file whose lines end in
    // a carriage return alone is one long line to the reader.
    void checkLineEnds()
    {
        // headerEnd ends up just past the last header line's line feed, or at the text's end when
        // the file is shorter.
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
                stop({.line = number, .kind = FaultKind::carriageReturnLineEnds});
                return;
            }
        }
    }

    // How one header line is described in a fault, and the test it must pass.
    struct HeaderLine {
        const char* what;
        bool (*fits)(std::string_view);
    };

    // Ignores trailing carriage returns, spaces and tabs but not leading ones: "Portrait \r"
    // matches and " Portrait" does not.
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
                    // "#FIG 3.2" may be followed only by the end of the line, a space, a tab or a
                    // carriage return, so "#FIG 3.2 produced by …" fits and "#FIG 3.2.1" does not.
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
            // The file ended before its ninth header line.
            if (at > lineCount()) {
                stop({.line = lastLine(), .kind = FaultKind::fileEndsInHeader});
                return;
            }
            // XFig keeps the figure's own comment between the transparent
            // colour and the resolution, older files elsewhere; the viewer
            // skips nine lines only.
            if (n > 1 && isComment(line(at))) {
                const int first = at;
                while (at <= lineCount() && isComment(line(at)))
                    ++at;
                stop({.line = first,
                    .kind = FaultKind::commentInHeader,
                    .numbers = faultNumbers(at - first)});
                return;
            }
            if (expected[static_cast<std::size_t>(n - 1)].fits(line(at)))
                continue;
            // A version line that fits once the mark is cut off is accepted; the mark is noted
            // only at the end of run.
            if (n == 1 && line(at).starts_with(utf8ByteOrderMark)
                && expected[0].fits(line(at).substr(utf8ByteOrderMark.size()))) {
                byteOrderMarkLine_ = at;
                continue;
            }
            // Another version lays its header and objects out otherwise.
            TownFault unexpected {.line = at,
                .kind = FaultKind::unexpectedHeaderLine,
                .numbers = faultNumbers(n),
                .tokens = {faultToken(line(at))}};
            // A wrong version line means another layout, so the check stops. A later header line
            // that does not fit is reported and the check goes on.
            if (n == 1)
                stop(std::move(unexpected));
            else
                report(std::move(unexpected));
        }
        // After the loop this is drawingHeaderLines + 1.
        bodyStart_ = at;
    }

    // --- body, in XFig's structure ---

    // Whether a line begins an object: an object code at its very start and
    // as many values as that object's line holds. Point lines are indented.
    static bool beginsObject(std::string_view text)
    {
        // Point lines are indented, so an indented line never begins an object.
        if (text.empty() || text[0] == ' ' || text[0] == '\t')
            return false;
        const std::vector<std::string_view> words = lineTokens(text);
        int code = 0;
        if (words.empty() || !readWhole(words[0], code))
            return false;
        // Colour and compound lines begin a new unit too, so takeTokens does not read them as
        // points.
        if (code == colourCode || code == compoundCode || code == compoundEndCode)
            return true;
        const ObjectLayout* layout = layoutOf(code);
        if (!layout)
            return false;
        // A text needs more words than its numbers, because its string follows them; any other
        // code needs exactly its layout's count.
        return layout->code == textCode ? words.size() > static_cast<std::size_t>(layout->values)
                                        : words.size() == static_cast<std::size_t>(layout->values);
    }

    // The next `count` tokens from line `at` on (points may run over lines);
    // stops early at a comment, the next object or the end of the file.
    std::vector<CheckToken> takeTokens(int& at, std::size_t count, FigObject& object)
    {
        // Takes whole lines until count tokens are in hand. A line with words left over marks the
        // object surplus, and for an object the viewer reads that is a stop. at ends on the first
        // line not taken.
        std::vector<CheckToken> tokens;
        while (tokens.size() < count && at <= lineCount() && !isComment(line(at))
            && !beginsObject(line(at))) {
            const std::vector<std::string_view> words = lineTokens(line(at));
            std::size_t used = 0;
            for (; used < words.size() && tokens.size() < count; ++used)
                tokens.push_back({words[used], at});
            object.surplus = object.surplus || used < words.size();
            if (used < words.size() && object.read())
                stop({.line = at,
                    .kind = FaultKind::valuesAfterLastPoint,
                    .object = object.number,
                    .numbers = faultNumbers(words.size() - used)});
            ++at;
        }
        return tokens;
    }

    // Walks the body from bodyStart_. Comment runs, colour lines and compound lines are kept as
    // extras, together with how many objects came before them. Blank lines are skipped. Each line
    // with a known code becomes the next numbered object and readObject consumes its following
    // lines.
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
                // Once the last road has been read, later lines cannot change what the viewer
                // reads, so they are not held against the drawing.
                if (objectNumber < lastRoadObject)
                    stop({.line = at,
                        .kind = viewerFloat(words[0]) ? FaultKind::noObjectCodeReadAsNumbers
                                                      : FaultKind::noObjectCodeUnreadable,
                        .tokens = {faultToken(words[0])}});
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
                    stop({.line = at,
                        .kind = FaultKind::unknownObjectCode,
                        .numbers = faultNumbers(code)});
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
        // An extra with fewer than lastRoadObject objects before it lies inside what the viewer
        // reads and shifts its stream, so each one stops the check.
        for (const Extra& extra : extras_) {
            if (extra.objectsBefore >= lastRoadObject)
                continue;
            if (extra.kind == Extra::comment)
                stop({.line = extra.line,
                    .kind = FaultKind::commentBeforeLastRoad,
                    .numbers = faultNumbers(extra.lines)});
            else if (extra.kind == Extra::colour)
                stop({.line = extra.line, .kind = FaultKind::colourBeforeLastRoad});
            else if (extra.kind == Extra::compound)
                stop({.line = extra.line, .kind = FaultKind::compoundBeforeLastRoad});
            else
                stop({.line = extra.line, .kind = FaultKind::compoundEndBeforeLastRoad});
        }
        // Too few objects, when the last one was complete or had no point count. An unfinished
        // last object has already been stopped on by readObject as the file ending inside it.
        if (static_cast<int>(objects_.size()) < lastRoadObject
            && (objects_.empty() || objects_.back().pointsComplete
                || objects_.back().declaredPoints <= 0))
            stop({.line = lastLine(),
                .kind = FaultKind::drawingEndsAfterObject,
                .object = static_cast<int>(objects_.size())});
    }

    // Consumes one object's lines from at: the header, any arrow lines, a picture line, the points
    // and, for a spline, its shape factors. It leaves at on the first line after them.
    void readObject(FigObject& object, const std::vector<std::string_view>& words, int& at)
    {
        const ObjectLayout& layout = *object.layout;
        const int first = at;
        const std::size_t numberValues = static_cast<std::size_t>(layout.values);
        for (std::size_t i = 0; i < std::min(words.size(), numberValues); ++i)
            object.values.push_back({words[i], first});
        ++at;
        // A text needs at least one word past its numbers; any other code needs exactly
        // layout.values.
        const bool countWrong
            = layout.code == textCode ? words.size() <= numberValues : words.size() != numberValues;
        if (countWrong && object.read())
            stop({.line = first,
                .kind = FaultKind::objectValueCount,
                .object = object.number,
                .numbers = faultNumbers(words.size(), layout.code, layout.values)});
        if (object.values.size() > 1)
            readWhole(object.values[1].text, object.subType);
        // The forward flag sits at forwardArrow and the backward flag right after it. A flag
        // reading exactly 1 takes one arrow line, forward before backward.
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
                stop({.line = at,
                    .kind = FaultKind::pictureLine,
                    .object = object.number,
                    .tokens = {faultToken(line(at))}});
            ++at;
        }
        if (layout.npoints < 0)
            return;
        const std::size_t place = static_cast<std::size_t>(layout.npoints);
        // Without a readable, non-negative point count no points are taken. A negative count is
        // left in declaredPoints.
        if (place >= object.values.size()
            || !readWhole(object.values[place].text, object.declaredPoints)
            || object.declaredPoints < 0)
            return;
        // Point pairs, then for a spline one shape factor a point.
        const std::size_t wanted = static_cast<std::size_t>(object.declaredPoints) * 2;
        const int pointsLine = at;
        const std::vector<CheckToken> coordinates = takeTokens(at, wanted, object);
        object.pointTokens = coordinates;
        // An odd last token makes no pair, and an unreadable coordinate becomes NaN, so points may
        // be fewer than declared or not finite.
        for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
            object.points.push_back({viewerFloat(coordinates[i].text).value_or(NAN),
                viewerFloat(coordinates[i + 1].text).value_or(NAN)});
        }
        object.pointsComplete = coordinates.size() == wanted;
        if (!object.pointsComplete && object.read()) {
            // Where the points stop: their last line, or the line that should hold them.
            const int where
                = std::min(coordinates.empty() ? pointsLine : coordinates.back().line, lastLine());
            stop({.line = where,
                .kind
                = at > lineCount() ? FaultKind::drawingEndsInsideObject : FaultKind::pointsMissing,
                .object = object.number,
                .numbers = faultNumbers(coordinates.size() / 2, object.declaredPoints)});
        }
        // Shape factors are taken only to keep at in step; their values are not checked.
        if (layout.code == splineCode && object.pointsComplete)
            takeTokens(at, static_cast<std::size_t>(object.declaredPoints), object);
    }

    // The arrow line is stepped over whatever it holds. For an object the viewer reads it is a
    // stop, and at the end of the file nothing happens.
    void readArrowLine(const FigObject& object, int arrow, int& at)
    {
        if (at > lineCount())
            return;
        if (object.read())
            stop({.line = at,
                .kind = arrow == 0 ? FaultKind::forwardArrowLine : FaultKind::backwardArrowLine,
                .object = object.number,
                .numbers = faultNumbers(arrowLineValues)});
        ++at;
    }

    // A value the viewer reads: a number that "%f" reads whole and exactly as
    // XFig means it. One written otherwise but read as the same value is a note.
    void checkNumber(const FigObject& object, const CheckToken& token, bool fraction)
    {
        // Three outcomes. Plain and readable is accepted. Readable but written otherwise is a note
        // or a report. Unreadable is a stop.
        const bool plain = fraction ? plainFraction(token.text) : plainWhole(token.text);
        const std::optional<float> read = viewerFloat(token.text);
        if (plain && read) {
            // A whole number beyond 2^24 may not survive the float.
            if (!fraction) {
                // A whole token such as "16777217" reads as the float 16777216, so the comparison
                // in double shows the loss.
                const double exact = std::strtod(std::string(token.text).c_str(), nullptr);
                if (static_cast<double>(*read) != exact)
                    report({.line = token.line,
                        .kind = FaultKind::wholeBeyondFloat,
                        .object = object.number,
                        .numbers = faultNumbers(*read),
                        .tokens = {faultToken(token.text)}});
            }
            return;
        }
        if (read && decimalNotation(token.text)) {
            const double exact = std::strtod(std::string(token.text).c_str(), nullptr);
            // A fraction place takes any decimal notation. A whole place takes one only when it is
            // integral and exact in the float: "1e3" is only noted, while "12.5" is reported as
            // read as 12.5.
            const bool sameValue = fraction
                || (std::nearbyint(exact) == exact && static_cast<double>(*read) == exact);
            if (sameValue) {
                otherNotation_.push_back(token);
                return;
            }
        }
        // Readable in some other form, such as a hexadecimal token strtof accepts, is reported
        // with the value read; what cannot be read at all shifts the stream and stops.
        if (read)
            report({.line = token.line,
                .kind
                = fraction ? FaultKind::notPlainDecimalReadAs : FaultKind::notPlainWholeReadAs,
                .object = object.number,
                .numbers = faultNumbers(*read),
                .tokens = {faultToken(token.text)}});
        else
            stop({.line = token.line,
                .kind = fraction ? FaultKind::notPlainDecimalUnreadable
                                 : FaultKind::notPlainWholeUnreadable,
                .object = object.number,
                .tokens = {faultToken(token.text)}});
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

    // One note for all such tokens: the first one and how many more there are.
    void noteOtherNotation()
    {
        if (otherNotation_.empty())
            return;
        const CheckToken& first = otherNotation_.front();
        const std::size_t more = otherNotation_.size() - 1;
        report({.line = first.line,
            .kind = FaultKind::otherNotation,
            .numbers = faultNumbers(more),
            .tokens = {faultToken(first.text)}});
    }

    // Texts after the roads are the usual labels; other objects there may
    // have been meant as part of the town.
    void noteUnreadObjects()
    {
        // Index lastRoadObject is the first object after the last road. Non-text objects there get
        // one report that names the first of them and their count.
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
        report({.line = first->line,
            .kind = FaultKind::unreadObjects,
            .object = first->number,
            .numbers = faultNumbers(unread)});
    }

    // --- the subset's order and kinds ---

    // What an object is, as the texts say it: its code and its point count.
    static std::vector<double> shapeOf(const FigObject& object)
    {
        return faultNumbers(object.layout->code, object.declaredPoints);
    }

    static std::vector<double> shapeOf(const FigObject& object, int drawn)
    {
        return faultNumbers(object.layout->code, object.declaredPoints, drawn);
    }

    // Exact float equality of the first and last points.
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
        // Counts consecutive polylines that are not road shapes from the first block's slot on. If
        // 28 were drawn, the 28th sits in the first road's slot and the fault reports 28.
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
        // number counts from 1, so the search starts at index number - 1.
        return std::any_of(objects_.begin() + (number - 1), objects_.end(), isRoadShape);
    }

    // Three ranges by object number: markers before firstBlockObject, blocks up to
    // firstRoadObject, and roads after that. A block slot holding a polyline that is not a road
    // shape is checked only for its point count and closure.
    void checkKind(const FigObject& object)
    {
        const int code = object.layout->code;
        if (object.number < firstBlockObject) {
            // Marker 0 or 1.
            const int marker = object.number - 1;
            if (code != ellipseCode) {
                stop({.line = object.line,
                    .kind = FaultKind::markerNotEllipse,
                    .object = object.number,
                    .marker = marker,
                    .numbers = shapeOf(object)});
                return;
            }
            const std::size_t x = static_cast<std::size_t>(object.layout->startX);
            // A marker's position is kept only when both values read as floats; its line is kept
            // whenever both values are present.
            if (x + 1 < object.values.size()) {
                const std::optional<float> mx = viewerFloat(object.values[x].text);
                const std::optional<float> my = viewerFloat(object.values[x + 1].text);
                if (mx && my)
                    result_.markers[static_cast<std::size_t>(marker)] = MarkerPoint {*mx, *my};
                markerLines_[static_cast<std::size_t>(marker)] = object.line;
            }
        } else if (object.number < firstRoadObject) {
            const int block = object.number - firstBlockObject;
            const TownFault blockFault {.line = object.line,
                .kind = FaultKind::blockNotPolyline,
                .object = object.number,
                .block = block,
                .numbers = shapeOf(object)};
            // A road shape in a block slot means fewer blocks were drawn than the layout holds;
            // the fault carries how many were drawn.
            if (isRoadShape(object)) {
                stop({.line = object.line,
                    .kind = FaultKind::roadShapeWhereBlock,
                    .object = object.number,
                    .block = block,
                    .numbers = faultNumbers(blocksBeforeFirstRoad())});
            } else if (code != polylineCode) {
                stop(blockFault);
            } else if (object.declaredPoints < fewestBlockPoints) {
                report(blockFault);
            } else if (object.pointsComplete && !object.points.empty() && !closed(object)) {
                report({.line = object.line,
                    .kind = FaultKind::blockNotClosed,
                    .object = object.number,
                    .block = block,
                    .numbers = faultNumbers(object.points.back().x, object.points.back().y,
                        object.points.front().x, object.points.front().y)});
            }
        } else if (!isRoadShape(object)) {
            const int road = object.number - firstRoadObject;
            if (!roadShapeFrom(object.number))
                stop({.line = object.line,
                    .kind = FaultKind::tooFewRoads,
                    .object = object.number,
                    .road = road,
                    .numbers = shapeOf(object, road)});
            else if (object.number == firstRoadObject && code == polylineCode
                && object.declaredPoints > 2)
                stop({.line = object.line,
                    .kind = FaultKind::tooManyBlocks,
                    .object = object.number,
                    .road = road,
                    .numbers = shapeOf(object, blocksBeforeFirstRoad())});
            else
                stop({.line = object.line,
                    .kind = FaultKind::roadNotPolyline,
                    .object = object.number,
                    .numbers = shapeOf(object)});
        }
    }

    // Only objects up to the last road are checked. Each header value is checked as a fraction or
    // a whole number by its layout bit, and each point coordinate as a whole number.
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
                // A road whose points are missing or not finite is kept as an empty RoadSegment,
                // so road indices still follow the drawing; roadKnown tells them apart.
                const bool known = object.points.size() == 2
                    && std::all_of(
                        object.points.begin(), object.points.end(), [](const RoadPoint& p) {
                            return std::isfinite(p.x) && std::isfinite(p.y);
                        });
                result_.roads.push_back(
                    known ? RoadSegment {object.points[0], object.points[1]} : RoadSegment {});
                result_.roadKnown.push_back(known);
                // The line of a road's first point, or its header line when it has none.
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
        // Two ends per road, start then end, in road order; checkNearMisses and
        // checkViewerArithmetic rely on this order to stop at the current road.
        std::vector<RoadEnd> ends;
        for (std::size_t k = 0; k < result_.roads.size(); ++k) {
            ends.push_back({static_cast<int>(k), false, result_.roads[k].start});
            ends.push_back({static_cast<int>(k), true, result_.roads[k].end});
        }
        checkRoadLengths();
        checkNearMisses(ends);
        checkMarkersOnRoads();
        checkViewerArithmetic(ends);
    }

    int roadLine(int road) const { return roadLines_[static_cast<std::size_t>(road)]; }

    void checkRoadLengths()
    {
        // For each road in turn: zero length, too short, or lying on an earlier road in the same
        // or the reverse direction. Only the first earlier road it matches is reported.
        std::vector<std::pair<const RoadSegment*, int>> seen;
        for (std::size_t k = 0; k < result_.roads.size(); ++k) {
            const RoadSegment& road = result_.roads[k];
            const int number = static_cast<int>(k);
            if (samePoint(road.start, road.end)) {
                report({.line = roadLine(number),
                    .kind = number == scaleSegment ? FaultKind::scaleRoadWithoutLength
                                                   : FaultKind::roadWithoutLength,
                    .object = number + firstRoadObject,
                    .road = number,
                    .numbers = faultNumbers(road.start.x, road.start.y)});
                continue;
            }
            // For example, a road from (0, 0) to (9, 0) is 9 long, which is 12 or less, so it is
            // reported.
            if (roadLength(number) <= oneToTheEyeUnits)
                report({.line = roadLine(number),
                    .kind = FaultKind::roadTooShort,
                    .object = number + firstRoadObject,
                    .road = number,
                    .numbers = faultNumbers(roadLength(number))});
            for (const auto& [other, otherNumber] : seen) {
                const bool same
                    = samePoint(road.start, other->start) && samePoint(road.end, other->end);
                const bool reversed
                    = samePoint(road.start, other->end) && samePoint(road.end, other->start);
                if (same || reversed) {
                    report({.line = roadLine(number),
                        .kind = reversed ? FaultKind::roadOnTopOfReversed : FaultKind::roadOnTopOf,
                        .object = number + firstRoadObject,
                        .road = number,
                        .numbers = faultNumbers(otherNumber)});
                    break;
                }
            }
            seen.emplace_back(&road, number);
        }
    }

    // Whether two distinct points are close enough to have been meant as one.
    bool nearlyMeet(const RoadEnd& a, const RoadEnd& b) const
    {
        // Ends 100 apart, with the shorter road 1000 long, count because 100 < 0.25 × 1000. If the
        // shorter road is 300 long they do not, since 100 ≥ 75 and 100 > 12. Ends 10 apart always
        // count, and ends at the same point meet and never count.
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
        // Checks both orders of the pair.
        auto already = [&reported](const RoadPoint& p, const RoadPoint& q) {
            return std::any_of(reported.begin(), reported.end(), [&](const auto& pair) {
                return (samePoint(pair.first, p) && samePoint(pair.second, q))
                    || (samePoint(pair.first, q) && samePoint(pair.second, p));
            });
        };
        // The inner loop breaks at the first end of a road that is not earlier, so each pair is
        // seen once and a road's own two ends are never compared.
        for (const RoadEnd& later : ends) {
            for (const RoadEnd& earlier : ends) {
                if (earlier.road >= later.road)
                    break;
                if (!nearlyMeet(later, earlier) || already(later.point, earlier.point))
                    continue;
                reported.emplace_back(later.point, earlier.point);
                report({.line = roadLine(later.road),
                    .kind = FaultKind::nearMiss,
                    .road = later.road,
                    .numbers = faultNumbers(later.isEnd, later.point.x, later.point.y,
                        distance(later.point, earlier.point), earlier.road, earlier.isEnd,
                        earlier.point.x, earlier.point.y)});
            }
        }
    }

    // Markers whose position could not be read are skipped. A marker on a road end gives nothing;
    // near one or off the roads, it is reported on the marker's line.
    void checkMarkersOnRoads()
    {
        for (std::size_t m = 0; m < result_.markers.size(); ++m) {
            if (!result_.markers[m])
                continue;
            const RoadPoint marker {result_.markers[m]->x, result_.markers[m]->y};
            const MarkerPlace place = markerPlace(marker, result_.roads);
            if (place.reach == MarkerReach::nearRoadEnd)
                report({.line = markerLines_[m],
                    .kind = FaultKind::markerNearRoad,
                    .marker = static_cast<int>(m),
                    .road = place.road,
                    .numbers = faultNumbers(marker.x, marker.y, place.isEnd, place.point.x,
                        place.point.y, place.apart)});
            else if (place.reach == MarkerReach::offRoads)
                report({.line = markerLines_[m],
                    .kind = FaultKind::markerOffRoads,
                    .marker = static_cast<int>(m),
                    .numbers = faultNumbers(marker.x, marker.y)});
        }
    }

    // The viewer maps the drawing into its window in floats before it
    // measures and joins: points apart in the file must stay apart, and
    // every road's length must stay its drawn length.
    void checkViewerArithmetic(const std::vector<RoadEnd>& ends)
    {
        // Builds the scene as the viewer would and lets normalizeQuietly map it. With no block
        // extent nothing can be mapped, so that is reported and the check ends.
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
            report({.line = objects_[firstBlockObject - 1].line,
                .kind = FaultKind::blocksWithoutExtent});
            return;
        }
        const auto viewed = [&scene](const RoadEnd& end) {
            const RoadSegment& segment = scene.segments[static_cast<std::size_t>(end.road)];
            return end.isEnd ? segment.end : segment.start;
        };
        // The first road end that maps to a non-finite point, or that maps onto a distinct earlier
        // end, is reported and ends the check.
        for (const RoadEnd& later : ends) {
            const RoadPoint here = viewed(later);
            if (!std::isfinite(here.x) || !std::isfinite(here.y)) {
                report({.line = roadLine(later.road),
                    .kind = FaultKind::roadEndTooFar,
                    .road = later.road,
                    .numbers = faultNumbers(later.isEnd, later.point.x, later.point.y)});
                return;
            }
            for (const RoadEnd& earlier : ends) {
                if (earlier.road >= later.road)
                    break;
                if (!samePoint(later.point, earlier.point) && samePoint(here, viewed(earlier))) {
                    report({.line = roadLine(later.road),
                        .kind = FaultKind::pointsMerged,
                        .road = later.road,
                        .numbers = faultNumbers(later.isEnd, later.point.x, later.point.y,
                            earlier.road, earlier.isEnd, earlier.point.x, earlier.point.y)});
                    return;
                }
            }
        }
        const std::optional<RoadScale> scale = measureScale(scene);
        if (!scale)
            return;  // road 1 without length is reported above
        // Drawn lengths are taken relative to road 1, scaled to 1000: if road 1 is 500 long, a
        // road 1250 long is drawn as 2500 and must measure within 2500 × 1e-4 = 0.25.
        const double reference = roadLength(1);
        int first = -1;
        int more = 0;
        double drawnFirst = 0;
        double measuredFirst = 0;
        for (int k = 0; k < scene.segmentCount; ++k) {
            const double drawn = roadLength(k) / reference * 1000.0;
            // Measures road k alone as a route, with the scale taken from the scene.
            const double measured = routeLength(scene, {k}, *scale);
            // Written as a negated ≤, so a NaN measured length counts as off.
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
        // One report for all roads: the first one off, its drawn and measured lengths, and how
        // many more are off.
        if (first >= 0)
            report({.line = roadLine(first),
                .kind = FaultKind::lengthsOff,
                .road = first,
                .numbers = faultNumbers(drawnFirst, measuredFirst, more)});
    }

    // line is the first line, lines the length of a comment run (1 otherwise), and objectsBefore
    // the number of objects read before it.
    struct Extra {
        int line;
        int lines;
        enum Kind { comment, colour, compound, compoundEnd } kind;
        int objectsBefore;
    };

    // The largest int, so the first real stop's line is always the smaller one in add.
    static constexpr int noStop = std::numeric_limits<int>::max();

    std::string_view text_;
    std::vector<std::string_view> lines_;
    int bodyStart_ = drawingHeaderLines + 1;
    // Zero when there is no mark.
    int byteOrderMarkLine_ = 0;  // the version line, when a byte-order mark comes before it
    int stopLine_ = noStop;
    std::vector<Entry> entries_;
    std::vector<FigObject> objects_;
    std::vector<Extra> extras_;
    std::vector<CheckToken> otherNotation_;
    std::vector<int> roadLines_;
    // Zero for a marker whose values were missing.
    std::array<int, 2> markerLines_ {};
    CheckedDrawing result_;
};

}  // namespace

// Finds the road end nearest the marker; an earlier end wins a tie because of the strict <. reach
// is onRoadEnd when any end equals the marker exactly, and nearRoadEnd when the nearest end is at
// most 150 away. Otherwise reach stays as MarkerPlace starts it. With no roads, place.road stays
// empty.
MarkerPlace markerPlace(const RoadPoint& marker, const std::vector<RoadSegment>& roads)
{
    MarkerPlace place;
    bool on = false;
    for (std::size_t k = 0; k < roads.size(); ++k) {
        for (const bool isEnd : {false, true}) {
            const RoadPoint& end = isEnd ? roads[k].end : roads[k].start;
            on = on || samePoint(end, marker);
            const double apart = distance(end, marker);
            if (!place.road || apart < place.apart)
                place = {.road = static_cast<int>(k), .isEnd = isEnd, .point = end, .apart = apart};
        }
    }
    if (on)
        place.reach = MarkerReach::onRoadEnd;
    else if (place.road && place.apart <= nearMissUnits)
        place.reach = MarkerReach::nearRoadEnd;
    return place;
}

// A new checker for each call, so no state carries over from one drawing to the next.
CheckedDrawing checkDrawing(std::string_view text)
{
    return DrawingChecker(text).run();
}
