// The route file read as "%i" reads it and held against the drawing's roads.

#include "route_check.h"

#include "drawing_layout.h"
#include "route_drive.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

struct RouteNumber {
    CheckToken token;
    std::optional<int32_t> value;  // as the route reader reads it; none: it cannot
    std::string_view rest;         // what the read left of the token, read next
};

// A fault of the route file on `line`.
TownFault routeFault(int line, FaultKind kind)
{
    return {.file = FaultFile::routes, .line = line, .kind = kind};
}

// ... about the file's word `token`.
TownFault tokenFault(const CheckToken& token, FaultKind kind)
{
    TownFault fault = routeFault(token.line, kind);
    fault.tokens = {faultToken(token.text)};
    return fault;
}

// What "%i" makes of a token: a sign, then "0x" and hexadecimal digits, a
// leading 0 and octal digits, or decimal digits. Reports a token it reads
// otherwise than a person reads it, and notes one in hexadecimal, which it
// reads as written.
RouteNumber readRouteNumber(const CheckToken& token, std::vector<TownFault>& faults)
{
    const std::string text(token.text);
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(text.c_str(), &end, 0);
    const std::size_t used = static_cast<std::size_t>(end - text.c_str());
    if (used == 0) {
        faults.push_back(tokenFault(token, FaultKind::routeTokenNotNumber));
        return {token, std::nullopt, {}};
    }
    if (errno == ERANGE || read < std::numeric_limits<int32_t>::min()
        || read > std::numeric_limits<int32_t>::max()) {
        faults.push_back(tokenFault(token, FaultKind::routeNumberTooLarge));
        return {token, std::nullopt, {}};
    }
    const std::string_view digits
        = token.text.substr(token.text[0] == '-' || token.text[0] == '+' ? 1 : 0);
    if (used < text.size()) {
        TownFault split = tokenFault(token, FaultKind::routeNumberSplit);
        split.tokens.push_back(faultToken(token.text.substr(used)));
        split.numbers = faultNumbers(read);
        faults.push_back(std::move(split));
    } else if (digits.size() > 1 && digits[0] == '0') {
        const bool hexadecimal = digits[1] == 'x' || digits[1] == 'X';
        TownFault leadingZero = tokenFault(
            token, hexadecimal ? FaultKind::hexadecimalNumber : FaultKind::octalNumber);
        leadingZero.numbers = faultNumbers(read);
        faults.push_back(std::move(leadingZero));
    }
    return {token, static_cast<int32_t>(read), token.text.substr(used)};
}

// Road ends compared exactly, as the viewer joins them.
struct ExactPoint {
    float x;
    float y;
    bool operator==(const ExactPoint&) const = default;
};

RoadEnds<ExactPoint> endsOf(const RoadSegment& road)
{
    return {{road.start.x, road.start.y}, {road.end.x, road.end.y}};
}

bool shareEndPoint(const RoadSegment& a, const RoadSegment& b)
{
    const RoadEnds<ExactPoint> p = endsOf(a);
    const RoadEnds<ExactPoint> q = endsOf(b);
    return p.a == q.a || p.a == q.b || p.b == q.a || p.b == q.b;
}

// The route reader's position: the tokens, and where a read stopped inside one.
class RouteCursor {
public:
    explicit RouteCursor(std::vector<CheckToken> tokens)
        : tokens_(std::move(tokens))
    {
    }
    bool atEnd() const { return next_ >= tokens_.size(); }
    RouteNumber read(std::vector<TownFault>& faults)
    {
        split_ = false;
        const RouteNumber number = readRouteNumber(tokens_[next_], faults);
        if (number.rest.empty()) {
            ++next_;
        } else {
            tokens_[next_].text = number.rest;
            split_ = true;
        }
        return number;
    }
    // The last read left part of its token to be read as the next number.
    bool split() const { return split_; }
    int line() const { return tokens_[next_].line; }
    // The next number is the first of its line.
    bool atLineStart() const
    {
        return next_ == 0 || tokens_[next_ - 1].line != tokens_[next_].line;
    }

private:
    std::vector<CheckToken> tokens_;
    std::size_t next_ = 0;
    bool split_ = false;
};

}  // namespace

RouteRoadCheck::RouteRoadCheck(
    int route, const std::vector<RoadSegment>& roads, const std::vector<bool>& known)
    : route_(route)
    , roads_(roads)
    , known_(known)
{
}

void RouteRoadCheck::add(int32_t segment, int line, std::vector<TownFault>& faults)
{
    const bool outside = segment < 0 || segment >= segmentsInDrawing;
    if (outside || (!stretch_.empty() && stretch_.back().segment == segment)) {
        TownFault named = routeFault(
            line, outside ? FaultKind::segmentOutsideDrawing : FaultKind::segmentTwiceInARow);
        named.route = route_;
        named.road = segment;
        faults.push_back(std::move(named));
    }
    const bool known = segment >= 0 && static_cast<std::size_t>(segment) < roads_.size()
        && static_cast<std::size_t>(segment) < known_.size()
        && known_[static_cast<std::size_t>(segment)];
    if (known) {
        stretch_.push_back({segment, line});
    } else {
        finish(faults);
    }
}

void RouteRoadCheck::finish(std::vector<TownFault>& faults)
{
    checkDrivable(faults);
    stretch_.clear();
}

