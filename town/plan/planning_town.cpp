// The planner's loading: the viewer's readers on the folder's two files, the
// checker on their texts, and nothing printed.

#include "planning_town.h"

#include "message_capture.h"
#include "number_reader.h"
#include "town_check.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// What the route check is given for a missing route file: six empty routes,
// which is what the planner then holds.
constexpr const char* emptyRoutesText = "0\n0\n0\n0\n0\n0\n";

// The whole text of the file at `path`; none when it cannot be opened.
std::optional<std::string> fileText(const std::string& path)
{
    std::FILE* file = openInputFile(path.c_str());
    if (!file)
        return std::nullopt;
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Runs `reader` on the file at `path`, naming it `name` in its messages.
// Nothing when the file cannot be opened; otherwise whether it read whole.
template <class Record>
std::optional<bool> readPart(const std::string& path, const char* name,
    bool (*reader)(std::FILE*, const char*, Record&), Record& out)
{
    std::FILE* file = openInputFile(path.c_str());
    if (!file)
        return std::nullopt;
    const bool whole = reader(file, name, out);
    std::fclose(file);
    return whole;
}

bool hasLineOf(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.starts_with(prefix); });
}

// A file that did not read whole but that the checker passed still gets a
// line: the reader's own, which names the place where it stopped. It goes
// before `before`'s lines, so the drawing's come first.
void addReaderLines(std::vector<std::string>& faultLines, const std::vector<std::string>& messages,
    const char* name, const char* before)
{
    const std::string prefix = std::string(name) + ":";
    if (hasLineOf(faultLines, prefix))
        return;
    auto at = before == nullptr
        ? faultLines.end()
        : std::find_if(faultLines.begin(), faultLines.end(),
            [&](const std::string& line) { return line.starts_with(std::string(before) + ":"); });
    for (const std::string& message : messages)
        if (message.starts_with(prefix))
            at = std::next(faultLines.insert(at, message));
}

}  // namespace

std::string fileInFolder(const std::string& folder, const char* name)
{
    if (folder.empty() || folder == ".")
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

PlanningTown loadPlanningTown(const std::string& folder)
{
    PlanningTown town;
    MessageCapture capture;
    const std::string drawingPath = fileInFolder(folder, drawingFileName);
    const std::string routesPath = fileInFolder(folder, routeFileName);

    const std::optional<bool> drawing
        = readPart(drawingPath, drawingFileName, readDrawingPart, town.scene);
    town.drawingFound = drawing.has_value();
    town.drawingRead = drawing.value_or(false);
    if (town.drawingFound)
        town.scene.normalize();
    town.scale = measureScale(town.scene);

    const std::optional<bool> routes
        = readPart(routesPath, routeFileName, readRoutesPart, town.routes);
    town.routesFound = routes.has_value();
    town.routesRead = routes.value_or(false);

    const std::optional<std::string> drawingText = fileText(drawingPath);
    if (!town.drawingFound || !drawingText) {
        // Routes cannot be checked against a drawing that is not there.
        town.faultLines.push_back(std::string("file not found ") + drawingFileName);
        return town;
    }
    const std::optional<std::string> routesText
        = town.routesFound ? fileText(routesPath) : std::nullopt;
    town.faultLines = checkTown(*drawingText, routesText ? *routesText : emptyRoutesText).lines;
    const std::vector<std::string> messages = capture.lines();
    if (!town.drawingRead)
        addReaderLines(town.faultLines, messages, drawingFileName, routeFileName);
    if (town.routesFound && !town.routesRead)
        addReaderLines(town.faultLines, messages, routeFileName, nullptr);
    return town;
}
