#pragma once
// `routemap --check`: reads town.fig and mars.dat of the working folder,
// changes nothing, and prints one line "file:line: what" for every place
// where the viewer would not read them as their author meant, and
// "file:line: note: what" for what it ignores or reads as meant.

#include "town_fault.h"

#include <string>
#include <string_view>
#include <vector>

// What the check finds in a drawing and a route file given as texts,
// drawing first, each file's causes first, and the English lines it prints
// for them; clean when none of them is more than a note.
struct TownCheckReport {
    std::vector<TownFault> faults;
    std::vector<std::string> lines;
    bool clean = true;
};
TownCheckReport checkTown(std::string_view drawing, std::string_view routes);

// Returns 0 when both files check clean (notes allowed), 1 otherwise.
int runTownCheck();
