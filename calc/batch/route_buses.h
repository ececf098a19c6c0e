#pragma once
// `--route-buses N0,…,N5` of the batch command line: the daily mileage of
// all buses worked out from the town and the routes of the working folder,
// as the route planner's "В форму" writes it into the mileage field.

#include "number_text.h"
#include "route_mileage.h"
#include "route_timetable.h"
#include "town_fault.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The most buses the bus count field holds: the largest count its integer
// reading gives.
inline constexpr int64_t kMostBuses
    = std::numeric_limits<decltype(ReadInteger(std::string_view()).Value)>::max();

// What keeps a `--route-buses` text from giving the buses of a plan.
enum class RouteBusesFault {
    None,
    NotSixCounts,  // not six counts of decimal digits separated by commas
    NoBuses,       // every count is 0
    TooManyBuses,  // together more than kMostBuses
};

struct RouteBusesReading {
    RouteBuses Buses {};
    int64_t Total = 0;  // buses on all routes
    RouteBusesFault Fault = RouteBusesFault::None;
};

// Six counts, each decimal digits only, separated by commas, at least one
// bus and at most kMostBuses together; the counts are set only when the
// text is that.
RouteBusesReading ParseRouteBuses(std::string_view text);

// One route that carries buses, as the JSON gives it.
struct RouteUsed {
    int Route = 0;
    std::vector<int32_t> Roads;
    double LengthKm = 0;
    int32_t Buses = 0;
};

struct RoutePlan {
    std::string MileageText;  // for the mileage field
    std::string Formula;      // how the routes gave it, as the planner shows it
    int64_t BusCount = 0;     // buses on all routes
    std::vector<RouteUsed> Routes;
    // Why the plan cannot be made: the checker's faults of a file that
    // cannot be read, or of a route with buses that cannot be driven from the
    // depot to the university. Empty when the plan is made.
    std::vector<TownFault> Faults;
};

// The plan from drawingFileName and routeFileName of `folder`, or with
// `routesText` in place of the folder's route file.
RoutePlan PlanRouteBuses(
    const RouteBuses& buses, const std::string& folder, const std::string* routesText = nullptr);

// The timetable of each route of the plan with `inputs`.
std::vector<RouteTimetable> PlanTimetables(const RoutePlan& plan, const CostInputs& inputs);

// The text report's block of the timetables: a blank line, the title, the
// headings and a row for each route, tab-separated.
std::string RouteTimetablesText(const std::vector<RouteTimetable>& timetables);

// The plan's members of a JSON object, each led by a comma, appended to
// `out`: "RouteMileageAll" (the field's text) and "Routes" (route, roads,
// length in km, buses for each route that has buses). With `timetables`
// (of the plan's routes, in order), each route ends with its "Schedule",
// as the object's own, or with "ScheduleMessage", the model's refusal.
void AppendRoutesJsonMembers(std::string& out, const RoutePlan& plan,
    const std::vector<RouteTimetable>* timetables = nullptr);

// The JSON object `json` with the plan's members added at its end.
std::string WithRoutesJson(std::string json, const RoutePlan& plan,
    const std::vector<RouteTimetable>* timetables = nullptr);
