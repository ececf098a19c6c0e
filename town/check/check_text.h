#pragma once
// What the drawing and route checks share: a text cut into numbered lines and
// whitespace-separated tokens, and the note that stops a check.

#include "town_fault.h"

#include <string_view>
#include <vector>

// What the check says after a fault that shifts the reader's stream of
// numbers: nothing after it can be held against what was drawn.
TownFault checkStops(FaultFile file, int line);

struct CheckToken {
    std::string_view text;
    int line = 0;
};

// The lines of a text without their line feeds; a carriage return before a
// line feed is kept, it is white space to every reader.
std::vector<std::string_view> textLines(std::string_view text);

// The whitespace-separated words of one line, as scanf sees them.
std::vector<std::string_view> lineTokens(std::string_view line);
