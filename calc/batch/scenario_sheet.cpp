// The scenarios written as an .xlsx workbook through libxlsxwriter.

#include "scenario_sheet.h"

#include "breakdown_parts.h"
#include "display_text.h"
#include "fields.h"
#include "number_text.h"
#include "outcome_json.h"
#include "report_texts.h"
#include "utf8.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char ScenariosSheetName[] = "Сценарии";
constexpr char InputsSheetName[] = "Исходные данные";
constexpr char RoutesSheetName[] = "Маршруты";
constexpr char OutcomeCaption[] = "Итог расчёта";
constexpr char VariantCaption[] = "Вариант";
constexpr char MessageCaption[] = "Сообщение";
constexpr char InputCaption[] = "Поле";
constexpr char InputTextCaption[] = "Текст";
constexpr char InputValueCaption[] = "Значение";

// Number formats: the codes are stored with a decimal point and shown in
// the reader's own locale, so the file reads right anywhere.
constexpr char MoneyFormat[] = "0.00\\ \"руб\"";
constexpr char ClockFormat[] = "[h]:mm";
constexpr double MinutesPerDay = 24 * 60;

// Column widths in characters; a header wraps within its column.
constexpr double NumberWidth = 20;
constexpr double ClockWidth = 14;
constexpr double kOutcomeColumnWidth = 16;
constexpr double MessageWidth = 60;
constexpr double CaptionWidth = 58;
constexpr double TextWidth = 24;
constexpr double LineHeight = 15;  // points per header line

// A cell holds at most this many characters.
constexpr std::size_t MaxCellCharacters = 32767;

