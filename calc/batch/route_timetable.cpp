// Each route's timetable, taken from the model's run for one bus on it.

#include "route_timetable.h"

#include "fields.h"
#include "route_mileage.h"
#include "sweep.h"

#include <string>

namespace {

// The bus count each route's model run is given, written into BusCount as text.
constexpr int32_t kOneBus = 1;

}  // namespace

CostInputs OneBusOnRoute(const CostInputs& inputs, double lengthKm)
{
    // Every input but the mileage and the bus count is copied from `inputs`; the mileage is one
    // drive of the route's length, as mileageFieldText makes the field's text.
    CostInputs one = inputs;
    one.MileageAll = mileageFieldText(lengthKm);
    one.BusCount = std::to_string(kOneBus);
    return one;
}

RouteTimetable TimetableOfRoute(
    const CostInputs& inputs, int route, std::optional<double> lengthKm, int32_t buses)
{
    RouteTimetable timetable;
    timetable.Route = route;
    timetable.LengthKm = lengthKm;
    timetable.Buses = buses;
    // With no length or no buses, the timetable has neither Schedule nor Message, so its row shows
    // empty departures.
    if (!lengthKm || buses <= 0)
        return timetable;
    CostInputs one = OneBusOnRoute(inputs, *lengthKm);
    CalcResult result = ComputeScenario(one, true);
    // Any outcome but Done keeps the model's message in place of the rows.
    if (result.Outcome == CalcOutcome::Done)
        timetable.Schedule = result.Report.Schedule;
    else
        timetable.Message = std::move(result.Message);
    return timetable;
}

std::vector<std::string> RouteTimetableHeadings()
{
    std::vector<std::string> headings {kRouteTimetableRouteHeading, kRouteTimetableLengthHeading};
    for (const int32_t speed : kScheduleSpeedsKmh)
        headings.push_back(SpeedCaption(speed));
    return headings;
}

std::vector<std::string> RouteTimetableCells(const RouteTimetable& timetable)
{
    std::vector<std::string> cells {std::to_string(timetable.Route),
        timetable.LengthKm ? lengthKmText(*timetable.LengthKm) : std::string()};
    // ScheduleRows holds one row per entry of kScheduleSpeedsKmh, so each k indexes it in range
    // and the cells line up with the headings.
    for (std::size_t k = 0; k < kScheduleSpeedsKmh.size(); ++k)
        cells.push_back(timetable.Schedule ? (*timetable.Schedule)[k].DepartureText
                : k == 0                   ? timetable.Message
                                           : std::string());
    return cells;
}
