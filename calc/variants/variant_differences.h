#pragma once
// What a variant's column shows that differs from the form's column: its
// inputs as the model got them, and its results and departures with their
// differences in the model's own patterns ("+0,45", "-1:00"). The window
// marks these cells; nothing else decides what differs. No Qt.

#include "fields.h"

#include <cstdint>
#include <string>

// The check box that decides on a field, if one does.
const CheckField* BoxDeciding(std::string CostInputs::*member);

// Whether a column's input differs from the form's: its text, or the
// switch of the box deciding on it.
bool InputDiffers(const InputField& field, const CostInputs& shown, const CostInputs& base);

// A result's or a departure's cell: the model's text, and after it the
// difference from the form's in brackets where the texts differ. `base` is
// null when there is nothing to hold it against (the form's own column, a
// form the model refuses).
struct DifferenceCell {
    std::string Text;
    bool Differs = false;
};
DifferenceCell ResultCell(
    const ResultField& field, const CostReport& report, const CostReport* base);
DifferenceCell DepartureCell(const ScheduleRow& row, const ScheduleRow* base);

// A result's difference from the form's, in the model's pattern for that
// result with its sign ("+0,45", "-12"); departures in hours and minutes.
std::string ResultDifferenceText(
    const ResultField& field, const CostReport& report, const CostReport& base);
std::string DepartureDifferenceText(int32_t minutes, int32_t baseMinutes);
