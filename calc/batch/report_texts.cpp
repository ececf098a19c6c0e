// The results and the timetable as lines of text.
#include "report_texts.h"

#include "breakdown_parts.h"
#include "display_text.h"
#include "fields.h"

std::string ResultCaption(const ResultField& field)
{
    std::string caption = field.Caption;
    // Only one trailing colon is dropped. A caption without one is returned unchanged.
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

std::vector<TimetableRow> TimetableRows(const CostReport& report)
{
    // The heading row comes first. Its empty first cell sits above the column of speed captions.
    std::vector<TimetableRow> rows {{"", kDepartureHeading, kArrivalHeading}};
    for (const ScheduleRow& row : report.Schedule)
        rows.push_back({SpeedCaption(row.SpeedKmh), row.DepartureText, row.ArrivalText});
    return rows;
}

std::vector<ReportInputLine> BreakdownLines(const CostReport& report)
{
    std::vector<ReportInputLine> lines;
    for (const BreakdownPart& part : kBreakdownParts)
        lines.push_back({part.Caption, PartMoneyText(report.Breakdown.*part.Member)});
    return lines;
}

std::string ResultsTabText(const ReportData& data)
{
    std::string text;
    // Each line becomes caption, tab, text and a line feed, so a spreadsheet puts caption and text
    // in two cells.
    const auto pairs = [&text](const std::vector<ReportInputLine>& lines) {
        for (const ReportInputLine& line : lines)
            text += line.Caption + '\t' + line.Text + '\n';
    };
    pairs(data.Inputs);
    text += '\n';
    pairs(ResultLines(data.Report));
    text += '\n';
    for (const TimetableRow& row : TimetableRows(data.Report))
        text += row[0] + '\t' + row[1] + '\t' + row[2] + '\n';
    text += '\n';
    // The heading gets a line of its own, so the breakdown's parts below it keep their two-cell
    // layout.
    text += std::string(BreakdownHeading) + '\n';
    pairs(BreakdownLines(data.Report));
    return text;
}
