// Writing a sweep's scenarios: CSV, JSON Lines and the text table.

#include "scenario_output.h"

#include "breakdown_parts.h"
#include "display_text.h"
#include "number_text.h"
#include "outcome_json.h"
#include "utf8.h"

#include <algorithm>
#include <variant>

namespace {

// The table's width for outcome names ("BusCountChanged") and the least
// width of a result column, which fits "63025,44 руб".
constexpr std::size_t kOutcomeWidth = 15;
constexpr std::size_t kResultWidth = 12;

std::string DepartureHeading(int32_t speedKmh)
{
    return "Departure" + std::to_string(speedKmh);
}

// The CSV's companions of a column: a swept text's number, a departure's clock.
constexpr char ValueSuffix[] = ".value";
constexpr char TimeSuffix[] = ".time";

// The column of a variant's name, and its JSON member.
constexpr char kVariantHeading[] = "variant";
constexpr char kVariantMember[] = "Variant";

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

// The header names of the columns, in the order the rows give them. The
// CSV, written for programs, adds beside each swept text its number and
// beside each departure's minute count its "H:MM" clock.
std::vector<std::string> Headings(const std::vector<const InputField*>& swept, bool named, bool csv)
{
    std::vector<std::string> names;
    if (named)
        names.emplace_back(kVariantHeading);
    for (const InputField* field : swept) {
        names.emplace_back(field->Option);
        if (csv)
            names.push_back(field->Option + std::string(ValueSuffix));
    }
    names.emplace_back("outcome");
    for (const ResultField& result : ResultFields())
        names.emplace_back(result.JsonKey);
    for (const BreakdownPart& part : kBreakdownParts)
        names.emplace_back(part.JsonKey);
    for (const int32_t speed : kScheduleSpeedsKmh) {
        names.push_back(DepartureHeading(speed));
        if (csv)
            names.push_back(DepartureHeading(speed) + TimeSuffix);
    }
    names.emplace_back("message");
    return names;
}

// A swept text's number with a decimal point: the decimal text itself, so
// no digit is lost to a binary rounding ("12,5" -> "12.5"); a time is its
// minutes after midnight, as the departures are.
void AppendSweptNumber(const InputField& field, const std::string& text, std::string& out)
{
    if (field.Filter == KeyFilterKind::Time) {
        out += std::to_string(ReadClassStart(text).Value);
        return;
    }
    for (const char c : text)
        out += c == ',' ? '.' : c;
}

// The cells of one row, before the format's quoting and padding; for a
// scenario that is not Done the result cells are empty. `swept` gives the
// CSV's number columns; the table passes none. `cell` is told whether a
// text is a number, which never needs quoting. Numbers are written into the
// writer's own strings, so a row makes no string of its own.
template <class Cell>
void ForEachCell(ScenarioWriter& writer, const Scenario& scenario,
    const std::vector<const InputField*>* swept, Cell&& cell)
{
    const bool displayTexts = swept == nullptr;
    std::string& scratch = writer.Scratch;
    writer.Numbers.StartRow();
    const auto number = [&](auto value) { cell(writer.Numbers.Next(value), true); };
    if (writer.Named && displayTexts) {
        // A name is any text: a line break in it would split the row.
        scratch = scenario.Name;
        std::replace_if(
            scratch.begin(), scratch.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        cell(std::string_view(scratch), false);
    } else if (writer.Named) {
        cell(std::string_view(scenario.Name), false);
    }
    for (std::size_t a = 0; a < scenario.Texts.size(); ++a) {
        cell(std::string_view(scenario.Texts[a]), false);
        if (!displayTexts) {
            scratch.clear();
            AppendSweptNumber(*(*swept)[a], scenario.Texts[a], scratch);
            cell(std::string_view(scratch), true);
        }
    }
    const CalcResult& result = scenario.Result;
    cell(std::string_view(OutcomeName(result.Outcome)), false);
    const bool done = result.Outcome == CalcOutcome::Done;
    const CostReport& r = result.Report;
    const std::size_t cells = ResultFields().size() + kScheduleSpeedsKmh.size()
        + (displayTexts ? 0 : kBreakdownParts.size() + kScheduleSpeedsKmh.size());
    if (!done) {
        for (std::size_t k = 0; k < cells; ++k)
            cell(std::string_view(), true);
        cell(std::string_view(result.Message), false);
        return;
    }
    for (const ResultField& field : ResultFields()) {
        if (displayTexts)
            cell(std::string_view(r.*field.Text), false);
        else
            std::visit([&](auto member) { number(r.*member); }, field.Value);
    }
    if (!displayTexts) {
        for (const BreakdownPart& part : kBreakdownParts) {
            if (const BreakdownAmount& amount = r.Breakdown.*part.Member)
                number(*amount);
            else
                cell(std::string_view(), true);  // a part that a double cannot hold
        }
    }
    for (const ScheduleRow& row : r.Schedule) {
        if (displayTexts) {
            cell(std::string_view(row.DepartureText), false);
            continue;
        }
        number(row.Departure);
        cell(writer.Numbers.Next(row.Departure,
                 [](std::string& out, int32_t minutes) { AppendHoursMinutes(out, minutes); }),
            true);
    }
    cell(std::string_view(), false);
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
    // Names and outcomes to the left, numbers to the right.
    const bool name = writer.Named && column == 0;
    const bool outcome = column == writer.Swept.size() + (writer.Named ? 1 : 0);
    AppendPadded(writer.Line, text, writer.Widths[column], !name && !outcome);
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

namespace {

// Writes the header of a writer whose label columns (the swept texts, or
// the name) are at most `labelWidths` characters wide.
void StartOutput(
    ScenarioWriter& writer, const std::vector<std::size_t>& labelWidths, std::FILE* out)
{
    if (writer.Format == SweepFormat::JsonLines)
        return;
    const std::vector<std::string> headings
        = Headings(writer.Swept, writer.Named, writer.Format == SweepFormat::Csv);
    std::string& line = writer.Line;
    if (writer.Format == SweepFormat::Csv) {
        for (std::size_t c = 0; c < headings.size(); ++c) {
            if (c > 0)
                line += ',';
            AppendCsvField(line, headings[c]);
        }
        line += "\r\n";
        WriteLine(line, out);
        return;
    }

    // The table leaves out the breakdown: its columns are the display texts.
    std::vector<std::string> columns;
    for (const std::string& heading : headings)
        if (std::none_of(kBreakdownParts.begin(), kBreakdownParts.end(),
                [&](const BreakdownPart& part) { return heading == part.JsonKey; }))
            columns.push_back(heading);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::size_t width = columns[c].size();
        if (c < labelWidths.size())
            width = std::max(width, labelWidths[c]);
        else if (c == labelWidths.size())
            width = std::max(width, kOutcomeWidth);
        else if (c + 1 < columns.size())
            width = std::max(width, kResultWidth);
        writer.Widths.push_back(width);
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        AppendTableCell(writer, c, columns[c]);
    EndTableLine(line);
    WriteLine(line, out);
}

}  // namespace

ScenarioWriter StartScenarioOutput(const SweepGrid& grid, SweepFormat format, std::FILE* out)
{
    ScenarioWriter writer;
    writer.Format = format;
    std::vector<std::size_t> widths;
    for (const SweepAxis& axis : grid.Axes) {
        writer.Swept.push_back(axis.Field);
        if (format == SweepFormat::Table)
            widths.push_back(WidestText(axis));
    }
    StartOutput(writer, widths, out);
    return writer;
}

ScenarioWriter StartVariantOutput(
    const std::vector<std::string>& names, SweepFormat format, std::FILE* out)
{
    ScenarioWriter writer;
    writer.Format = format;
    writer.Named = true;
    std::size_t widest = 0;
    for (const std::string& name : names)
        widest = std::max(widest, CharacterCount(name));
    StartOutput(writer, {widest}, out);
    return writer;
}

void AppendScenario(ScenarioWriter& writer, const Scenario& scenario)
{
    std::string& line = writer.Line;
    switch (writer.Format) {
    case SweepFormat::Csv: {
        bool first = true;
        ForEachCell(writer, scenario, &writer.Swept, [&](std::string_view cell, bool number) {
            if (!first)
                line += ',';
            first = false;
            if (number)
                line += cell;
            else
                AppendCsvField(line, cell);
        });
        line += "\r\n";
        break;
    }
    case SweepFormat::JsonLines: {
        // The single report's object with the swept texts (or the
        // variant's name) added as its last member.
        AppendOutcomeJson(line, scenario.Result, &writer.Numbers);
        line.pop_back();
        line += scenario.JsonMembers;
        if (writer.Routes != nullptr) {
            const std::vector<RouteTimetable> timetables
                = PlanTimetables(*writer.Routes, scenario.Inputs);
            AppendRoutesJsonMembers(line, *writer.Routes, &timetables);
        }
        if (writer.Named) {
            line += ",\"";
            line += kVariantMember;
            line += "\":";
            AppendJsonString(line, scenario.Name);
            line += "}\n";
            break;
        }
        line += ",\"Inputs\":{";
        for (std::size_t a = 0; a < writer.Swept.size(); ++a) {
            if (a > 0)
                line += ',';
            AppendJsonString(line, writer.Swept[a]->Option);
            line += ':';
            AppendJsonString(line, scenario.Texts[a]);
        }
        line += "}}\n";
        break;
    }
    case SweepFormat::Table: {
        std::size_t c = 0;
        ForEachCell(writer, scenario, nullptr,
            [&](std::string_view cell, bool) { AppendTableCell(writer, c++, cell); });
        EndTableLine(line);
        break;
    }
    }
}

void WriteScenario(ScenarioWriter& writer, const Scenario& scenario, std::FILE* out)
{
    writer.Line.clear();
    AppendScenario(writer, scenario);
    WriteLine(writer.Line, out);
}
