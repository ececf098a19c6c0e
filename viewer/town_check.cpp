/*
 * Runs the file checks behind --check: both files are read whole into memory, the drawing is
 * checked first and its result is handed to the route check, and each fault becomes a line
 * prefixed with its file name and line number. Nothing is written back, and the exit status says
 * whether any line was printed.
 */
#include "town_check.h"

#include "fig_check.h"
#include "messages.h"
#include "number_reader.h"
#include "route_check.h"
#include "route_table.h"
#include "town_scene.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {


std::optional<std::string> readWholeFile(const char* name)
{
    std::FILE* file = openInputFile(name);
    if (!file)
        return std::nullopt;
    std::string text;
    char buffer[1 << 16];
    // Reads in 64 KiB pieces until fread returns 0, then uses ferror to tell a read error from the
    // end of the file, so a file broken off by an error is never checked in part.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return text;
}

void appendLines(std::vector<std::string>& lines, const char* name, const std::vector<CheckFault>& faults)
{
    for (const CheckFault& fault : faults)
        lines.push_back(std::string(name) + ":" + std::to_string(fault.line) + ": " + fault.text);
}

} // namespace

std::vector<std::string> townCheckLines(std::string_view drawing, std::string_view routes)
{
    const CheckedDrawing checked = checkDrawing(drawing);
    std::vector<std::string> lines;
    appendLines(lines, drawingFileName, checked.faults);
    // The route check receives the checked drawing, so segment numbers are judged against what the
    // drawing check found.
    appendLines(lines, routeFileName, checkRoutes(routes, checked));
    return lines;
}

int runTownCheck()
{
    const std::optional<std::string> drawing = readWholeFile(drawingFileName);
    const std::optional<std::string> routes = readWholeFile(routeFileName);
    // Both files are tried before returning, so when both are missing two lines are printed.
    if (!drawing)
        writeMessage("file not found %s\n", drawingFileName);
    if (!routes)
        writeMessage("file not found %s\n", routeFileName);
    if (!drawing || !routes)
        return 1;
    const std::vector<std::string> lines = townCheckLines(*drawing, *routes);
    for (const std::string& line : lines)
        writeMessage("%s\n", line.c_str());
    flushMessages();
    return lines.empty() ? 0 : 1;
}
