#pragma once
// The calculation's outcome as one JSON object, as `buscalc --batch --json`
// prints it: keys and order from the field table, numbers in their shortest
// round-trip form, texts as the windows show them.

#include "cost_model.h"
#include "fields.h"

#include <array>
#include <string>
#include <string_view>

// A JSON string literal; bytes that are not valid UTF-8 become U+FFFD, so
// the output stays valid whatever was pasted into a field.
std::string JsonString(std::string_view text);
void AppendJsonString(std::string& out, std::string_view text);

// The outcome's name: "Done", "InvalidInput", "BusCountChanged" or "Error".
const char* OutcomeName(CalcOutcome outcome);

// The timetable's rows as the object's "Schedule" gives them: an array of
// {"SpeedKmh","Departure","Arrival","DepartureText","ArrivalText"}.
void AppendScheduleJson(
    std::string& out, const std::array<ScheduleRow, kScheduleSpeedsKmh.size()>& schedule);

// {"outcome":"Done", every result, "Schedule":[...], "Breakdown":{...}} for Done; otherwise
// {"outcome":..., "message":...}.
std::string OutcomeJson(const CalcResult& result);
// The same object appended to `out`, for a writer that reuses its buffer;
// a sweep passes the texts of its numbers kept from the row before.
void AppendOutcomeJson(
    std::string& out, const CalcResult& result, RememberedNumberTexts* numbers = nullptr);
