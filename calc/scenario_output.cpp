// Writing a sweep's scenarios: CSV, JSON Lines and the text table.

#include "scenario_output.h"

#include "breakdown_parts.h"
#include "number_text.h"
#include "report_json.h"
#include "utf8.h"

#include <algorithm>

namespace {

// The table's width for outcome names ("BusCountChanged") and the least
// width of a result column, which fits "63025,44 руб".
constexpr std::size_t OutcomeWidth = 15;
constexpr std::size_t ResultWidth = 12;

std::string DepartureHeading(int32_t speedKmh)
{
    return "Departure" + std::to_string(speedKmh);
}

// One CSV field: quoted when it holds a comma, a quote or a line break;
// bytes that are not UTF-8 become U+FFFD, so the file stays UTF-8.
void AppendCsvField(std::string& line, std::string_view text)
{
    bool quoted = false, plain = true;
    for (const char c : text) {
        quoted = quoted || c == ',' || c == '"' || c == '\r' || c == '\n';
        plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '"';
    }
    if (quoted)
        line += '"';
    if (plain) {
        line += text;
    } else {
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t length = WellFormedLength(text, i);
            if (length == 0) {
                line += "\xEF\xBF\xBD";
                ++i;
                continue;
            }
            if (text[i] == '"')
                line += '"';
            line.append(text, i, length);
            i += length;
        }
    }
    if (quoted)
        line += '"';
}

// The header names of the columns, in the order the rows give them.
std::vector<std::string> Headings(const std::vector<const InputField*>& swept)
{
    std::vector<std::string> names;
    for (const InputField* field : swept)
        names.emplace_back(field->Option);
    names.emplace_back("outcome");
    for (const ResultField& result : ResultFields())
        names.emplace_back(result.JsonKey);
    for (const BreakdownPart& part : BreakdownParts)
        names.emplace_back(part.JsonKey);
    for (const int32_t speed : ScheduleSpeedsKmh)
        names.push_back(DepartureHeading(speed));
    names.emplace_back("message");
    return names;
}

// The cells of one row, before the format's quoting and padding; for a
// scenario that is not Done the result cells are empty.
template <class Cell>
void ForEachCell(const Scenario& scenario, bool displayTexts, Cell&& cell)
{
    for (const std::string& text : scenario.Texts)
        cell(text);
    const CalcResult& result = scenario.Result;
    cell(std::string(OutcomeName(result.outcome)));
    const bool done = result.outcome == CalcOutcome::Done;
    const CostReport& r = result.report;
    for (const ResultField& field : ResultFields())
        cell(!done ? std::string() : displayTexts ? r.*field.Text : ValueText(field, r));
    if (!displayTexts)
        for (const BreakdownPart& part : BreakdownParts)
            cell(done ? BreakdownNumberText(r.Breakdown.*part.Member, "") : std::string());
    for (const ScheduleRow& row : r.Schedule)
        cell(!done ? std::string() : displayTexts ? row.DepartureText
                                                  : ShortestNumberText(row.Departure));
    cell(done ? std::string() : result.message);
}

void AppendPadded(std::string& line, std::string_view text, std::size_t width, bool right)
{
    const std::size_t length = CharacterCount(text);
    const std::size_t pad = width > length ? width - length : 0;
    if (right)
        line.append(pad, ' ');
    line += text;
    if (!right)
        line.append(pad, ' ');
}

// A table cell padded to its column: numbers to the right, the outcome and
// the closing message to the left; the message is not padded.
void AppendTableCell(ScenarioWriter& writer, std::size_t column, std::string_view text)
{
    const bool last = column + 1 == writer.Widths.size();
    if (last) {
        writer.Line += text;
        return;
    }
    AppendPadded(writer.Line, text, writer.Widths[column], column != writer.Swept.size());
    writer.Line += "  ";
}

void EndTableLine(std::string& line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    line += '\n';
}

void WriteLine(std::string& line, std::FILE* out)
{
    std::fwrite(line.data(), 1, line.size(), out);
}

// The widest text an axis writes, found by walking it once.
std::size_t WidestText(const SweepAxis& axis)
{
    std::size_t widest = 0;
    ForEachAxisText(axis, [&](const std::string& text) { widest = std::max(widest, text.size()); });
    return widest;
}

}  // namespace

ScenarioWriter StartScenarioOutput(const SweepGrid& grid, SweepFormat format, std::FILE* out)
{
    ScenarioWriter writer;
    writer.Format = format;
    for (const SweepAxis& axis : grid.Axes)
        writer.Swept.push_back(axis.Field);
    if (format == SweepFormat::JsonLines)
        return writer;

    const std::vector<std::string> headings = Headings(writer.Swept);
    std::string& line = writer.Line;
    if (format == SweepFormat::Csv) {
        for (std::size_t c = 0; c < headings.size(); ++c) {
            if (c > 0)
                line += ',';
            AppendCsvField(line, headings[c]);
        }
        line += "\r\n";
        WriteLine(line, out);
        return writer;
    }

    // The table leaves out the breakdown: its columns are the display texts.
    std::vector<std::string> columns;
    for (const std::string& heading : headings)
        if (std::none_of(BreakdownParts.begin(), BreakdownParts.end(),
                         [&](const BreakdownPart& part) { return heading == part.JsonKey; }))
            columns.push_back(heading);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::size_t width = columns[c].size();
        if (c < grid.Axes.size())
            width = std::max(width, WidestText(grid.Axes[c]));
        else if (c == grid.Axes.size())
            width = std::max(width, OutcomeWidth);
        else if (c + 1 < columns.size())
            width = std::max(width, ResultWidth);
        writer.Widths.push_back(width);
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        AppendTableCell(writer, c, columns[c]);
    EndTableLine(line);
    WriteLine(line, out);
    return writer;
}

void WriteScenario(ScenarioWriter& writer, const Scenario& scenario, std::FILE* out)
{
    std::string& line = writer.Line;
    line.clear();
    switch (writer.Format) {
    case SweepFormat::Csv: {
        bool first = true;
        ForEachCell(scenario, false, [&](const std::string& cell) {
            if (!first)
                line += ',';
            first = false;
            AppendCsvField(line, cell);
        });
        line += "\r\n";
        break;
    }
    case SweepFormat::JsonLines: {
        // The single report's object with the swept texts added as its last member.
        line = OutcomeJson(scenario.Result);
        line.pop_back();
        line += ",\"Inputs\":{";
        for (std::size_t a = 0; a < writer.Swept.size(); ++a) {
            if (a > 0)
                line += ',';
            line += JsonString(writer.Swept[a]->Option) + ":" + JsonString(scenario.Texts[a]);
        }
        line += "}}\n";
        break;
    }
    case SweepFormat::Table: {
        std::size_t c = 0;
        ForEachCell(scenario, true,
                    [&](const std::string& cell) { AppendTableCell(writer, c++, cell); });
        EndTableLine(line);
        break;
    }
    }
    WriteLine(line, out);
}
