#pragma once
// What the drawing and route checks share: a text cut into numbered lines and
// whitespace-separated tokens, and the lines they report.

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

// One reported line: the line it is on (1-based) and what is wrong. A note
// says what the viewer ignores or reads as meant; it does not fail the check.
struct CheckFault {
    int line = 0;
    std::string text;
    bool note = false;
};

// Formats a fault's text the printf way (the line is kept apart).
CheckFault checkFault(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
CheckFault checkNote(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
CheckFault checkFaultList(int line, const char* format, std::va_list arguments)
    __attribute__((format(printf, 2, 0)));

// What the check says after a fault that shifts the reader's stream of
// numbers: nothing after it can be held against what was drawn.
CheckFault cascadeNote(int line);

struct CheckToken {
    std::string_view text;
    int line = 0;
};

// The lines of a text without their line feeds; a carriage return before a
// line feed is kept, it is white space to every reader.
std::vector<std::string_view> textLines(std::string_view text);

// The whitespace-separated words of one line, as scanf sees them.
std::vector<std::string_view> lineTokens(std::string_view line);

// A token shortened for a message, so a long or binary one cannot flood it.
std::string quoted(std::string_view token);
