// Lines and tokens of the drawing and route checks.

#include "check_text.h"

namespace {

// Listed by hand rather than asked of the locale, so how a line splits does not depend on the
// process's locale setting.
bool isBlank(char c)
{
    // The C locale's white space, which scanf skips.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

TownFault checkStops(FaultFile file, int line)
{
    return {.file = file, .line = line, .kind = FaultKind::checkStops};
}

// A line feed at the very end adds no empty last line: "a\nb\n" gives {"a", "b"}, "a\n\nb" gives
// {"a", "", "b"}, and empty text gives no lines. The views point into text, which must outlive
// them.
std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        lines.push_back(text.substr(0, feed));
        if (feed == std::string_view::npos)
            break;
        text.remove_prefix(feed + 1);
    }
    return lines;
}

// Runs of blanks are skipped, so "  7\t12\r" gives {"7", "12"} and a line of blanks gives none.
std::vector<std::string_view> lineTokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        if (at > start)
            tokens.push_back(line.substr(start, at - start));
    }
    return tokens;
}
