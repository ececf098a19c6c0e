#include "cost_model.h"

#include "display_text.h"
#include "model_messages.h"
#include "number_text.h"

#include <cmath>
#include <string_view>

namespace {

// Ends the current operation with a text for the caller's error box; caught
// at the boundary of every public operation, so it never escapes this file.
struct Stop {
    std::string Message;
};

int32_t Integer(std::string_view text)
{
    Reading<int32_t> reading = ReadInteger(text);
    if (!reading.Ok())
        throw Stop {std::move(reading.Error)};
    return reading.Value;
}

long double Decimal(std::string_view text)
{
    Reading<long double> reading = ReadDecimal(text);
    if (!reading.Ok())
        throw Stop {std::move(reading.Error)};
    return reading.Value;
}

// Values at or beyond the halfway point between DBL_MAX and 2^1024 would
// round to infinity when stored as double.
bool BeyondDouble(long double value)
{
    static const long double overflowsAt = std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 970);
    return std::fabs(value) >= overflowsAt;
}

// Rounds an extended value to double, as every stored result is.
double Stored(long double value)
{
    if (std::isnan(value))
        throw Stop {std::string(kInvalidFloatOperationMessage)};
    if (BeyondDouble(value))
        throw Stop {std::string(kFloatOverflowMessage)};
    return static_cast<double>(value);
}

// A breakdown part as a double, or absent when a double cannot hold it; it
// never stops the calculation.
BreakdownAmount Held(long double value)
{
    if (std::isnan(value) || BeyondDouble(value))
        return std::nullopt;
    return static_cast<double>(value);
}

// An integral extended value as a 64-bit integer, refused when out of range.
int64_t ToInt64(long double integral)
{
    constexpr long double twoTo63 = 9223372036854775808.0L;
    if (!(integral >= -twoTo63 && integral < twoTo63))
        throw Stop {std::string(kInvalidFloatOperationMessage)};
    return static_cast<int64_t>(integral);
}

int64_t RoundTiesToEven(long double value)
{
    return ToInt64(roundevenl(value));
}

int64_t TruncateTowardZero(long double value)
{
    return ToInt64(std::trunc(value));
}

bool EmptyOrZeroInteger(const std::string& text)
{
    return text.empty() || Integer(text) == 0;
}

bool EmptyOrZeroDecimal(const std::string& text)
{
    return text.empty() || Decimal(text) == 0;
}

// Validation: all nine checks run in order, whatever the earlier ones found;
// only a text that is not a number stops it.
bool AnyFieldInvalid(const CostInputs& in)
{
    bool invalid = false;
    invalid |= EmptyOrZeroInteger(in.Students);
    invalid |= EmptyOrZeroInteger(in.BusCapacity);
    invalid |= in.BusCount == "-" || EmptyOrZeroInteger(in.BusCount);
    invalid |= EmptyOrZeroDecimal(in.MileageAll);
    invalid |= EmptyOrZeroDecimal(in.MileageToParking);
    invalid |= EmptyOrZeroDecimal(in.FuelRate);
    invalid |= EmptyOrZeroDecimal(in.FuelPrice);
    invalid |= EmptyOrZeroInteger(in.WorkDays);
    invalid |= in.ClassStart.empty() || CharacterCount(in.ClassStart) != 5;
    return invalid;
}

// The stored numbers the cost formulas work from.
struct Figures {
    int32_t Students = 0;
    int32_t WorkDays = 0;
    int32_t BusCount = 0;
    double DailyKm = 0;
    double FuelRate = 0;
    double FuelPrice = 0;
    double DriverSalary = 0;
    double ConductorSalary = 0;
    double Depreciation = 0;
};

long double FuelCost(const Figures& f)
{
    return (((static_cast<long double>(f.DailyKm) / 100) * f.FuelRate) * f.FuelPrice) * f.WorkDays;
}

long double DepreciationCost(const Figures& f)
{
    return static_cast<long double>(f.BusCount) * f.Depreciation;
}

// Cost of one month in extended precision, in exactly this grouping and order.
long double MonthlyCost(const Figures& f)
{
    const long double wages
        = (static_cast<long double>(f.DriverSalary) + f.ConductorSalary) * f.BusCount;
    return (FuelCost(f) + wages) + DepreciationCost(f);
}

// The parts of the month as MonthlyCost builds them; the wages split per
// person, since a planner weighs drivers and conductors apart.
CostBreakdown Breakdown(const Figures& f)
{
    CostBreakdown parts;
    parts.Fuel = Held(FuelCost(f));
    parts.Drivers = Held(static_cast<long double>(f.DriverSalary) * f.BusCount);
    parts.Conductors = Held(static_cast<long double>(f.ConductorSalary) * f.BusCount);
    parts.Depreciation = Held(DepreciationCost(f));
    return parts;
}

// Departure for one speed: the drive time rounded ties to even, taken from
// the arrival; a time outside the 32-bit range is refused, not wrapped.
int32_t DepartureAt(int32_t speedKmh, double mileageAll, int32_t busCount, int32_t arrival)
{
    const long double driveExact
        = ((static_cast<long double>(mileageAll) / busCount) / speedKmh) * 60;
    const int64_t drive = RoundTiesToEven(driveExact);
    int64_t departure = 0;
    if (__builtin_sub_overflow(static_cast<int64_t>(arrival), drive, &departure)
        || departure < INT32_MIN || departure > INT32_MAX)
        throw Stop {std::string(kInvalidFloatOperationMessage)};
    return static_cast<int32_t>(departure);
}

