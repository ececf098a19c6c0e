// The stops file read line by line, every fault kept with its line.

#include "stops_file.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::string_view stopsHeader = "node;students";
constexpr char stopsSeparator = ';';
constexpr char stopsComment = '#';

// Strips spaces, tabs and carriage returns from both ends, so " 12\r" becomes "12"; a line of
// blanks only gives an empty view.
std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A whole number of decimal digits only (no sign, no blanks inside).
std::optional<int32_t> wholeNumber(std::string_view text)
{
    // The digit check rejects signs and inner blanks before from_chars sees them, and from_chars
    // still refuses a value past int32_t, so "3000000000" gives nothing.
    if (text.empty()
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool isHeader(std::string_view line)
{
    // Only the line's letters are lowered, and the two-range std::equal needs equal lengths:
    // "Node;Students" is a header, "node;students;" is not.
    return std::equal(line.begin(), line.end(), stopsHeader.begin(), stopsHeader.end(),
        [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

}  // namespace

StopsRead readStops(std::string_view text, int32_t nodeCount)
{
    StopsRead read;
    std::unordered_map<int32_t, int> firstLineOf;
    int lineNumber = 0;
    bool firstContent = true;
    while (!text.empty() || lineNumber == 0) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        // The comment is cut off before trimming, so a line holding only a comment is skipped like
        // a blank one.
        line = trimmed(line.substr(0, line.find(stopsComment)));
        if (line.empty())
            continue;
        // Only the first line with content may be the header; a later "node;students" line is read
        // as data and faults as nodeNotNumber and studentsNotPositive.
        const bool header = firstContent && isHeader(line);
        firstContent = false;
        if (header)
            continue;
        // The returned reference points into read.faults and is valid only until the next fault is
        // added, so callers fill it in at once.
        const auto fault
            = [&read, lineNumber](StopsFaultKind kind, std::string_view word) -> StopsFault& {
            StopsFault found;
            found.line = lineNumber;
            found.kind = kind;
            found.word = std::string(word);
            return read.faults.emplace_back(std::move(found));
        };
        // Exactly one separator is required: "3;4;5" is one notTwoFields fault carrying the whole
        // line.
        const std::size_t separator = line.find(stopsSeparator);
        if (separator == std::string_view::npos
            || line.find(stopsSeparator, separator + 1) != std::string_view::npos) {
            fault(StopsFaultKind::notTwoFields, line);
            continue;
        }
        const std::string_view nodeText = trimmed(line.substr(0, separator));
        const std::string_view studentsText = trimmed(line.substr(separator + 1));
        const std::optional<int32_t> node = wholeNumber(nodeText);
        const std::optional<int32_t> students = wholeNumber(studentsText);
        if (!node) {
            fault(StopsFaultKind::nodeNotNumber, nodeText);
        } else if (*node >= nodeCount) {
            StopsFault& unknown = fault(StopsFaultKind::unknownNode, nodeText);
            unknown.node = *node;
            unknown.nodeCount = nodeCount;
        } else if (const auto [first, added] = firstLineOf.emplace(*node, lineNumber); !added) {
            StopsFault& twice = fault(StopsFaultKind::nodeTwice, nodeText);
            twice.node = *node;
            twice.firstLine = first->second;
        }
        // Students are checked even when the node faulted, so one line can give two faults.
        if (!students || *students <= 0)
            fault(StopsFaultKind::studentsNotPositive, studentsText);
        // A stop whose fields both parse is kept even when faulty (unknown, repeated or zero
        // students).
        if (node && students)
            read.stops.push_back({*node, *students});
    }
    // noStops is added only when no other fault was found; its line is the last line counted.
    if (read.stops.empty() && read.faults.empty()) {
        StopsFault none;
        none.line = lineNumber;
        none.kind = StopsFaultKind::noStops;
        read.faults.push_back(none);
    }
    return read;
}

std::string stopsFaultLine(const StopsFault& fault, const std::string& fileName)
{
    std::string what;
    switch (fault.kind) {
    case StopsFaultKind::notTwoFields:
        what = "'" + fault.word + "' is not NODE;STUDENTS";
        break;
    case StopsFaultKind::nodeNotNumber:
        what = "node '" + fault.word + "' is not a whole number";
        break;
    case StopsFaultKind::unknownNode:
        what = "node " + std::to_string(fault.node) + " is no road end of the drawing (it has "
            + (fault.nodeCount > 0 ? "0 to " + std::to_string(fault.nodeCount - 1) : "none") + ")";
        break;
    case StopsFaultKind::studentsNotPositive:
        what = "students '" + fault.word + "' is not a positive whole number";
        break;
    case StopsFaultKind::nodeTwice:
        what = "node " + std::to_string(fault.node) + " was given on line "
            + std::to_string(fault.firstLine) + " already";
        break;
    case StopsFaultKind::noStops:
        what = "no stop is given";
        break;
    }
    return fileName + ":" + std::to_string(fault.line) + ": " + what;
}
