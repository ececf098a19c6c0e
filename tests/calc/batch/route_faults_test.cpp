// One table of broken town files, each with one fault, held against the
// three that report it: the checker (`routemap --check`), the route
// planner's loading and `--route-buses`. Each must name the same fault, of
// the same kind, on the same line. The drawing's rows are faults its reader
// stops at: one it reads through, misreading what follows, leaves
// `--route-buses` to judge the routes as read.

#include "planning_town.h"
#include "route_buses.h"
#include "town_check.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

// Lines of the shipped files.
constexpr int firstRoadLine = 66;
constexpr int firstRoadPointsLine = 67;
constexpr int lastEllipseLine = 11;
constexpr int firstBlockLine = 12;

// Buses on every route, as the calculator's nine buses are spread; and on
// route 0 alone, where a row breaks route 0 and leaves the others empty.
const RouteBuses everyRoute {2, 2, 2, 1, 1, 1};
const RouteBuses routeZero {1, 0, 0, 0, 0, 0};
const std::string emptyRoutes = "0\n0\n0\n0\n0\n";

struct BrokenFile {
    const char* name;
    std::function<void(EditedTown&)> change;
    RouteBuses buses;
    FaultFile file;
    int line;
    FaultKind kind;
};

// The faults of `faults` that are no notes: what each consumer must agree on.
std::vector<TownFault> faultsOnly(const std::vector<TownFault>& faults)
{
    std::vector<TownFault> found;
    std::copy_if(faults.begin(), faults.end(), std::back_inserter(found),
        [](const TownFault& fault) { return !fault.note(); });
    return found;
}

std::string said(const std::vector<TownFault>& faults)
{
    return testing::PrintToString(faults);
}

class BrokenFiles : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFiles, CheckerPlannerAndRouteBusesNameTheSameFault)
{
    const BrokenFile& row = GetParam();
    EditedTown town;
    row.change(town);
    ScratchFolder folder;
    town.writeInto(folder);

    const TownCheckReport check = checkTown(town.figText(), town.routes);
    const std::vector<TownFault> checked = faultsOnly(check.faults);
    ASSERT_EQ(checked.size(), 1u) << said(check.faults);
    EXPECT_EQ(checked.front().file, row.file);
    EXPECT_EQ(checked.front().line, row.line);
    EXPECT_EQ(checked.front().kind, row.kind) << said(checked);
    EXPECT_FALSE(check.clean);

    const PlanningTown planned = loadPlanningTown(folder.path().string());
    EXPECT_EQ(faultsOnly(planned.faults), checked) << said(planned.faults);

    const RoutePlan plan = PlanRouteBuses(row.buses, folder.path().string());
    EXPECT_EQ(faultsOnly(plan.Faults), checked) << said(plan.Faults);
    EXPECT_TRUE(plan.MileageText.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenFiles,
    testing::Values(
        BrokenFile {"LetterInARoadsPoints",
            [](EditedTown& t) { t.line(firstRoadPointsLine) = "\t 600 600 2200 6,00"; }, everyRoute,
            FaultFile::drawing, firstRoadPointsLine, FaultKind::notPlainWholeUnreadable},
        BrokenFile {"CommentBeforeABlock",
            [](EditedTown& t) { t.insertBefore(firstBlockLine, {"# block 0"}); }, everyRoute,
            FaultFile::drawing, firstBlockLine, FaultKind::commentBeforeLastRoad},
        BrokenFile {"ColourObjectAmongTheMarkers",
            [](EditedTown& t) { t.insertBefore(lastEllipseLine, {"0 32 #8e8e8e"}); }, everyRoute,
            FaultFile::drawing, lastEllipseLine, FaultKind::colourBeforeLastRoad},
        BrokenFile {"DrawingEndsBeforeItsRoads",
            [](EditedTown& t) { t.erase(firstRoadLine, static_cast<int>(t.fig.size())); },
            everyRoute, FaultFile::drawing, firstRoadLine - 1, FaultKind::drawingEndsAfterObject},
        BrokenFile {"LetterAmongTheRoadNumbers",
            [](EditedTown& t) { t.routes = "1 zero\n" + emptyRoutes; }, everyRoute,
            FaultFile::routes, 1, FaultKind::routeTokenNotNumber},
        BrokenFile {"NumberTooLargeForTheViewer",
            [](EditedTown& t) { t.routes = "1 99999999999\n" + emptyRoutes; }, everyRoute,
            FaultFile::routes, 1, FaultKind::routeNumberTooLarge},
        BrokenFile {"FourRoutes", [](EditedTown& t) { t.routes = "1 0\n1 0\n1 0\n1 0\n"; },
            everyRoute, FaultFile::routes, 4, FaultKind::fewerRoutes},
        BrokenFile {"LastRouteEndsEarly",
            [](EditedTown& t) { t.routes = "1 0\n1 0\n1 0\n1 0\n1 0\n3 0 2\n"; }, everyRoute,
            FaultFile::routes, 6, FaultKind::routeEndsEarly},
        BrokenFile {"CountOneTooHigh", [](EditedTown& t) { t.routes.replace(0, 2, "12"); },
            everyRoute, FaultFile::routes, 1, FaultKind::countTooHigh},
        BrokenFile {"CountOneTooLow", [](EditedTown& t) { t.routes.replace(0, 2, "10"); },
            everyRoute, FaultFile::routes, 1, FaultKind::countTooLow},
        BrokenFile {"NegativeCount", [](EditedTown& t) { t.routes = "-2\n" + emptyRoutes; },
            routeZero, FaultFile::routes, 1, FaultKind::negativeCount},
        BrokenFile {"Gap", [](EditedTown& t) { t.routes = "3 0 2 72\n" + emptyRoutes; }, routeZero,
            FaultFile::routes, 1, FaultKind::routeGap},
        BrokenFile {"RoadThatCannotFollow",
            [](EditedTown& t) { t.routes = "4 0 2 4 12\n" + emptyRoutes; }, routeZero,
            FaultFile::routes, 1, FaultKind::routeCannotFollow},
        BrokenFile {"SegmentOutsideTheDrawing",
            [](EditedTown& t) { t.routes = "2 0 73\n" + emptyRoutes; }, routeZero,
            FaultFile::routes, 1, FaultKind::segmentOutsideDrawing},
        BrokenFile {"RoadTwiceInARow", [](EditedTown& t) { t.routes = "3 0 2 2\n" + emptyRoutes; },
            routeZero, FaultFile::routes, 1, FaultKind::segmentTwiceInARow}),
    rowName);

}  // namespace
