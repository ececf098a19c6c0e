// `routemap --check`: both files read whole, checked, and the faults printed.

#include "town_check.h"

#include "fault_texts.h"
#include "fig_check.h"
#include "input_file.h"
#include "messages.h"
#include "route_check.h"
#include "route_table.h"
#include "town_scene.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

TownCheckReport checkTown(std::string_view drawing, std::string_view routes)
{
    // The drawing is checked first so its faults lead the report; checkRoutes gets the whole
    // checked drawing and only drives routes against its roads when that drawing is readable.
    CheckedDrawing checked = checkDrawing(drawing);
    TownCheckReport report;
    report.faults = std::move(checked.faults);
    const std::vector<TownFault> routeFaults = checkRoutes(routes, checked);
    report.faults.insert(report.faults.end(), routeFaults.begin(), routeFaults.end());
    report.lines = englishLines(report.faults);
    // The check is clean when every fault is only a note; with no faults at all, all_of is true
    // and the report is clean.
    report.clean = std::all_of(report.faults.begin(), report.faults.end(),
        [](const TownFault& fault) { return fault.note(); });
    return report;
}

int runTownCheck()
{
    std::vector<TownFault> unread;
    const std::optional<std::string> drawing
        = readFileText(drawingFileName, FaultFile::drawing, unread);
    const std::optional<std::string> routes
        = readFileText(routeFileName, FaultFile::routes, unread);
    // Both files are read before anything is printed, so a read fault of either file is reported;
    // neither file is checked unless both were read.
    if (!drawing || !routes) {
        for (const TownFault& fault : unread)
            writeMessage("%s\n", englishLine(fault).c_str());
        flushMessages();
        return 1;
    }
    const TownCheckReport report = checkTown(*drawing, *routes);
    for (const std::string& line : report.lines)
        writeMessage("%s\n", line.c_str());
    flushMessages();
    return report.clean ? 0 : 1;
}
