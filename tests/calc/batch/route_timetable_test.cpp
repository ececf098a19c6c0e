// Each route's timetable is the model's timetable of a single run with the
// route's length, as the mileage field gets it, and one bus.

#include "route_timetable.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tablerows::operator<<;

struct TimetableCase {
    const char* name;
    std::optional<double> lengthKm;  // as the planner measures the route
    int32_t buses;
    const char* classStart;
    const char* students;
    // The single run: the mileage as typed into the field, one bus.
    const char* mileageText;
    // Its departure at 20 km/h, as that run prints it; nullptr: no times.
    const char* departureAt20;
};

class RouteTimetableOfRoute : public testing::TestWithParam<TimetableCase> {};

TEST_P(RouteTimetableOfRoute, IsTheSingleRunOfOneBusOnTheRoute)
{
    const TimetableCase& row = GetParam();
    CostInputs inputs;
    inputs.ClassStart = row.classStart;
    inputs.Students = row.students;
    const RouteTimetable timetable = TimetableOfRoute(inputs, 3, row.lengthKm, row.buses);
    EXPECT_EQ(timetable.Route, 3);
    EXPECT_EQ(timetable.LengthKm, row.lengthKm);
    EXPECT_EQ(timetable.Buses, row.buses);
    if (row.mileageText == nullptr) {
        EXPECT_FALSE(timetable.Schedule);
        EXPECT_EQ(timetable.Message, "");
        return;
    }
    CostInputs single = inputs;
    single.MileageAll = row.mileageText;
    single.BusCount = "1";
    BusCountGuard guard;
    InitGuard(guard, single.BusCount);
    const CalcResult run = Calculate(single, guard);
    if (run.Outcome != CalcOutcome::Done) {
        EXPECT_FALSE(timetable.Schedule);
        EXPECT_NE(run.Message, "");
        EXPECT_EQ(timetable.Message, run.Message);
        return;
    }
    ASSERT_TRUE(timetable.Schedule) << timetable.Message;
    for (std::size_t k = 0; k < run.Report.Schedule.size(); ++k) {
        const ScheduleRow& expected = run.Report.Schedule[k];
        const ScheduleRow& got = (*timetable.Schedule)[k];
        EXPECT_EQ(got.SpeedKmh, expected.SpeedKmh);
        EXPECT_EQ(got.Departure, expected.Departure);
        EXPECT_EQ(got.Arrival, expected.Arrival);
        EXPECT_EQ(got.DepartureText, expected.DepartureText);
        EXPECT_EQ(got.ArrivalText, expected.ArrivalText);
    }
    EXPECT_EQ(timetable.Schedule->front().DepartureText, row.departureAt20);
    EXPECT_EQ(timetable.Message, "");
}

// The shipped routes measure a hair under their round lengths.
constexpr double kShippedRoute5Km = 10.499998758733405;
constexpr double kShippedRoute0Km = 8.499998831749087;

INSTANTIATE_TEST_SUITE_P(Table, RouteTimetableOfRoute,
    testing::Values(
        TimetableCase {"ShippedRoute5", kShippedRoute5Km, 1, "8:05", "450", "10,5", "7:34"},
        // However many buses the route has, the timetable is of one.
        TimetableCase {
            "ShippedRoute0WithThreeBuses", kShippedRoute0Km, 3, "8:05", "450", "8,5", "7:39"},
        TimetableCase {"TenMetres", 0.01, 1, "8:05", "450", "0,01", "8:5"},
        TimetableCase {"HundredKm", 100.0, 2, "8:05", "450", "100", "3:5"},
        // Rounded to whole metres first, as the mileage field gets it.
        TimetableCase {"RoundedToMetres", 8.1234567, 1, "8:05", "450", "8,123", "7:41"},
        // Classes just after midnight: the bus leaves the evening before.
        TimetableCase {
            "ClassesAfterMidnight", kShippedRoute5Km, 1, "00:10", "450", "10,5", "-0:31"},
        TimetableCase {"ModelRefuses", kShippedRoute5Km, 1, "8:05", "abc", "10,5", nullptr},
        TimetableCase {"NoBuses", kShippedRoute5Km, 0, "8:05", "450", nullptr, nullptr},
        TimetableCase {"CannotBeDriven", std::nullopt, 2, "8:05", "450", nullptr, nullptr}),
    rowName);

}  // namespace
