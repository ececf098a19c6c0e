#pragma once
// The calculator's fields, one row each: the twelve input fields, the two
// check boxes, the six results and the timetable's texts. The cost model's
// defaults, both forms, the batch options, the usage text, the text report
// and the JSON all read these rows. No Qt here.

#include "cost_model.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// Which key filter guards an edit field.
enum class KeyFilterKind { Integer, Decimal, Time };

// One input field of the form and its batch option.
struct InputField {
    std::string CostInputs::*Member;
    const char* Control;      // the edit field: "Edit1" ...
    const char* Caption;      // the text beside it (a check box's, for two fields)
    const char* DefaultText;  // its text at start
    KeyFilterKind Filter;
    int HelpContext;     // 0: the form's own context
    const char* Option;  // batch option without its dashes: "students"
    const char* Help;    // what the option sets, for the usage text
};

// One check box: it decides whether its field is read at all, and its
// caption is that field's caption.
struct CheckField {
    bool CostInputs::*Member;
    const char* Control;               // "CheckBox1"
    std::string CostInputs::*Decides;  // the field read only when ticked
    bool DefaultChecked;
    const char* Option;  // batch switch that clears it: "no-conductor"
    const char* Help;
};

// A result's value: the members differ in type, as the model stores them.
using ResultValue
    = std::variant<double CostReport::*, int64_t CostReport::*, long double CostReport::*>;

// One result of the report.
struct ResultField {
    ResultValue Value;
    std::string CostReport::*Text;
    const char* Control;  // the label that shows it: "iresPayment"
    const char* Caption;  // the text beside it
    const char* JsonKey;
    const char* Unit;  // of the value
};

// In the order of CostInputs: the form's binding and the usage text follow it.
std::span<const InputField> InputFields();
std::span<const CheckField> CheckFields();
// In the order of the results form, top to bottom.
std::span<const ResultField> ResultFields();

// Lookups by the control name or the option name without dashes ("bus-count");
// nullptr when there is no such row.
const InputField* InputFieldByControl(std::string_view control);
const InputField* InputFieldByOption(std::string_view option);
const InputField* InputFieldOf(std::string CostInputs::*member);
const CheckField* CheckFieldByControl(std::string_view control);
const CheckField* CheckFieldByOption(std::string_view option);
const ResultField* ResultFieldByControl(std::string_view control);
const ResultField* ResultFieldByJsonKey(std::string_view key);

// The caption of a check box: that of the field it decides on.
const char* CaptionOf(const CheckField& box);

// A result's value as a number, and as the shortest text that reads back
// as the same number ("5.835688888888889", "6", "5.5").
long double ValueOf(const ResultField& field, const CostReport& report);
std::string ValueText(const ResultField& field, const CostReport& report);

// The shortest text that reads back as the same number, as the JSON writes
// it, appended to `out` (a sweep writes millions: no string of its own).
template <class Number> void AppendShortestNumberText(std::string& out, Number value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// The shortest texts of a row's numbers, column by column, kept from the
// row before: a sweep turns one or two inputs, so most of its results
// repeat from row to row and keep their text. A value is the same when its
// bits are ("-0" is not "0"), which is also cheaper than an x87 compare.
class RememberedNumberTexts {
public:
    // Starts a row: the next number is that of the first column.
    void StartRow() { column_ = 0; }

    template <class Number> std::string_view Next(Number value)
    {
        return Next(value, [](std::string& out, Number v) { AppendShortestNumberText(out, v); });
    }

    // The same for a column with its own way of writing a value.
    template <class Number, class Append> std::string_view Next(Number value, Append&& append)
    {
        // An x87 long double has 10 bytes of value and 6 of padding.
        constexpr std::size_t bytes = std::is_same_v<Number, long double> ? 10 : sizeof(Number);
        static_assert(bytes <= sizeof(Column::Bits));
        if (column_ == columns_.size())
            columns_.emplace_back();
        Column& column = columns_[column_++];
        if (!column.Known || std::memcmp(column.Bits, &value, bytes) != 0) {
            column.Text.clear();
            append(column.Text, value);
            std::memcpy(column.Bits, &value, bytes);
            column.Known = true;
        }
        return column.Text;
    }

private:
    struct Column {
        unsigned char Bits[16] = {};
        bool Known = false;
        std::string Text;
    };
    std::vector<Column> columns_;
    std::size_t column_ = 0;
};

template <class Number> std::string ShortestNumberText(Number value)
{
    std::string text;
    AppendShortestNumberText(text, value);
    return text;
}

// The timetable's texts: its heading and the two column headings; each row's
// caption comes from its speed.
extern const char* const kScheduleHeading;
extern const char* const kDepartureHeading;
extern const char* const kArrivalHeading;
std::string SpeedCaption(int32_t speedKmh);
