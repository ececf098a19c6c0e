// The JSON object of one calculation's outcome.

#include "report_json.h"

#include "breakdown_parts.h"
#include "fields.h"
#include "utf8.h"

#include <cstdio>

namespace {

// The name is escaped as a JSON string but the value goes in as it stands, so callers pass text
// that is already JSON: a number text, a JsonString, or an opening bracket. For example,
// JsonMember("Departure", "7.5") gives "Departure":7.5.
std::string JsonMember(const char* name, const std::string& value)
{
    return JsonString(name) + ":" + value;
}

// The numbers go in unquoted through ShortestNumberText, and their typed texts go in as quoted
// strings, with the keys in a fixed order.
std::string ScheduleJson(const ScheduleRow& row)
{
    return "{" + JsonMember("SpeedKmh", ShortestNumberText(row.SpeedKmh)) + "," +
           JsonMember("Departure", ShortestNumberText(row.Departure)) + "," +
           JsonMember("Arrival", ShortestNumberText(row.Arrival)) + "," +
           JsonMember("DepartureText", JsonString(row.DepartureText)) + "," +
           JsonMember("ArrivalText", JsonString(row.ArrivalText)) + "}";
}

// The object is built as one string: "outcome" first, then a {value, text} object for each result
// field, then the Schedule array, then the Breakdown object. The opening and closing brackets are
// spread across the appends, so the final "}}" closes both Breakdown and the outer object.
std::string ReportJson(const CostReport& r)
{
    std::string out = "{" + JsonMember("outcome", JsonString("Done"));
    for (const ResultField& field : ResultFields())
        out += "," + JsonMember(field.JsonKey, "{" + JsonMember("value", ValueText(field, r)) +
                                                   "," +
                                                   JsonMember("text", JsonString(r.*field.Text)) +
                                                   "}");
    out += "," + JsonMember("Schedule", "[");
    for (std::size_t k = 0; k < r.Schedule.size(); ++k)
        out += (k == 0 ? "" : ",") + ScheduleJson(r.Schedule[k]);
    out += "]," + JsonMember("Breakdown", "{");
    // A comma goes before every part except the one whose member equals the first part's member.
    // BreakdownNumberText is given the JSON literal null as its second argument.
    for (const BreakdownPart& part : BreakdownParts)
        out += (part.Member == BreakdownParts.front().Member ? "" : ",") +
               JsonMember(part.JsonKey, BreakdownNumberText(r.Breakdown.*part.Member, "null"));
    return out + "}}";
}

}  // namespace

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            ++i;
        } else if (const std::size_t length = WellFormedLength(text, i); length == 0) {
            out += "\\ufffd";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out + "\"";
}

// Error, and any value outside the named cases, leaves the switch and ends at the final return.
const char* OutcomeName(CalcOutcome outcome)
{
    switch (outcome) {
    case CalcOutcome::Done: return "Done";
    case CalcOutcome::InvalidInput: return "InvalidInput";
    // Batch never arms a warning, but the name is there should it happen.
    case CalcOutcome::BusCountChanged: return "BusCountChanged";
    case CalcOutcome::Error: break;
    }
    return "Error";
}

// Only a Done result carries the full report; every other outcome gives just its name and its
// message.
std::string OutcomeJson(const CalcResult& result)
{
    if (result.outcome == CalcOutcome::Done)
        return ReportJson(result.report);
    return "{" + JsonMember("outcome", JsonString(OutcomeName(result.outcome))) + "," +
           JsonMember("message", JsonString(result.message)) + "}";
}
