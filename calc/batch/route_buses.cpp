// The mileage of `--route-buses`: the planner's loading, state and mileage,
// without a window.

#include "route_buses.h"

#include "digits.h"
#include "fields.h"
#include "outcome_json.h"
#include "planned_routes.h"
#include "planning_town.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace {

// The faults of one file.
std::vector<TownFault> FaultsOfFile(const std::vector<TownFault>& faults, FaultFile file)
{
    std::vector<TownFault> found;
    std::copy_if(faults.begin(), faults.end(), std::back_inserter(found),
        [file](const TownFault& fault) { return fault.file == file; });
    return found;
}

// The checker's faults that concern route `route`.
std::vector<TownFault> FaultsOfRoute(const std::vector<TownFault>& faults, int route)
{
    std::vector<TownFault> found;
    std::copy_if(
        faults.begin(), faults.end(), std::back_inserter(found), [route](const TownFault& fault) {
            return fault.file == FaultFile::routes && fault.route == route;
        });
    return found;
}

// Our own fault for a route the checker says nothing of.
TownFault RouteStateFault(int route, const RouteState& state)
{
    TownFault fault {.file = FaultFile::routes, .route = route};
    switch (state.fault) {
    case RouteFault::none:  // never asked: the route has a fault
    case RouteFault::empty:
        fault.kind = FaultKind::busRouteEmpty;
        break;
    case RouteFault::unknownRoad:
        fault.kind = FaultKind::busRouteUnknownRoad;
        fault.road = state.roadA;
        break;
    case RouteFault::gap:
        fault.kind = FaultKind::busRouteGap;
        fault.road = state.roadA;
        fault.numbers = faultNumbers(state.roadB);
        break;
    case RouteFault::notFromDepot:
        fault.kind = FaultKind::busRouteNotFromDepot;
        break;
    case RouteFault::notToUniversity:
        fault.kind = FaultKind::busRouteNotToUniversity;
        break;
    }
    return fault;
}

}  // namespace

RouteBusesReading ParseRouteBuses(std::string_view text)
{
    RouteBusesReading reading;
    std::array<int64_t, routeCountInTable> counts {};
    std::size_t start = 0;
    for (std::size_t r = 0; r < counts.size(); ++r) {
        const std::size_t comma = text.find(',', start);
        const bool last = r + 1 == counts.size();
        const std::string_view count
            = text.substr(start, last ? std::string_view::npos : comma - start);
        if (last != (comma == std::string_view::npos) || count.empty()
            || !std::all_of(count.begin(), count.end(), [](char c) { return IsDecimalDigit(c); })) {
            reading.Fault = RouteBusesFault::NotSixCounts;
            return reading;
        }
        // A count beyond any sum that could be allowed stands as one past
        // the most, so that it says "too many" and nothing overflows.
        const auto read = std::from_chars(count.data(), count.data() + count.size(), counts[r]);
        if (read.ec != std::errc() || counts[r] > kMostBuses)
            counts[r] = kMostBuses + 1;
        start = comma + 1;
    }
    for (const int64_t count : counts)
        reading.Total = std::min(reading.Total + count, kMostBuses + 1);
    if (reading.Total == 0)
        reading.Fault = RouteBusesFault::NoBuses;
    else if (reading.Total > kMostBuses)
        reading.Fault = RouteBusesFault::TooManyBuses;
    else
        for (std::size_t r = 0; r < counts.size(); ++r)
            reading.Buses[r] = static_cast<int32_t>(counts[r]);
    return reading;
}

