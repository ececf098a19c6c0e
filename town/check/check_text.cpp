// Lines, tokens and fault texts of the drawing and route checks.

#include "check_text.h"

#include <cstdarg>
#include <cstdio>

namespace {

bool isBlank(char c)
{
    // The C locale's white space, which scanf skips.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr std::size_t longestQuotedToken = 24;

}  // namespace

CheckFault checkFaultList(int line, const char* format, std::va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    return {line, text};
}

CheckFault checkFault(int line, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    CheckFault fault = checkFaultList(line, format, arguments);
    va_end(arguments);
    return fault;
}

CheckFault checkNote(int line, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    CheckFault note = checkFaultList(line, format, arguments);
    va_end(arguments);
    note.note = true;
    return note;
}

CheckFault cascadeNote(int line)
{
    return checkNote(
        line, "what follows cannot be read reliably; the check of this file stops here");
}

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

std::string quoted(std::string_view token)
{
    std::string text = "'";
    for (const char c : token.substr(0, longestQuotedToken)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    if (token.size() > longestQuotedToken)
        text += "...";
    return text + "'";
}
