// The JSON object of one calculation's outcome.

#include "outcome_json.h"

#include "breakdown_parts.h"
#include "fields.h"
#include "utf8.h"

#include <cstdio>
#include <variant>

namespace {

// "name": appended with what leads it, ready for the value. Names are
// plain ASCII; the fixed ones go out with their punctuation in one piece.
void AppendName(std::string& out, char lead, std::string_view name)
{
    // The name is copied without escaping, so it must not hold a quote, a backslash or a control
    // byte.
    out += lead;
    out += '"';
    out += name;
    out += "\":";
}

// A number's shortest text, kept from the row before when the caller keeps them.
class NumberAppender {
public:
    NumberAppender(std::string& out, RememberedNumberTexts* numbers)
        : out_(out)
        , numbers_(numbers)
    {
        // The row starts when the appender is made. So every number written through one appender,
        // which means one report's fields, schedule and breakdown in that order, belongs to a
        // single row of the remembered texts.
        if (numbers_ != nullptr)
            numbers_->StartRow();
    }

    // This is a template so that each numeric type a field or amount holds reaches `Next` or
    // `AppendShortestNumberText` as itself, without being converted first.
    template <class Number> void operator()(Number value)
    {
        if (numbers_ != nullptr)
            out_ += numbers_->Next(value);
        else
            AppendShortestNumberText(out_, value);
    }

private:
    std::string& out_;
    RememberedNumberTexts* numbers_;
};

void AppendScheduleRowJson(std::string& out, const ScheduleRow& row, NumberAppender& number)
{
    out += "{\"SpeedKmh\":";
    number(row.SpeedKmh);
    out += ",\"Departure\":";
    number(row.Departure);
    out += ",\"Arrival\":";
    number(row.Arrival);
    out += ",\"DepartureText\":";
    AppendJsonString(out, row.DepartureText);
    out += ",\"ArrivalText\":";
    AppendJsonString(out, row.ArrivalText);
    out += '}';
}

void AppendScheduleRowsJson(std::string& out,
    const std::array<ScheduleRow, kScheduleSpeedsKmh.size()>& schedule, NumberAppender& number)
{
    out += '[';
    for (std::size_t k = 0; k < schedule.size(); ++k) {
        if (k > 0)
            out += ',';
        AppendScheduleRowJson(out, schedule[k], number);
    }
    out += ']';
}

// Appended into one buffer: a sweep writes a million of these.
void AppendReportJson(std::string& out, const CostReport& r, RememberedNumberTexts* numbers)
{
    NumberAppender number(out, numbers);
    out += "{\"outcome\":\"Done\"";
    for (const ResultField& field : ResultFields()) {
        AppendName(out, ',', field.JsonKey);
        out += "{\"value\":";
        // `field.Value` holds a pointer to a member, of whichever numeric type that result has.
        // The lambda reads that member from `r`, and `number` writes the text for its type.
        std::visit([&](auto member) { number(r.*member); }, field.Value);
        out += ",\"text\":";
        AppendJsonString(out, r.*field.Text);
        out += '}';
    }
    out += ",\"Schedule\":";
    AppendScheduleRowsJson(out, r.Schedule, number);
    out += ",\"Breakdown\":";
    // The first name opens the object with `{` and every later one is led by a comma. This way no
    // trailing comma is written.
    char lead = '{';
    for (const BreakdownPart& part : kBreakdownParts) {
        AppendName(out, lead, part.JsonKey);
        // A part that a double cannot hold is absent.
        if (const BreakdownAmount& amount = r.Breakdown.*part.Member)
            number(*amount);
        else
            out += "null";
        lead = ',';
    }
    // This closes the Breakdown object and then the outcome object.
    out += "}}";
}

}  // namespace

void AppendScheduleJson(
    std::string& out, const std::array<ScheduleRow, kScheduleSpeedsKmh.size()>& schedule)
{
    // With no remembered texts, each number is written in its shortest text on its own.
    NumberAppender number(out, nullptr);
    AppendScheduleRowsJson(out, schedule, number);
}

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    // `i` is where the current run starts. Each pass copies one run, then escapes the single byte
    // that stopped it. A text with nothing to escape is copied in one append.
    for (std::size_t i = 0; i < text.size();) {
        // Runs of characters that need no escape go out whole.
        std::size_t end = i;
        while (end < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[end]);
            if (c < 0x80) {
                if (c < 0x20 || c == 0x7F || c == '"' || c == '\\')
                    break;
                ++end;
            } else if (const std::size_t length = WellFormedLength(text, end); length != 0) {
                end += length;
            } else {
                break;
            }
        }
        out.append(text, i, end - i);
        if (end == text.size())
            break;
        const unsigned char c = static_cast<unsigned char>(text[end]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += "\\ufffd";
        }
        // The loop resumes just after the escaped byte.
        i = end + 1;
    }
    out += '"';
}

std::string JsonString(std::string_view text)
{
    std::string out;
    AppendJsonString(out, text);
    return out;
}

const char* OutcomeName(CalcOutcome outcome)
{
    switch (outcome) {
    case CalcOutcome::Done:
        return "Done";
    case CalcOutcome::InvalidInput:
        return "InvalidInput";
    // Batch never arms a warning, but the name is there should it happen.
    case CalcOutcome::BusCountChanged:
        return "BusCountChanged";
    case CalcOutcome::Error:
        // Error shares the final return with any value outside the listed cases.
        break;
    }
    return "Error";
}

void AppendOutcomeJson(std::string& out, const CalcResult& result, RememberedNumberTexts* numbers)
{
    // A Done outcome writes the whole report and leaves out `result.Message`.
    if (result.Outcome == CalcOutcome::Done)
        return AppendReportJson(out, result.Report, numbers);
    out += "{\"outcome\":";
    AppendJsonString(out, OutcomeName(result.Outcome));
    out += ",\"message\":";
    AppendJsonString(out, result.Message);
    out += '}';
}

std::string OutcomeJson(const CalcResult& result)
{
    std::string out;
    AppendOutcomeJson(out, result);
    return out;
}