// A text as a cell can hold it: well-formed UTF-8 without control
// characters (U+FFFD in their place), cut with "…" at the cell's limit.
std::string CellText(std::string_view text)
{
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (++characters == MaxCellCharacters && i + WellFormedLength(text, i) < text.size()) {
            out += "…";
            break;
        }
        const std::size_t length = WellFormedLength(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (length == 0 || (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
            out += "\xEF\xBF\xBD";
            i += length == 0 ? 1 : length;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

// Lines a caption needs in a column of `width` characters.
double HeaderLines(std::string_view caption, double width)
{
    return std::ceil(static_cast<double>(CharacterCount(caption)) / (width - 2));
}

// The departure's caption: the grid's column heading and the row's speed.
std::string DepartureCaption(int32_t speedKmh)
{
    return std::string(kDepartureHeading) + " (" + std::to_string(speedKmh) + " км/ч)";
}

// libxlsxwriter keeps a sheet's rows in scratch files and checks no write
// to them, so a full disk would give a workbook with rows missing that looks
// complete. It takes its scratch files from lxw_tmpfile, which the program's
// own definition below replaces (the library calls it through its PLT):
// unnamed files in the folder the library is given, whose failed writes are
// kept here, so that such a workbook is never committed.
std::atomic<int> gScratchError {0};

ssize_t ScratchRead(void* cookie, char* data, std::size_t size)
{
    const ssize_t n = ::read(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), data, size);
    if (n < 0)
        gScratchError.store(errno);
    return n;
}

ssize_t ScratchWrite(void* cookie, const char* data, std::size_t size)
{
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int expected = 0;
            gScratchError.compare_exchange_strong(expected, n < 0 ? errno : ENOSPC);
            return 0;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

int ScratchSeek(void* cookie, off64_t* offset, int whence)
{
    const off64_t at
        = ::lseek64(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), *offset, whence);
    if (at < 0)
        return -1;
    *offset = at;
    return 0;
}

int ScratchClose(void* cookie)
{
    return ::close(static_cast<int>(reinterpret_cast<intptr_t>(cookie)));
}

}  // namespace

extern "C" FILE* lxw_tmpfile(char* tmpdir)
{
    const int fd = OpenScratch(tmpdir != nullptr ? tmpdir : P_tmpdir);
    if (fd < 0) {
        gScratchError.store(errno);
        return nullptr;
    }
    FILE* file = fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w+",
        cookie_io_functions_t {ScratchRead, ScratchWrite, ScratchSeek, ScratchClose});
    if (file == nullptr)
        ::close(fd);
    return file;
}

namespace {

// libxlsxwriter reports its own faults on standard error, several lines
// each; while it works they go to a file of their own, so the program says
// what failed in its one line, with the system's reason when there is one.
class LibraryMessages {
public:
    LibraryMessages()
    {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ != nullptr ? dup(STDERR_FILENO) : -1;
        if (saved_ >= 0)
            dup2(fileno(file_), STDERR_FILENO);
    }
    ~LibraryMessages()
    {
        restore();
        if (file_ != nullptr)
            std::fclose(file_);
    }
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;

    // The system's reason the library gave ("File too large"), or `fallback`.
    std::string reason(const char* fallback)
    {
        restore();
        std::string text;
        if (file_ != nullptr) {
            std::rewind(file_);
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
                text.append(buffer, n);
        }
        constexpr std::string_view marker = "System error = ";
        const std::size_t at = text.find(marker);
        if (at == std::string::npos)
            return fallback;
        const std::size_t from = at + marker.size();
        return text.substr(from, text.find('\n', from) - from);
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// Writes the workbook into its file: the reason it could not be, or an
// empty string. The book is freed whatever the outcome.
std::string CloseWorkbook(lxw_workbook*& book, lxw_error fault, LibraryMessages& messages)
{
    if (fault != LXW_NO_ERROR)
        return messages.reason(lxw_strerror(fault));
    const lxw_error closed = workbook_close(book);
    book = nullptr;  // freed by the close, whatever its outcome
    if (closed != LXW_NO_ERROR)
        return messages.reason(lxw_strerror(closed));
    if (const int scratch = gScratchError.load(); scratch != 0)
        return std::strerror(scratch);
    return {};
}

}  // namespace

std::string SheetWriteFault(const std::string& path, const std::string& reason)
{
    return "cannot write the spreadsheet '" + path + "': " + reason;
}

struct ScenarioWorkbook::State {
    OutputFile* file = nullptr;  // the library writes the workbook into it
    std::string scratchFolder;   // kept for the library, which holds the pointer
    lxw_workbook* book = nullptr;
    lxw_worksheet* scenarios = nullptr;
    lxw_format* header = nullptr;
    lxw_format* money = nullptr;
    lxw_format* clock = nullptr;
    std::vector<const InputField*> swept;
    bool named = false;  // rows of variants, each led by its name
    lxw_row_t row = 0;
    lxw_error fault = LXW_NO_ERROR;  // the first failed write

    ~State()
    {
        if (book != nullptr)
            lxw_workbook_free(book);  // writes nothing: no file is made
    }

    void keep(lxw_error error)
    {
        if (fault == LXW_NO_ERROR)
            fault = error;
    }

    void text(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, std::string_view value,
        lxw_format* format = nullptr)
    {
        keep(worksheet_write_string(sheet, r, c, CellText(value).c_str(), format));
    }

    void number(
        lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, double value, lxw_format* format = nullptr)
    {
        // A value beyond a double has no cell; its place stays empty.
        if (std::isfinite(value))
            keep(worksheet_write_number(sheet, r, c, value, format));
    }

    // Minutes after midnight as a clock cell; a time before midnight, which
    // a spreadsheet cannot show as a clock, as its "-H:MM" text.
    void minutes(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, int64_t value)
    {
        if (value < 0)
            text(sheet, r, c, HoursMinutesText(value));
        else
            number(sheet, r, c, static_cast<double>(value) / MinutesPerDay, clock);
    }

    // A field's text as its cell: the number it reads as, a clock for a
    // time; when it does not read, the text itself or nothing.
    void fieldValue(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const InputField& field,
        const std::string& value, bool textWhenUnread)
    {
        switch (field.Filter) {
        case KeyFilterKind::Integer:
            if (const Reading<int32_t> read = ReadInteger(value); read.Ok())
                return number(sheet, r, c, read.Value);
            break;
        case KeyFilterKind::Decimal:
            if (const Reading<long double> read = ReadDecimal(value); read.Ok())
                return number(sheet, r, c, static_cast<double>(read.Value));
            break;
        case KeyFilterKind::Time:
            if (const Reading<int32_t> read = ReadClassStart(value); read.Ok())
                return minutes(sheet, r, c, read.Value);
            break;
        }
        if (textWhenUnread)
            text(sheet, r, c, value);
    }
};

ScenarioWorkbook::ScenarioWorkbook(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}

ScenarioWorkbook::~ScenarioWorkbook() = default;

std::unique_ptr<ScenarioWorkbook> ScenarioWorkbook::Start(
    OutputFile& file, const SweepGrid& grid, std::string& error)
{
    std::vector<const InputField*> swept;
    for (const SweepAxis& axis : grid.Axes)
        swept.push_back(axis.Field);
    return StartWith(file, swept, false, error);
}

std::unique_ptr<ScenarioWorkbook> ScenarioWorkbook::StartVariants(
    OutputFile& file, std::string& error)
{
    return StartWith(file, {}, true, error);
}

std::unique_ptr<ScenarioWorkbook> ScenarioWorkbook::StartWith(
    OutputFile& file, const std::vector<const InputField*>& swept, bool named, std::string& error)
{
    auto s = std::make_unique<State>();
    s->file = &file;
    s->scratchFolder = file.ScratchFolder();
    gScratchError.store(0);

    LibraryMessages messages;
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    // The scratch files lie beside the target, on its file system.
    options.tmpdir = s->scratchFolder.data();
    s->book = workbook_new_opt(file.ReopenPath().c_str(), &options);
    if (s->book != nullptr)
        s->scenarios = workbook_add_worksheet(s->book, ScenariosSheetName);
    if (s->scenarios == nullptr) {
        error = SheetWriteFault(file.Name(), messages.reason("the workbook could not be started"));
        file.FailWith(messages.reason("the workbook could not be started"));
        return nullptr;
    }
    lxw_doc_properties properties {};
    properties.title = const_cast<char*>("Расчет затрат на перевозку студентов");
    properties.author = const_cast<char*>("buscalc");
    s->keep(workbook_set_properties(s->book, &properties));

    s->header = workbook_add_format(s->book);
    format_set_bold(s->header);
    format_set_text_wrap(s->header);
    format_set_align(s->header, LXW_ALIGN_VERTICAL_TOP);
    s->money = workbook_add_format(s->book);
    format_set_num_format(s->money, MoneyFormat);
    s->clock = workbook_add_format(s->book);
    format_set_num_format(s->clock, ClockFormat);

    // The columns, in the order Add writes them: the variant's name or the
    // swept fields, the outcome, the six results, the cost by part, the
    // departures, the arrival and the message.
    std::vector<std::pair<std::string, double>> columns;
    s->named = named;
    if (named)
        columns.emplace_back(VariantCaption, TextWidth);
    for (const InputField* field : swept) {
        s->swept.push_back(field);
        columns.emplace_back(field->Caption, NumberWidth);
    }
    columns.emplace_back(OutcomeCaption, kOutcomeColumnWidth);
    for (const ResultField& field : ResultFields())
        columns.emplace_back(ResultCaption(field), NumberWidth);
    for (const BreakdownPart& part : kBreakdownParts)
        columns.emplace_back(part.Caption, NumberWidth);
    for (const int32_t speed : kScheduleSpeedsKmh)
        columns.emplace_back(DepartureCaption(speed), ClockWidth);
    columns.emplace_back(kArrivalHeading, ClockWidth);
    columns.emplace_back(MessageCaption, MessageWidth);

    double lines = 1;
    for (lxw_col_t c = 0; c < columns.size(); ++c) {
        s->keep(worksheet_set_column(s->scenarios, c, c, columns[c].second, nullptr));
        lines = std::max(lines, HeaderLines(columns[c].first, columns[c].second));
    }
    s->keep(worksheet_set_row(s->scenarios, 0, lines * LineHeight, nullptr));
    worksheet_freeze_panes(s->scenarios, 1, 0);
    for (lxw_col_t c = 0; c < columns.size(); ++c)
        s->text(s->scenarios, 0, c, columns[c].first, s->header);
    s->row = 1;
    return std::unique_ptr<ScenarioWorkbook>(new ScenarioWorkbook(std::move(s)));
}

void ScenarioWorkbook::Add(const Scenario& scenario)
{
    State& s = *state_;
    const lxw_row_t r = s.row++;
    lxw_col_t c = 0;
    if (s.named)
        s.text(s.scenarios, r, c++, scenario.Name);
    for (std::size_t a = 0; a < s.swept.size(); ++a)
        s.fieldValue(s.scenarios, r, c++, *s.swept[a], scenario.Texts[a], true);
    const CalcResult& result = scenario.Result;
    s.text(s.scenarios, r, c++, OutcomeName(result.Outcome));
    if (result.Outcome != CalcOutcome::Done) {
        const lxw_col_t message = static_cast<lxw_col_t>(
            c + ResultFields().size() + kBreakdownParts.size() + kScheduleSpeedsKmh.size() + 1);
        s.text(s.scenarios, r, message, result.Message);
        return;
    }
    const CostReport& report = result.Report;
    for (const ResultField& field : ResultFields())
        s.number(s.scenarios, r, c++, static_cast<double>(ValueOf(field, report)), s.money);
    // A part that a double cannot hold is absent: its cell stays empty.
    for (const BreakdownPart& part : kBreakdownParts) {
        if (const BreakdownAmount& amount = report.Breakdown.*part.Member)
            s.number(s.scenarios, r, c, *amount, s.money);
        ++c;
    }
    for (const ScheduleRow& row : report.Schedule)
        s.minutes(s.scenarios, r, c++, row.Departure);
    s.minutes(s.scenarios, r, c++, report.Schedule.front().Arrival);
}

std::string ScenarioWorkbook::Finish(const SheetInputs& inputs)
{
    State& s = *state_;
    LibraryMessages messages;
    lxw_worksheet* sheet = workbook_add_worksheet(s.book, InputsSheetName);
    if (sheet == nullptr)
        return Failed(messages.reason("the workbook could not be written"));
    s.keep(worksheet_set_column(sheet, 0, 0, CaptionWidth, nullptr));
    s.keep(worksheet_set_column(sheet, 1, 1, TextWidth, nullptr));
    s.keep(worksheet_set_column(sheet, 2, 2, NumberWidth, nullptr));
    worksheet_freeze_panes(sheet, 1, 0);
    s.text(sheet, 0, 0, InputCaption, s.header);
    s.text(sheet, 0, 1, InputTextCaption, s.header);
    s.text(sheet, 0, 2, InputValueCaption, s.header);

    lxw_row_t r = 1;
    for (std::size_t k = 0; k < inputs.Inputs.size(); ++k, ++r) {
        const ReportInputLine& line = inputs.Inputs[k];
        const InputField& field = InputFields()[k];
        s.text(sheet, r, 0, line.Caption);
        const auto swept = std::find(s.swept.begin(), s.swept.end(), &field);
        if (swept != s.swept.end()) {
            s.text(sheet, r, 1,
                SweptInputText(
                    inputs.SweepTexts[static_cast<std::size_t>(swept - s.swept.begin())]));
            continue;
        }
        // A field that is not read shows why and has no value.
        s.text(sheet, r, 1, line.Text);
        s.fieldValue(sheet, r, 2, field, line.Text, false);
        if (field.Member == &CostInputs::MileageAll && !inputs.MileageFormula.empty()) {
            ++r;
            s.text(sheet, r, 0, kMileageFormulaCaption);
            s.text(sheet, r, 1, inputs.MileageFormula);
        }
    }
    if (inputs.Base != nullptr) {
        ++r;
        s.text(sheet, r++, 0, BreakdownHeading, s.header);
        for (const BreakdownPart& part : kBreakdownParts) {
            s.text(sheet, r, 0, part.Caption);
            if (const BreakdownAmount& amount = inputs.Base->Breakdown.*part.Member)
                s.number(sheet, r, 2, *amount, s.money);
            ++r;
        }
    }

    if (!inputs.RouteTimetables.empty()) {
        // The routes' departures as clock cells, under the timetable's headings.
        lxw_worksheet* routes = workbook_add_worksheet(s.book, RoutesSheetName);
        if (routes == nullptr)
            return Failed(messages.reason("the workbook could not be written"));
        const std::vector<std::string> headings = RouteTimetableHeadings();
        s.keep(worksheet_set_column(routes, 0, 1, TextWidth / 2, nullptr));
        s.keep(worksheet_set_column(
            routes, 2, static_cast<lxw_col_t>(headings.size() - 1), TextWidth, nullptr));
        worksheet_freeze_panes(routes, 1, 0);
        for (std::size_t c = 0; c < headings.size(); ++c)
            s.text(routes, 0, static_cast<lxw_col_t>(c), headings[c], s.header);
        lxw_row_t row = 1;
        for (const RouteTimetable& timetable : inputs.RouteTimetables) {
            s.number(routes, row, 0, timetable.Route);
            if (timetable.LengthKm)
                s.number(routes, row, 1, *timetable.LengthKm);
            lxw_col_t c = 2;
            if (timetable.Schedule)
                for (const ScheduleRow& schedule : *timetable.Schedule)
                    s.minutes(routes, row, c++, schedule.Departure);
            else
                s.text(routes, row, c, timetable.Message);
            ++row;
        }
    }

    if (std::string reason = CloseWorkbook(s.book, s.fault, messages); !reason.empty())
        return Failed(reason);
    return {};
}

std::string ScenarioWorkbook::FinishVariants(const std::vector<SheetVariant>& variants)
{
    State& s = *state_;
    LibraryMessages messages;
    lxw_worksheet* sheet = workbook_add_worksheet(s.book, InputsSheetName);
    if (sheet == nullptr)
        return Failed(messages.reason("the workbook could not be written"));
    // A row per input, a column of texts per variant under its name.
    s.keep(worksheet_set_column(sheet, 0, 0, CaptionWidth, nullptr));
    if (!variants.empty())
        s.keep(worksheet_set_column(
            sheet, 1, static_cast<lxw_col_t>(variants.size()), TextWidth, nullptr));
    worksheet_freeze_panes(sheet, 1, 1);
    s.text(sheet, 0, 0, InputCaption, s.header);
    for (std::size_t v = 0; v < variants.size(); ++v)
        s.text(sheet, 0, static_cast<lxw_col_t>(v + 1), variants[v].Name, s.header);
    const bool formulas = std::any_of(variants.begin(), variants.end(),
        [](const SheetVariant& variant) { return !variant.MileageFormula.empty(); });
    lxw_row_t r = 1;
    for (std::size_t k = 0; k < InputFields().size(); ++k, ++r) {
        const InputField& field = InputFields()[k];
        s.text(sheet, r, 0, field.Caption);
        for (std::size_t v = 0; v < variants.size(); ++v)
            if (k < variants[v].Inputs.size())
                s.text(sheet, r, static_cast<lxw_col_t>(v + 1), variants[v].Inputs[k].Text);
        if (field.Member == &CostInputs::MileageAll && formulas) {
            ++r;
            s.text(sheet, r, 0, kMileageFormulaCaption);
            for (std::size_t v = 0; v < variants.size(); ++v)
                if (!variants[v].MileageFormula.empty())
                    s.text(sheet, r, static_cast<lxw_col_t>(v + 1), variants[v].MileageFormula);
        }
    }
    if (std::string reason = CloseWorkbook(s.book, s.fault, messages); !reason.empty())
        return Failed(reason);
    return {};
}

std::string ScenarioWorkbook::Failed(const std::string& reason)
{
    state_->file->FailWith(reason);
    return SheetWriteFault(state_->file->Name(), reason);
}
