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
