// The route file read as "%i" reads it and held against the drawing's roads.

#include "route_check.h"

#include "drawing_layout.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

struct RouteNumber {
    CheckToken token;
    std::optional<int32_t> value; // as the route reader reads it; none: it cannot
    std::string_view rest;        // what the read left of the token, read next
};

// What "%i" makes of a token: a sign, then "0x" and hexadecimal digits, a
// leading 0 and octal digits, or decimal digits. Reports a token it reads
// otherwise than a person reads it.
RouteNumber readRouteNumber(const CheckToken& token, std::vector<CheckFault>& faults)
{
    // strtoll needs a terminated string, and token.text is a view.
    const std::string text(token.text);
    errno = 0;
    char* end = nullptr;
    // Base 0 chooses the base as %i does: 0x means hexadecimal, a leading 0 octal, anything else
    // decimal.
    const long long read = std::strtoll(text.c_str(), &end, 0);
    const std::size_t used = static_cast<std::size_t>(end - text.c_str());
    // Nothing was read, as for "abc" or a lone "-".
    if (used == 0) {
        faults.push_back(checkFault(token.line, "%s is not a number; the viewer stops there and shows no routes",
                                    quoted(token.text).c_str()));
        return {token, std::nullopt, {}};
    }
    // strtoll signals long long overflow with ERANGE. Values that fit long long but not int32_t
    // are rejected as well.
    if (errno == ERANGE || read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max()) {
        faults.push_back(checkFault(token.line, "%s is too large for the viewer; it stops there and shows no routes",
                                    quoted(token.text).c_str()));
        return {token, std::nullopt, {}};
    }
    // The token without its sign, used to spot a leading 0 (and an x after it).
    const std::string_view digits = token.text.substr(token.text[0] == '-' || token.text[0] == '+' ? 1 : 0);
    // "08" is read as octal 0, and "8" is left over. It is reported here, and the leftover "8" is
    // read next as its own number. "010" has no leftover and is reported as octal 8. A lone "0" is
    // not reported.
    if (used < text.size()) {
        faults.push_back(checkFault(token.line, "%s would be read as %lld followed by %s", quoted(token.text).c_str(),
                                    read, quoted(token.text.substr(used)).c_str()));
    } else if (digits.size() > 1 && digits[0] == '0') {
        faults.push_back(checkFault(token.line, "%s would be read as %lld: a leading 0 makes it %s", quoted(token.text).c_str(),
                                    read, digits[1] == 'x' || digits[1] == 'X' ? "hexadecimal" : "octal"));
    }
    return {token, static_cast<int32_t>(read), token.text.substr(used)};
}

// Coordinates must be exactly equal; ends that are merely close count as a gap.
bool shareEndPoint(const RoadSegment& a, const RoadSegment& b)
{
    auto same = [](const RoadPoint& p, const RoadPoint& q) { return p.x == q.x && p.y == q.y; };
    return same(a.start, b.start) || same(a.start, b.end) || same(a.end, b.start) || same(a.end, b.end);
}

// The route reader's position: the tokens, and where a read stopped inside one.
class RouteCursor {
public:
    explicit RouteCursor(std::vector<CheckToken> tokens)
        : tokens_(std::move(tokens))
    {
    }
    bool atEnd() const { return next_ >= tokens_.size(); }
    // A partly read token keeps its leftover in place, so the next read continues inside it on the
    // same line.
    RouteNumber read(std::vector<CheckFault>& faults)
    {
        const RouteNumber number = readRouteNumber(tokens_[next_], faults);
        if (number.rest.empty())
            ++next_;
        else
            tokens_[next_].text = number.rest;
        return number;
    }
    // Only valid when not atEnd; it is called only after that check.
    int line() const { return tokens_[next_].line; }

private:
    std::vector<CheckToken> tokens_;
    std::size_t next_ = 0;
};

} // namespace

// Reads routeCountInTable routes, each a count followed by that many segment numbers, in the order
// the viewer reads them. Out-of-range numbers and gaps between consecutive segments are collected
// as faults. A number that cannot be read, or a file that ends early, stops the check, as the
// viewer would stop.
std::vector<CheckFault> checkRoutes(std::string_view text, const CheckedDrawing& drawing)
{
    std::vector<CheckToken> tokens;
    const std::vector<std::string_view> lines = textLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n)
        for (const std::string_view word : lineTokens(lines[n]))
            tokens.push_back({word, static_cast<int>(n + 1)});
    const int lastLine = std::max(1, static_cast<int>(lines.size()));

    std::vector<CheckFault> faults;
    // The viewer holds 73 segments whatever the drawing has.
    const int32_t segments = std::min<int32_t>(static_cast<int32_t>(drawing.roads.size()), segmentsInDrawing);
    RouteCursor cursor(std::move(tokens));
    for (int route = 0; route < routeCountInTable; ++route) {
        if (cursor.atEnd()) {
            faults.push_back(checkFault(lastLine, "the file holds %d route%s; the viewer reads six and shows none when the file ends early",
                                        route, route == 1 ? "" : "s"));
            return faults;
        }
        const RouteNumber count = cursor.read(faults);
        if (!count.value)
            return faults;
        // The loop below does not run for a negative count, so nothing more is read for this
        // route.
        if (*count.value < 0)
            faults.push_back(checkFault(count.token.line, "route %d has the count %d; the viewer takes it as an empty route",
                                        route, *count.value));
        int32_t previous = -1; // none yet, or after a number outside the drawing
        for (int32_t n = 0; n < *count.value; ++n) {
            if (cursor.atEnd()) {
                faults.push_back(checkFault(lastLine, "route %d ends after %d of its %d segment numbers; the viewer shows no routes when the file ends early",
                                            route, n, *count.value));
                return faults;
            }
            const RouteNumber number = cursor.read(faults);
            if (!number.value)
                return faults;
            const int32_t segment = *number.value;
            if (segment < 0 || segment >= segments) {
                if (segments == 0)
                    faults.push_back(checkFault(number.token.line, "route %d names segment %d; the drawing has no roads",
                                                route, segment));
                else
                    faults.push_back(checkFault(number.token.line, "route %d names segment %d; the drawing's segments are 0 to %d",
                                                route, segment, segments - 1));
                // Without a valid previous segment, no gap is checked for the next one.
                previous = -1;
                continue;
            }
            const std::size_t k = static_cast<std::size_t>(segment);
            // The gap check runs only when both segments' positions are known.
            if (previous >= 0 && drawing.roadKnown[k] && drawing.roadKnown[static_cast<std::size_t>(previous)]
                && !shareEndPoint(drawing.roads[static_cast<std::size_t>(previous)], drawing.roads[k]))
                faults.push_back(checkFault(number.token.line, "route %d: segments %d and %d share no end point (a gap)",
                                            route, previous, segment));
            previous = segment;
        }
    }
    // Leftover tokens mean the file holds more than the viewer reads.
    if (!cursor.atEnd())
        faults.push_back(checkFault(cursor.line(), "numbers after the sixth route; the viewer reads six routes and ignores the rest"));
    return faults;
}
