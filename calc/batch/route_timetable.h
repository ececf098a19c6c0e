#pragma once
// The timetable of each route: when one bus that drives the route alone
// leaves the depot at each speed of the model's timetable. It is the model's
// own timetable of the route's length as the mileage field gets it and one
// bus, every other input as the form holds it.

#include "cost_model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using ScheduleRows = std::array<ScheduleRow, kScheduleSpeedsKmh.size()>;

struct RouteTimetable {
    int Route = 0;
    std::optional<double> LengthKm;  // absent for a route that cannot be driven
    int32_t Buses = 0;
    // The model's rows for a route with buses that can be driven, when the
    // model accepts the inputs.
    std::optional<ScheduleRows> Schedule;
    std::string Message;  // why the model refused, when it did
};

// `inputs` with the mileage of one bus that drives `lengthKm` once, as
// the mileage field gets it, and that one bus.
CostInputs OneBusOnRoute(const CostInputs& inputs, double lengthKm);

// The timetable of route `route`; times only for a route with buses and a
// length.
RouteTimetable TimetableOfRoute(
    const CostInputs& inputs, int route, std::optional<double> lengthKm, int32_t buses);

// The timetable's texts wherever it is shown: its title and the headings of
// the route's number and length; each speed's heading is the model's.
inline constexpr char kRouteTimetableTitle[] = "Расписание по маршрутам";
inline constexpr char kRouteTimetableRouteHeading[] = "Маршрут";
inline constexpr char kRouteTimetableLengthHeading[] = "Длина, км";

// The headings of a timetable's table: route, length, then each speed.
std::vector<std::string> RouteTimetableHeadings();

// A route's row of texts under those headings: its number, its length to
// 0,01 km, then its departure at each speed; for a route the model refuses,
// the model's message in place of the first departure and nothing after.
std::vector<std::string> RouteTimetableCells(const RouteTimetable& timetable);
