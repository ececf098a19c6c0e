#pragma once
// What a fault says, rendered from its record: the English line that the
// viewer and `routemap --check` print, and the Russian line of the route
// planner's window. Each language has one table with a row per kind.

#include "town_fault.h"

#include <string>
#include <string_view>
#include <vector>

// The English line, naming the file `name` (the readers name the path they
// were given): "town.fig:214: object 30 is …" for the checker's kinds,
// "town.fig: not a number while reading …" for the readers'.
std::string englishLine(const TownFault& fault, std::string_view name);
// ... naming the file by its own name.
std::string englishLine(const TownFault& fault);
std::vector<std::string> englishLines(const std::vector<TownFault>& faults);

// Prints the English line of each fault through the viewer's message channel.
void writeFaults(const std::vector<TownFault>& faults, std::string_view name);

// The Russian line for a planner who reads no English, with the file and
// the line: "mars.dat, строка 2: маршрут 1: …".
std::string russianLine(const TownFault& fault);
// ... what it says alone, without file or line: "маршрут 1: …", for a fault
// of a route as the planner holds it, before it is written to any file.
std::string russianText(const TownFault& fault);
