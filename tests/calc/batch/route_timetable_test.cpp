// Each route's timetable is the model's timetable of a single run with the
// route's length, as the mileage field gets it, and one bus; its row of the
// text report shows that run's departures, or its message once.

#include "route_buses.h"
#include "route_timetable.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

// The route's cells under the speeds' headings, in its row of the
// timetable and as the text report's line ends: the departures, the
// model's message under the first speed alone, or nothing.
void ExpectSpeedCells(const RouteTimetable& timetable, const std::vector<std::string>& wanted)
{
    const std::vector<std::string> cells = RouteTimetableCells(timetable);
    ASSERT_EQ(cells.size(), 2 + wanted.size());
    EXPECT_EQ(std::vector<std::string>(cells.begin() + 2, cells.end()), wanted);
    std::string line;
    for (const std::string& cell : wanted)
        line += "\t" + cell;
    EXPECT_TRUE(RouteTimetablesText({timetable}).ends_with(line + "\n"))
        << RouteTimetablesText({timetable});
}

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
    std::vector<std::string> speedCells(kScheduleSpeedsKmh.size());
    if (row.mileageText == nullptr) {
        EXPECT_FALSE(timetable.Schedule);
        EXPECT_EQ(timetable.Message, "");
        ExpectSpeedCells(timetable, speedCells);
        return;
    }
    CostInputs single = inputs;
    single.MileageAll = row.mileageText;
    single.BusCount = "1";
    BusCountGuard guard;
    InitGuard(guard, single.BusCount);
    const CalcResult run = Calculate(single, guard);
    if (run.Outcome != CalcOutcome::Done) {
        // Only a row without times may be refused.
        EXPECT_EQ(row.departureAt20, nullptr) << run.Message;
        EXPECT_FALSE(timetable.Schedule);
        EXPECT_NE(run.Message, "");
        EXPECT_EQ(timetable.Message, run.Message);
        speedCells.front() = run.Message;
        ExpectSpeedCells(timetable, speedCells);
        return;
    }
    ASSERT_TRUE(timetable.Schedule) << timetable.Message;
    ASSERT_NE(row.departureAt20, nullptr);
    for (std::size_t k = 0; k < run.Report.Schedule.size(); ++k) {
        const ScheduleRow& expected = run.Report.Schedule[k];
        const ScheduleRow& got = (*timetable.Schedule)[k];
        EXPECT_EQ(got.SpeedKmh, expected.SpeedKmh);
        EXPECT_EQ(got.Departure, expected.Departure);
        EXPECT_EQ(got.Arrival, expected.Arrival);
        EXPECT_EQ(got.DepartureText, expected.DepartureText);
        EXPECT_EQ(got.ArrivalText, expected.ArrivalText);
        speedCells[k] = expected.DepartureText;
    }
    ExpectSpeedCells(timetable, speedCells);
    EXPECT_EQ(timetable.Schedule->front().DepartureText, row.departureAt20);
    EXPECT_EQ(timetable.Message, "");
}

// The shipped routes measure a hair under their round lengths.
constexpr double kShippedRoute5Km = 10.499998758733405;
constexpr double kShippedRoute0Km = 8.499998831749087;

INSTANTIATE_TEST_SUITE_P(Table, RouteTimetableOfRoute,
    testing::Values(
        TimetableCase {"ShippedRoute5", kShippedRoute5Km, 1, "08:15", "450", "10,5", "7:34"},
        // However many buses the route has, the timetable is of one.
        TimetableCase {
            "ShippedRoute0WithThreeBuses", kShippedRoute0Km, 3, "08:15", "450", "8,5", "7:39"},
        TimetableCase {"TenMetres", 0.01, 1, "08:15", "450", "0,01", "8:5"},
        TimetableCase {"HundredKm", 100.0, 2, "08:15", "450", "100", "3:5"},
        // Rounded to whole metres first, as the mileage field gets it.
        TimetableCase {"RoundedToMetres", 8.1234567, 1, "08:15", "450", "8,123", "7:41"},
        // 24,498 minutes at 20 km/h; to hundredths (8,17 km) it would be
        // 24,51, and the bus would leave a minute earlier.
        TimetableCase {"MetresKeepTheMinute", 8.16597, 1, "08:15", "450", "8,166", "7:41"},
        // Classes just after midnight: the bus leaves the evening before.
        TimetableCase {
            "ClassesAfterMidnight", kShippedRoute5Km, 1, "00:10", "450", "10,5", "-0:31"},
        TimetableCase {"ModelRefuses", kShippedRoute5Km, 1, "08:15", "abc", "10,5", nullptr},
        TimetableCase {"NoBuses", kShippedRoute5Km, 0, "08:15", "450", nullptr, nullptr},
        TimetableCase {"CannotBeDriven", std::nullopt, 2, "08:15", "450", nullptr, nullptr}),
    rowName);

}  // namespace
