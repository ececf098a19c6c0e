// The planner's loading: each file's text read once, the viewer's readers
// and the checker on that text, and nothing printed.

#include "planning_town.h"

#include "input_file.h"
#include "number_reader.h"
#include "town_check.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

namespace {

// What the route check is given for a missing route file: six empty routes,
// which is what the planner then holds.
constexpr const char* emptyRoutesText = "0\n0\n0\n0\n0\n0\n";

// Runs `reader` on `text` as on an open file. False when it does not read
// the text whole (or there is no memory to read it from).
template <class Record>
bool readText(const std::string& text, bool (*reader)(std::FILE*, Record&, std::vector<TownFault>&),
    Record& out, std::vector<TownFault>& faults)
{
    // The reader only reads; fmemopen wants a writable buffer all the same.
    std::string buffer = text;
    std::FILE* file = fmemopen(buffer.data(), buffer.size(), "r");
    if (!file)
        return false;
    const bool whole = reader(file, out, faults);
    std::fclose(file);
    return whole;
}

// The reader's faults of a file that the checker passed: they go before the
// first record of `before`'s file (at the end for none), so the drawing's
// come first.
void addReaderFaults(std::vector<TownFault>& faults, const std::vector<TownFault>& readerFaults,
    FaultFile file, std::optional<FaultFile> before)
{
    if (hasFaultOf(faults, file))
        return;
    const auto at = std::find_if(faults.begin(), faults.end(),
        [before](const TownFault& fault) { return before && fault.file == *before; });
    faults.insert(at, readerFaults.begin(), readerFaults.end());
}

// The town of `folder`, its route file's text replaced by `givenRoutes`
// where there is one.
PlanningTown loadTown(const std::string& folder, const std::string* givenRoutes)
{
    PlanningTown town;
    std::vector<TownFault> unread;
    const std::optional<std::string> drawingText
        = readFileText(fileInFolder(folder, drawingFileName), FaultFile::drawing, unread);
    const std::optional<std::string> routesText = givenRoutes
        ? std::optional<std::string>(*givenRoutes)
        : readFileText(fileInFolder(folder, routeFileName), FaultFile::routes, unread);

    std::vector<TownFault> drawingFaults;
    town.drawingFound = drawingText.has_value();
    if (town.drawingFound) {
        town.drawingRead = readText(*drawingText, readDrawingPart, town.scene, drawingFaults);
        normalizeQuietly(town.scene);
    }
    town.scale = measureScale(town.scene);

    std::vector<TownFault> routeFaults;
    town.routesFound = routesText.has_value();
    if (town.routesFound)
        town.routesRead = readText(*routesText, readRoutesPart, town.routes, routeFaults);

    if (!drawingText) {
        // Routes cannot be checked against a drawing that is not there.
        std::copy_if(unread.begin(), unread.end(), std::back_inserter(town.faults),
            [](const TownFault& fault) { return fault.file == FaultFile::drawing; });
        return town;
    }
    town.faults = checkTown(*drawingText, routesText ? *routesText : emptyRoutesText).faults;
    // A missing route file is a planner's start; one that is there but
    // cannot be read (a FIFO, a file larger than any) says why.
    std::copy_if(
        unread.begin(), unread.end(), std::back_inserter(town.faults), [](const TownFault& fault) {
            return fault.file == FaultFile::routes && fault.kind != FaultKind::fileNotFound;
        });
    if (!town.drawingRead)
        addReaderFaults(town.faults, drawingFaults, FaultFile::drawing, FaultFile::routes);
    if (town.routesFound && !town.routesRead)
        addReaderFaults(town.faults, routeFaults, FaultFile::routes, std::nullopt);
    return town;
}

}  // namespace

PlanningTown loadPlanningTown(const std::string& folder)
{
    return loadTown(folder, nullptr);
}

PlanningTown loadPlanningTown(const std::string& folder, const std::string& routesText)
{
    return loadTown(folder, &routesText);
}
