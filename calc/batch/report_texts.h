#pragma once
// The results and the timetable as lines of text, for the printed report
// and the clipboard: captions from the field table, texts from the report.
// No Qt here.

#include "fields.h"
#include "report_data.h"

#include <array>
#include <string>
#include <vector>

// A result's caption as the form shows it, without the colon that leads the
// eye to the value.
std::string ResultCaption(const ResultField& field);

// The six results in the results form's order: each caption as the form
// shows it, without the colon that leads the eye to the value.
std::vector<ReportInputLine> ResultLines(const CostReport& report);

// The timetable as the form's grid shows it: a heading row (its first cell
// empty), then one row per speed with its caption, departure and arrival.
using TimetableRow = std::array<std::string, 3>;
std::vector<TimetableRow> TimetableRows(const CostReport& report);

// The month's cost by part: each part's caption with its amount in roubles.
std::vector<ReportInputLine> BreakdownLines(const CostReport& report);

// What "Копировать" puts on the clipboard, as the printed report shows it:
// one line per input and then per result (caption, a tab, the text), the
// timetable's rows with their cells separated by tabs, and the month's cost
// by part under its heading; an empty line between the blocks. Every line
// ends with a line feed. A spreadsheet pastes it as a block of cells.
std::string ResultsTabText(const ReportData& data);
