// The results and the timetable as lines of text.
#include "report_texts.h"

#include "fields.h"

// Drops a single trailing colon from the form's caption. A caption without one is returned
// unchanged.
std::string ResultCaption(const ResultField& field)
{
    std::string caption = field.Caption;
    if (caption.ends_with(':'))
        caption.pop_back();
    return caption;
}

std::vector<ReportInputLine> ResultLines(const CostReport& report)
{
    std::vector<ReportInputLine> lines;
    for (const ResultField& field : ResultFields())
        lines.push_back({ResultCaption(field), report.*field.Text});
    return lines;
}

// Row 0 is the heading row with an empty corner cell, followed by one row per Schedule entry in
// order. The page's grid draws that first row and first column as headings.
std::vector<TimetableRow> TimetableRows(const CostReport& report)
{
    std::vector<TimetableRow> rows{{"", kDepartureHeading, kArrivalHeading}};
    for (const ScheduleRow& row : report.Schedule)
        rows.push_back({SpeedCaption(row.SpeedKmh), row.DepartureText, row.ArrivalText});
    return rows;
}

// Tab-separated lines for the clipboard: first the results, then a blank line, then the timetable
// with its heading row.
std::string ResultsTabText(const CostReport& report)
{
    std::string text;
    for (const ReportInputLine& line : ResultLines(report))
        text += line.Caption + '\t' + line.Text + '\n';
    text += '\n';
    for (const TimetableRow& row : TimetableRows(report))
        text += row[0] + '\t' + row[1] + '\t' + row[2] + '\n';
    return text;
}
