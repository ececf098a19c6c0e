#pragma once
// The transport cost model: validation, the bus-count guard, the cost
// formulas, fares, pass price and timetable, and their display texts.
// Plain C++ with no user-interface code, so the windows and the batch
// command line share it.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// Formulas are evaluated in x87 extended precision; results are only exact
// if long double really is the 80-bit format with a 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64,
    "long double must be x87 extended precision (64-bit significand)");

// Texts of the twelve input fields and the two check boxes, as typed.
// A new one starts with the form's default texts (from the field table).
struct CostInputs {
    CostInputs();

    std::string Students;
    std::string BusCapacity;
    std::string BusCount;
    std::string MileageAll;
    std::string MileageToParking;
    std::string FuelRate;
    std::string FuelPrice;
    std::string DriverSalary;
    std::string ConductorSalary;
    std::string Depreciation;
    std::string WorkDays;
    std::string ClassStart;
    bool WithConductor;
    bool WithDepreciation;
};

// The average speeds of the timetable's rows, km/h.
inline constexpr std::array<int32_t, 4> kScheduleSpeedsKmh {20, 30, 40, 50};

// One timetable row: speed and times in minutes after midnight.
struct ScheduleRow {
    int32_t SpeedKmh = 0;
    int32_t Departure = 0;
    int32_t Arrival = 0;
    std::string DepartureText;
    std::string ArrivalText;
};

// The month's cost by part, roubles per month, each stored as a double.
// The parts add up to MoneyMonth to within the rounding of their sum. A
// part beyond the range of double is absent: the month may still be in
// range, and the breakdown never changes the calculation's outcome.
using BreakdownAmount = std::optional<double>;
struct CostBreakdown {
    BreakdownAmount Fuel = 0.0;
    BreakdownAmount Drivers = 0.0;
    BreakdownAmount Conductors = 0.0;    // 0 with no conductors
    BreakdownAmount Depreciation = 0.0;  // 0 with no depreciation
};

// Results of one successful calculation: values and their display texts.
struct CostReport {
    double Payment = 0;
    int64_t PaymentRecommendedA = 0;
    long double PaymentRecommendedC = 0;
    int64_t TicketPrice = 0;
    double MoneyDay = 0;
    double MoneyMonth = 0;
    std::array<ScheduleRow, kScheduleSpeedsKmh.size()> Schedule {};
    CostBreakdown Breakdown;

    std::string PaymentText;
    std::string PaymentRecommendedAText;
    std::string PaymentRecommendedCText;
    std::string TicketPriceText;
    std::string MoneyDayText;
    std::string MoneyMonthText;
};

// Bus count of the last accepted calculation and whether a change is warned.
struct BusCountGuard {
    int32_t LastBusCount = 0;
    bool Armed = false;
};

enum class CalcOutcome {
    InvalidInput,     // message: the InvalidInput text
    BusCountChanged,  // message: the BusCountChanged text
    Done,             // report is complete
    Error,            // conversion or range error; message is the error text
};

struct CalcResult {
    CalcOutcome Outcome = CalcOutcome::InvalidInput;
    CostReport Report;    // meaningful only for Done
    std::string Message;  // what the caller shows for every other outcome
};

// Result of an operation that yields a text or fails with a conversion error.
struct TextResult {
    std::string Text;
    std::string Error;  // empty on success
    bool Ok() const { return Error.empty(); }
};

// Text for the bus-count field: "-" or a decimal integer; or a conversion error.
TextResult ProposeBusCount(const std::string& students, const std::string& capacity);

// Sets the guard from the bus-count text and arms it. Returns the conversion
// error text, or an empty string on success.
std::string InitGuard(BusCountGuard& guard, const std::string& busCount);

// Whether a calculation writes the display texts of its results and
// timetable. A caller that writes only the values (a sweep's CSV) skips
// them: they are most of a calculation's time, and nothing else differs.
enum class ResultTexts { Written, Skipped };

// Runs validation, the guard step, the formulas and the timetable.
CalcResult Calculate(
    const CostInputs& inputs, BusCountGuard& guard, ResultTexts texts = ResultTexts::Written);
