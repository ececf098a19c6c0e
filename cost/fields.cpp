// The calculator's field table: every caption, default text and option name
// of the fields and results has its one home here.

#include "fields.h"

#include "display_text.h"

#include <algorithm>
#include <cmath>

namespace {

using I = CostInputs;
using R = CostReport;
using F = KeyFilterKind;

// The form's fields in the order of CostInputs.
constexpr InputField kInputFields[] = {
    {&I::Students, "Edit1", "Количество студентов, чел", "450", F::Integer, 2, "students",
        "number of students"},
    {&I::BusCapacity, "Edit2", "Вместимость одного автобуса, чел", "50", F::Integer, 3,
        "bus-capacity", "seats of one bus"},
    // "-" until the form replaces it with the proposal.
    {&I::BusCount, "Edit12", "Оптимальное количество автобусов", "-", F::Integer, 0, "bus-count",
        "buses in service (default: the proposal)"},
    {&I::MileageAll, "Edit3", "Дневной пробег всех автобусов (до места назначения), км", "212",
        F::Decimal, 0, "mileage-all", "km per day, all buses, to the destination"},
    {&I::MileageToParking, "Edit10", "Дневной пробег одного автобуса (до места стоянки), км",
        "20,5", F::Decimal, 0, "mileage-to-parking", "km per day, one bus, to its parking place"},
    {&I::FuelRate, "Edit4", "Расход бензина одним автобусом, л на 100 км", "20", F::Decimal, 0,
        "fuel-rate", "litres per 100 km"},
    {&I::FuelPrice, "Edit5", "Цена одного литра бензина, руб", "14,2", F::Decimal, 0, "fuel-price",
        "roubles per litre"},
    {&I::DriverSalary, "Edit6", "Месячная зарплата водителя, руб в месяц на 1 чел", "2000",
        F::Decimal, 0, "driver-salary", "roubles per month per driver"},
    {&I::ConductorSalary, "Edit7", "Месячная зарплата кондуктора, руб в месяц на 1 чел", "1000",
        F::Decimal, 0, "conductor-salary", "roubles per month per conductor"},
    {&I::Depreciation, "Edit8", "Отчисления на амортизацию, руб в месяц на 1 автобус", "1000",
        F::Decimal, 0, "depreciation", "roubles per month per bus"},
    {&I::WorkDays, "Edit9", "Количество рабочих дней в месяце", "24", F::Integer, 0, "work-days",
        "working days per month"},
    {&I::ClassStart, "Edit11", "Время начала занятий, ЧЧ:ММ", "08:15", F::Time, 0, "class-start",
        "time classes begin, HH:MM"},
};

// Both boxes start ticked, so by default conductor salary and depreciation are read. Each Decides
// member names a row of kInputFields, which CaptionOf relies on.
constexpr CheckField kCheckFields[] = {
    {&I::WithConductor, "CheckBox1", &I::ConductorSalary, true, "no-conductor",
        "no conductor on the buses"},
    {&I::WithDepreciation, "CheckBox2", &I::Depreciation, true, "no-depreciation",
        "no depreciation"},
};

// Each row pairs a numeric member with the string member that holds its display text. All six use
// kRoublesUnit as their unit.
constexpr ResultField kResultFields[] = {
    {&R::Payment, &R::PaymentText, "iresPayment",
        "Себестоимость проезда одного студента:", "Payment", kRoublesUnit},
    {&R::PaymentRecommendedA, &R::PaymentRecommendedAText, "iresPaymentRecommendedA",
        "Рекомендованная стоимость проезда одного студента из Автозаводского района",
        "PaymentRecommendedA", kRoublesUnit},
    {&R::PaymentRecommendedC, &R::PaymentRecommendedCText, "iresPaymentRecommendedC",
        "Рекомендованная стоимость проезда одного студента из Центрального района",
        "PaymentRecommendedC", kRoublesUnit},
    {&R::TicketPrice, &R::TicketPriceText, "iresTicketPrice",
        "Рекомендованная стоимость единого проездного билета на один месяц", "TicketPrice",
        kRoublesUnit},
    {&R::MoneyDay, &R::MoneyDayText, "iresMoneyDay",
        "Общие минимальные затраты университета, рублей в день, включая зарплату персонала",
        "MoneyDay", kRoublesUnit},
    {&R::MoneyMonth, &R::MoneyMonthText, "iresMoneyMonth",
        "Общие минимальные затраты университета, рублей в месяц, включая зарплату персонала",
        "MoneyMonth", kRoublesUnit},
};

// The row of `rows` whose `key` member equals `wanted`, or nullptr.
template <class Row, class Key, class Wanted>
const Row* Find(std::span<const Row> rows, Key Row::*key, const Wanted& wanted)
{
    // A linear scan that returns the first match, so a duplicate key would hide any later row. For
    // the const char* columns, row.*key converts to std::string_view and compares characters, not
    // pointers. The member-pointer column compares member pointers.
    const auto found = std::find_if(
        rows.begin(), rows.end(), [&](const Row& row) { return row.*key == wanted; });
    // The pointer points into a namespace-level array, so it stays valid for the program's life.
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace

// Defined here with external linkage, so every reader shares the one text that fields.h declares.
const char* const kScheduleHeading = "Примерное расписание движение автобусов";
const char* const kDepartureHeading = "Время отъезда с депо";
const char* const kArrivalHeading = "Время приезда в университет";

std::string SpeedCaption(int32_t speedKmh)
{
    // The speed is written with std::to_string, so 60 gives the caption ending in "60 км/ч".
    return "При средней скорости " + std::to_string(speedKmh) + " км/ч";
}

CostInputs::CostInputs()
{
    // Every input member starts as its field's default text and every check member as its box's
    // default, so changing a table default changes the model's starting values. BusCount thus
    // begins as "-".
    for (const InputField& field : InputFields())
        this->*field.Member = field.DefaultText;
    for (const CheckField& box : CheckFields())
        this->*box.Member = box.DefaultChecked;
}

std::span<const InputField> InputFields()
{
    return kInputFields;
}
std::span<const CheckField> CheckFields()
{
    return kCheckFields;
}
std::span<const ResultField> ResultFields()
{
    return kResultFields;
}

// Control names compare as text: "Edit1" finds the students row, and an unknown name gives
// nullptr.
const InputField* InputFieldByControl(std::string_view control)
{
    return Find(InputFields(), &InputField::Control, control);
}

// Matches the Option column exactly: "bus-count" finds the BusCount row, while "--bus-count" finds
// nothing.
const InputField* InputFieldByOption(std::string_view option)
{
    return Find(InputFields(), &InputField::Option, option);
}

const InputField* InputFieldOf(std::string CostInputs::*member)
{
    return Find(InputFields(), &InputField::Member, member);
}

const CheckField* CheckFieldByControl(std::string_view control)
{
    return Find(CheckFields(), &CheckField::Control, control);
}

const CheckField* CheckFieldByOption(std::string_view option)
{
    return Find(CheckFields(), &CheckField::Option, option);
}

const ResultField* ResultFieldByControl(std::string_view control)
{
    return Find(ResultFields(), &ResultField::Control, control);
}

// In the shown rows each JSON key equals its CostReport member's name, so "Payment" finds the
// first result row.
const ResultField* ResultFieldByJsonKey(std::string_view key)
{
    return Find(ResultFields(), &ResultField::JsonKey, key);
}

const char* CaptionOf(const CheckField& box)
{
    // Requires Decides to name an input row, as both shown boxes do. CheckBox1 gets the conductor
    // salary caption.
    return InputFieldOf(box.Decides)->Caption;
}

long double ValueOf(const ResultField& field, const CostReport& report)
{
    // std::visit calls the lambda with the member pointer's own type. The lambda reads that member
    // from report and widens it to long double, so double, int64_t and long double results share
    // one return type.
    return std::visit(
        [&report](auto member) { return static_cast<long double>(report.*member); }, field.Value);
}

std::string ValueText(const ResultField& field, const CostReport& report)
{
    // Formats in the member's own type rather than through ValueOf's long double. A double's text
    // therefore has only as many digits as a double needs to read back, and an int64_t prints as
    // plain digits.
    return std::visit(
        [&report](auto member) { return ShortestNumberText(report.*member); }, field.Value);
}
