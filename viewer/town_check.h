#pragma once
// `routemap --check`: reads town.fig and mars.dat of the working folder,
// changes nothing, and prints one line "file:line: what" for every place
// where the viewer would not read them as their author meant.

#include "check_text.h"

#include <string_view>
#include <vector>

// The lines for a drawing and a route file given as texts, drawing first,
// each file's in line order.
std::vector<std::string> townCheckLines(std::string_view drawing, std::string_view routes);

// Returns 0 when both files check clean, 1 otherwise.
int runTownCheck();
