// `routemap --check`: both files read whole, checked, and the faults printed.

#include "town_check.h"

#include "fig_check.h"
#include "input_file.h"
#include "messages.h"
#include "route_check.h"
#include "route_table.h"
#include "town_scene.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// The whole text of a file; a read error leaves `out` untouched.
bool readWholeText(std::FILE* file, const char* name, std::string& out)
{
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    if (std::ferror(file)) {
        writeMessage("cannot read %s\n", name);
        return false;
    }
    out = std::move(text);
    return true;
}

void append(TownCheckReport& report, const char* name, const std::vector<CheckFault>& faults)
{
    for (const CheckFault& fault : faults) {
        report.lines.push_back(std::string(name) + ":" + std::to_string(fault.line) + ": "
            + (fault.note ? "note: " : "") + fault.text);
        report.clean = report.clean && fault.note;
    }
}

}  // namespace

TownCheckReport checkTown(std::string_view drawing, std::string_view routes)
{
    const CheckedDrawing checked = checkDrawing(drawing);
    TownCheckReport report;
    append(report, drawingFileName, checked.faults);
    append(report, routeFileName, checkRoutes(routes, checked));
    return report;
}

int runTownCheck()
{
    std::string drawing;
    std::string routes;
    const bool drawingRead
        = readInputFile(drawingFileName, readWholeText, drawing) == FileRead::read;
    const bool routesRead = readInputFile(routeFileName, readWholeText, routes) == FileRead::read;
    if (!drawingRead || !routesRead) {
        flushMessages();
        return 1;
    }
    const TownCheckReport report = checkTown(drawing, routes);
    for (const std::string& line : report.lines)
        writeMessage("%s\n", line.c_str());
    flushMessages();
    return report.clean ? 0 : 1;
}