// The roads of one stretch of a route (between numbers that name no known
// road) must be drivable one after the other.
void RouteRoadCheck::checkDrivable(std::vector<TownFault>& faults) const
{
    std::size_t from = 0;
    while (from + 1 < stretch_.size()) {
        std::vector<RoadEnds<ExactPoint>> ends;
        for (std::size_t i = from; i < stretch_.size(); ++i)
            ends.push_back(endsOf(roads_[static_cast<std::size_t>(stretch_[i].segment)]));
        const std::optional<std::size_t> stuck = firstUndrivableRoad<ExactPoint>(ends);
        if (!stuck)
            return;
        const StretchRoad& before = stretch_[from + *stuck - 1];
        const StretchRoad& after = stretch_[from + *stuck];
        const RoadSegment& a = roads_[static_cast<std::size_t>(before.segment)];
        const RoadSegment& b = roads_[static_cast<std::size_t>(after.segment)];
        TownFault fault = routeFault(
            after.line, shareEndPoint(a, b) ? FaultKind::routeCannotFollow : FaultKind::routeGap);
        fault.road = before.segment;
        fault.route = route_;
        fault.numbers = faultNumbers(after.segment);
        faults.push_back(std::move(fault));
        // Check on from the road that could not follow, for faults of their own.
        from += *stuck;
    }
}

std::vector<TownFault> checkRouteRoads(int route, const std::vector<int32_t>& segments,
    const std::vector<RoadSegment>& roads, const std::vector<bool>& known)
{
    std::vector<TownFault> faults;
    RouteRoadCheck check(route, roads, known);
    for (const int32_t segment : segments)
        check.add(segment, 0, faults);
    check.finish(faults);
    return faults;
}

namespace {

int linesHoldingNumbers(const std::vector<CheckToken>& tokens)
{
    int lines = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        lines += i == 0 || tokens[i].line != tokens[i - 1].line;
    return lines;
}

}  // namespace

std::vector<TownFault> checkRoutes(std::string_view text, const CheckedDrawing& drawing)
{
    // An unreadable drawing knows no road: the routes are read, not driven.
    static const std::vector<bool> noRoads;
    std::vector<CheckToken> tokens;
    const std::vector<std::string_view> lines = textLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n)
        for (const std::string_view word : lineTokens(lines[n]))
            tokens.push_back({word, static_cast<int>(n + 1)});
    const int lastLine = std::max(1, static_cast<int>(lines.size()));
    // Written one route a line, a route's count must take it to the end of a line.
    const bool routePerLine = linesHoldingNumbers(tokens) >= routeCountInTable;

    std::vector<TownFault> faults;
    RouteCursor cursor(std::move(tokens));
    for (int route = 0; route < routeCountInTable; ++route) {
        if (cursor.atEnd()) {
            TownFault fewer = routeFault(lastLine, FaultKind::fewerRoutes);
            fewer.numbers = faultNumbers(route);
            faults.push_back(std::move(fewer));
            return faults;
        }
        const bool startsLine = cursor.atLineStart();
        std::vector<TownFault> routeFaults;
        const RouteNumber count = cursor.read(routeFaults);
        if (!count.value || cursor.split()) {
            faults.insert(faults.end(), routeFaults.begin(), routeFaults.end());
            if (count.value)
                faults.push_back(checkStops(FaultFile::routes, count.token.line));
            return faults;
        }
        // A fault of this route on `line`.
        const auto ofRoute = [route](int line, FaultKind kind, std::vector<double> numbers) {
            TownFault fault = routeFault(line, kind);
            fault.route = route;
            fault.numbers = std::move(numbers);
            return fault;
        };
        if (*count.value < 0)
            routeFaults.push_back(
                ofRoute(count.token.line, FaultKind::negativeCount, faultNumbers(*count.value)));
        RouteRoadCheck roads(route, drawing.roads, drawing.readable ? drawing.roadKnown : noRoads);
        for (int32_t n = 0; n < *count.value; ++n) {
            if (cursor.atEnd()) {
                faults.insert(faults.end(), routeFaults.begin(), routeFaults.end());
                faults.push_back(
                    ofRoute(lastLine, FaultKind::routeEndsEarly, faultNumbers(n, *count.value)));
                return faults;
            }
            const RouteNumber number = cursor.read(routeFaults);
            if (!number.value || cursor.split()) {
                faults.insert(faults.end(), routeFaults.begin(), routeFaults.end());
                if (number.value)
                    faults.push_back(checkStops(FaultFile::routes, number.token.line));
                return faults;
            }
            roads.add(*number.value, number.token.line, routeFaults);
        }
        roads.finish(routeFaults);
        // A count one too low leaves numbers on the route's line; one too
        // high takes the next line's count: every route after is misread.
        if (routePerLine && startsLine && *count.value >= 0 && !cursor.atEnd()
            && !cursor.atLineStart()) {
            if (cursor.line() == count.token.line)
                faults.push_back(
                    ofRoute(count.token.line, FaultKind::countTooLow, faultNumbers(*count.value)));
            else
                faults.push_back(ofRoute(count.token.line, FaultKind::countTooHigh,
                    faultNumbers(*count.value, cursor.line())));
            faults.push_back(checkStops(FaultFile::routes, count.token.line));
            return faults;
        }
        faults.insert(faults.end(), routeFaults.begin(), routeFaults.end());
    }
    if (!cursor.atEnd())
        faults.push_back(routeFault(cursor.line(), FaultKind::numbersAfterSixthRoute));
    return faults;
}