void FillTexts(CostReport& r)
{
    r.PaymentText = WithRoubles(TextTwoToThreeDecimals(r.Payment));
    r.PaymentRecommendedAText = WithRoubles(IntegerText(r.PaymentRecommendedA));
    r.PaymentRecommendedCText = WithRoubles(TextUpToOneDecimal(r.PaymentRecommendedC));
    r.TicketPriceText = WithRoubles(IntegerText(r.TicketPrice));
    r.MoneyDayText = WithRoubles(TextTwoToThreeDecimals(r.MoneyDay));
    r.MoneyMonthText = WithRoubles(TextTwoToThreeDecimals(r.MoneyMonth));
    for (ScheduleRow& row : r.Schedule) {
        row.DepartureText = ClockText(row.Departure);
        row.ArrivalText = ClockText(row.Arrival);
    }
}

CalcResult CalculateOrStop(const CostInputs& in, BusCountGuard& guard, ResultTexts texts)
{
    if (AnyFieldInvalid(in))
        return {CalcOutcome::InvalidInput, {}, std::string(kInvalidInputMessage)};

    Figures f;
    f.Students = Integer(in.Students);
    Integer(in.BusCapacity);  // read like the others; it plays no further part
    f.WorkDays = Integer(in.WorkDays);
    f.BusCount = Integer(in.BusCount);

    if (f.BusCount != guard.LastBusCount && guard.Armed) {
        guard.Armed = false;
        return {CalcOutcome::BusCountChanged, {}, std::string(kBusCountChangedMessage)};
    }
    guard.Armed = true;
    guard.LastBusCount = f.BusCount;

    const double mileageAll = Stored(Decimal(in.MileageAll));
    const double mileageToParking = Stored(Decimal(in.MileageToParking));
    f.DailyKm = Stored(static_cast<long double>(f.BusCount) * mileageToParking + mileageAll);

    f.FuelRate = Stored(Decimal(in.FuelRate));
    f.FuelPrice = Stored(Decimal(in.FuelPrice));
    f.DriverSalary = Stored(Decimal(in.DriverSalary));
    f.ConductorSalary = in.WithConductor ? Stored(Decimal(in.ConductorSalary)) : 0.0;
    f.Depreciation = in.WithDepreciation ? Stored(Decimal(in.Depreciation)) : 0.0;

    Reading<int32_t> classStart = ReadClassStart(in.ClassStart);
    if (!classStart.Ok())
        throw Stop {std::move(classStart.Error)};
    const int32_t arrival = classStart.Value - 10;

    CalcResult result {CalcOutcome::Done, {}, {}};
    CostReport& r = result.Report;
    r.Payment = Stored((MonthlyCost(f) / f.Students) / f.WorkDays);
    r.MoneyDay = Stored(MonthlyCost(f) / f.WorkDays);
    r.MoneyMonth = Stored(MonthlyCost(f));
    r.Breakdown = Breakdown(f);

    const int64_t wholePayment = TruncateTowardZero(r.Payment);
    // The largest double below 2^63 is 2^63 - 1024, so adding 1 cannot overflow.
    r.PaymentRecommendedA = wholePayment + 1;
    r.PaymentRecommendedC = static_cast<long double>(wholePayment) + 0.5L;
    r.TicketPrice = RoundTiesToEven(static_cast<long double>(f.WorkDays) * r.Payment);

    for (std::size_t k = 0; k < r.Schedule.size(); ++k) {
        ScheduleRow& row = r.Schedule[k];
        row.SpeedKmh = kScheduleSpeedsKmh[k];
        row.Departure = DepartureAt(row.SpeedKmh, mileageAll, f.BusCount, arrival);
        row.Arrival = arrival;
    }
    if (texts == ResultTexts::Written)
        FillTexts(r);
    return result;
}

}  // namespace

TextResult ProposeBusCount(const std::string& students, const std::string& capacity)
{
    if (students.empty() || capacity.empty() || IsZeroIntegerText(students)
        || IsZeroIntegerText(capacity))
        return {"-", {}};
    try {
        // 64-bit, so that -2147483648 / -1 gives its true quotient instead
        // of trapping; Calculate then refuses the text as out of range.
        const int64_t s = Integer(students);
        const int64_t c = Integer(capacity);
        const int64_t quotient = s / c;
        const int64_t remainder = s % c;
        const int64_t halfBus = c / 2;
        const int64_t buses = (remainder > halfBus || quotient == 0) ? quotient + 1 : quotient;
        return {IntegerText(buses), {}};
    } catch (Stop& stop) {
        return {{}, std::move(stop.Message)};
    }
}

std::string InitGuard(BusCountGuard& guard, const std::string& busCount)
{
    try {
        guard.LastBusCount = Integer(busCount);
        guard.Armed = true;
        return {};
    } catch (Stop& stop) {
        return std::move(stop.Message);
    }
}

CalcResult Calculate(const CostInputs& inputs, BusCountGuard& guard, ResultTexts texts)
{
    try {
        return CalculateOrStop(inputs, guard, texts);
    } catch (Stop& stop) {
        return {CalcOutcome::Error, {}, std::move(stop.Message)};
    }
}