RoutePlan PlanRouteBuses(
    const RouteBuses& buses, const std::string& folder, const std::string* routesText)
{
    const PlanningTown town
        = routesText ? loadPlanningTown(folder, *routesText) : loadPlanningTown(folder);
    RoutePlan plan;
    if (!town.drawingRead) {
        plan.Faults = FaultsOfFile(town.faults, FaultFile::drawing);
        return plan;
    }
    if (!town.routesFound) {
        // Refused or unreadable, it says why; missing, it is not found.
        for (const TownFault& fault : FaultsOfFile(town.faults, FaultFile::routes))
            if (isFileUnread(fault.kind))
                plan.Faults.push_back(fault);
        if (plan.Faults.empty())
            plan.Faults.push_back({.file = FaultFile::routes, .kind = FaultKind::fileNotFound});
        return plan;
    }
    if (!town.routesRead) {
        plan.Faults = FaultsOfFile(town.faults, FaultFile::routes);
        return plan;
    }
    // The planner's rule, on the routes as the files give them.
    const PlannedRoutes planned(town.scene, town.routes, buses);
    const PlanReadiness readiness = planned.readiness();
    if (readiness.refusal == PlanRefusal::withoutScale) {
        plan.Faults.push_back({.kind = FaultKind::busRoutesWithoutScale});
        return plan;
    }
    // The planner's "В форму" refuses every route that is not fine, a road
    // twice in a row or a marker off the roads included; so do we, with the
    // checker's own faults of the route where it has any.
    for (const int r : readiness.brokenRoutes) {
        const RouteState& state = planned.state(r);
        std::vector<TownFault> faults = FaultsOfRoute(town.faults, r);
        if (faults.empty() && state.fault == RouteFault::none)
            faults = state.faults;
        else if (faults.empty())
            faults.push_back(RouteStateFault(r, state));
        plan.Faults.insert(plan.Faults.end(), faults.begin(), faults.end());
    }
    for (int r = 0; r < routeCountInTable; ++r)
        if (planned.busesOn(r) > 0 && planned.state(r).fine())
            plan.Routes.push_back(
                {r, planned.roads(r), planned.state(r).lengthKm.value_or(0), planned.busesOn(r)});
    if (!plan.Faults.empty())
        return plan;
    // Buses that the reading let through are never none; without any, the
    // mileage is that of no bus, as the sum gives it.
    const RouteMileage mileage = readiness.ready() ? readiness.mileage : planned.mileage();
    plan.MileageText = mileage.fieldText;
    plan.Formula = mileage.formula;
    plan.BusCount = mileage.busCount;
    return plan;
}

std::vector<RouteTimetable> PlanTimetables(const RoutePlan& plan, const CostInputs& inputs)
{
    std::vector<RouteTimetable> timetables;
    for (const RouteUsed& route : plan.Routes)
        timetables.push_back(TimetableOfRoute(inputs, route.Route, route.LengthKm, route.Buses));
    return timetables;
}

std::string RouteTimetablesText(const std::vector<RouteTimetable>& timetables)
{
    const auto line = [](const std::vector<std::string>& cells) {
        std::string text;
        for (const std::string& cell : cells)
            text += (text.empty() ? "" : "\t") + cell;
        return text + "\n";
    };
    std::string text = "\n" + std::string(kRouteTimetableTitle) + "\n";
    text += line(RouteTimetableHeadings());
    for (const RouteTimetable& timetable : timetables)
        text += line(RouteTimetableCells(timetable));
    return text;
}

void AppendRoutesJsonMembers(
    std::string& out, const RoutePlan& plan, const std::vector<RouteTimetable>* timetables)
{
    out += ",\"RouteMileageAll\":";
    AppendJsonString(out, plan.MileageText);
    out += ",\"Routes\":[";
    for (std::size_t i = 0; i < plan.Routes.size(); ++i) {
        const RouteUsed& route = plan.Routes[i];
        out += i == 0 ? "{" : ",{";
        out += "\"Route\":" + std::to_string(route.Route) + ",\"Roads\":[";
        for (std::size_t k = 0; k < route.Roads.size(); ++k)
            out += (k == 0 ? "" : ",") + std::to_string(route.Roads[k]);
        out += "],\"LengthKm\":" + ShortestNumberText(route.LengthKm)
            + ",\"Buses\":" + std::to_string(route.Buses);
        if (timetables != nullptr && i < timetables->size()) {
            const RouteTimetable& timetable = (*timetables)[i];
            if (timetable.Schedule) {
                out += ",\"Schedule\":";
                AppendScheduleJson(out, *timetable.Schedule);
            } else {
                out += ",\"ScheduleMessage\":";
                AppendJsonString(out, timetable.Message);
            }
        }
        out += '}';
    }
    out += ']';
}

std::string WithRoutesJson(
    std::string json, const RoutePlan& plan, const std::vector<RouteTimetable>* timetables)
{
    if (json.empty() || json.back() != '}')
        return json;
    json.pop_back();
    AppendRoutesJsonMembers(json, plan, timetables);
    return json + "}";
}
