// Each route's timetable, taken from the model's run for one bus on it.

#include "route_timetable.h"

#include "route_mileage.h"
#include "sweep.h"

#include <string>

namespace {

constexpr int32_t kOneBus = 1;

}  // namespace

CostInputs OneBusOnRoute(const CostInputs& inputs, double lengthKm)
{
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
    if (!lengthKm || buses <= 0)
        return timetable;
    CostInputs one = OneBusOnRoute(inputs, *lengthKm);
    CalcResult result = ComputeScenario(one, true);
    if (result.Outcome == CalcOutcome::Done)
        timetable.Schedule = result.Report.Schedule;
    else
        timetable.Message = std::move(result.Message);
    return timetable;
}
