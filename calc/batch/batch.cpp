// The batch command line: options from the field table, one calculation as
// the form would run it, and the report as text or JSON; or a sweep of
// scenarios as a table, CSV or JSON Lines; and the printable report.

#include "batch.h"

#include "breakdown_parts.h"
#include "cost_model.h"
#include "digits.h"
#include "display_text.h"
#include "fault_texts.h"
#include "fields.h"
#include "number_text.h"
#include "outcome_json.h"
#include "output_file.h"
#include "report_data.h"
#include "report_writer.h"
#include "route_buses.h"
#include "scenario_output.h"
#include "scenario_sheet.h"
#include "standard_output.h"
#include "sweep.h"
#include "sweep_blocks.h"
#include "town_files.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// At most this many sweeps, and with --report at most one.
constexpr std::size_t kMaxSweeps = 2;
// A chart beyond this many points would be kept in memory for nothing a
// printed page can show.
constexpr int64_t kMaxReportScenarios = 1000;
// At most this many threads compute a sweep.
constexpr int kMaxJobs = 256;

struct BatchRequest {
    CostInputs Inputs;
    bool BusCountGiven = false;
    bool Batch = false;
    bool Json = false;
    bool Csv = false;
    bool Help = false;
    std::vector<std::string> Sweeps;
    std::vector<std::string> Reports;     // at most one
    std::vector<std::string> xlsxs;       // at most one
    std::vector<std::string> routeBuses;  // at most one
    std::vector<std::string> jobTexts;    // at most one
    std::vector<std::string> given;       // names of the single-valued options seen
    bool mileageGiven = false;
    std::optional<RouteBusesReading> routeBusCounts;  // read once from routeBuses
    std::optional<RoutePlan> routePlan;               // made from them before the run
    int jobs = 0;  // read from jobTexts; 0: not given, or not a count
};

// Switches of the command line itself; the check boxes' switches come from
// the field table.
struct RequestSwitch {
    const char* name;
    bool BatchRequest::*setting;
    bool windowless;   // asks for the mode without windows
    const char* help;  // nullptr: not listed in the usage text
};

constexpr RequestSwitch kRequestSwitches[] = {
    {"batch", &BatchRequest::Batch, true, nullptr},
    {"json", &BatchRequest::Json, false, "one JSON object on standard output"},
    {"csv", &BatchRequest::Csv, false, "CSV on standard output: a header, then a row per scenario"},
    {"help", &BatchRequest::Help, true, "this text"},
};

// The row of an option table with the given name, or nullptr.
template <class Row, std::size_t Rows>
const Row* RowNamed(const Row (&rows)[Rows], std::string_view name)
{
    for (const Row& candidate : rows)
        if (name == candidate.name)
            return &candidate;
    return nullptr;
}

// Options of the command line itself that take a value.
struct RequestValue {
    const char* name;
    std::vector<std::string> BatchRequest::*values;
    bool repeatable;
    const char* help;
};

constexpr RequestValue kRequestValues[] = {
    {"sweep", &BatchRequest::Sweeps, true,
        "NAME=FROM..TO[/STEP]: a field's texts over a range (twice at most)"},
    {"report", &BatchRequest::Reports, false, "FILE.pdf: also the one-page printable report"},
    {"xlsx", &BatchRequest::xlsxs, false, "FILE.xlsx: also the scenarios as a spreadsheet"},
    {"route-buses", &BatchRequest::routeBuses, false,
        "N0,N1,N2,N3,N4,N5: buses on routes 0-5; the mileage of all buses then comes from town.fig "
        "and mars.dat"},
    {"jobs", &BatchRequest::jobTexts, false,
        "N: threads that compute a sweep (default: as many as the cores it may use)"},
};

// One command-line word: "--name", "--name=value", or something else.
struct Argument {
    std::string_view name;                  // without the dashes; empty if none
    std::optional<std::string_view> value;  // the text after "=", if any
};

Argument SplitArgument(std::string_view arg)
{
    if (!arg.starts_with("--"))
        return {};
    const std::size_t equals = arg.find('=');
    const std::string_view name
        = arg.substr(2, equals == std::string_view::npos ? equals : equals - 2);
    if (equals == std::string_view::npos)
        return {name, std::nullopt};
    return {name, arg.substr(equals + 1)};
}

void PrintOptionLine(std::FILE* out, std::string_view name, const char* help)
{
    std::fprintf(out, "  %-22s %s", ("--" + std::string(name)).c_str(), help);
}

void PrintUsage(std::FILE* out)
{
    std::fputs("Usage: buscalc --batch [--json] [OPTIONS]\n"
               "       buscalc --batch [OPTIONS] --sweep NAME=FROM..TO[/STEP] [--sweep ...] [--csv "
               "| --json]\n"
               "       buscalc --batch [OPTIONS] [--sweep ...] --report FILE.pdf\n"
               "       buscalc --batch [OPTIONS] [--sweep ...] --xlsx FILE.xlsx\n"
               "       buscalc --help\n"
               "       buscalc --version\n"
               "Computes one report without opening a window. Values are typed as in the\n"
               "form: decimal comma, no blanks (--students 450 or --students=450).\n\n",
        out);
    for (const InputField& field : InputFields()) {
        PrintOptionLine(out, field.Option, field.Help);
        // The bus count's default is whatever the proposal gives.
        if (field.Member != &CostInputs::BusCount)
            std::fprintf(out, " (default \"%s\")", field.DefaultText);
        std::fputc('\n', out);
    }
    for (const CheckField& box : CheckFields()) {
        PrintOptionLine(out, box.Option, box.Help);
        std::fputc('\n', out);
    }
    for (const RequestSwitch& option : kRequestSwitches) {
        if (option.help == nullptr)
            continue;
        PrintOptionLine(out, option.name, option.help);
        std::fputc('\n', out);
    }
    for (const RequestValue& option : kRequestValues) {
        PrintOptionLine(out, option.name, option.help);
        std::fputc('\n', out);
    }
    std::fprintf(out,
        "\nExit status: 0 report done, 1 invalid input or error, 2 usage error.\n"
        "A sweep writes a row (or JSON line) per scenario; exit status 0 when every\n"
        "scenario is done, 1 when any is not, 2 for a malformed sweep. The sweeps\n"
        "make at most %lld scenarios in all, and at most %lld with --report.\n",
        static_cast<long long>(kMaxSweepScenarios), static_cast<long long>(kMaxReportScenarios));
}

// The number of threads a text asks for: plain digits from 1 to kMaxJobs,
// or 0.
int ReadJobCount(std::string_view text)
{
    int jobs = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, jobs);
    if (text.empty() || !IsDecimalDigit(text.front()) || fault != std::errc() || stop != end
        || jobs < 1 || jobs > kMaxJobs)
        return 0;
    return jobs;
}

// The fault of a switch given a value, or nullopt once the switch is set.
std::optional<std::string> ApplySwitch(const Argument& arg, bool& setting)
{
    if (arg.value)
        return "option '--" + std::string(arg.name) + "' takes no value";
    setting = true;
    return std::nullopt;
}

// Reads the command line into a request; on a usage error returns the line
// that names the fault.
std::optional<std::string> ParseArguments(int argc, char** argv, BatchRequest& request)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        const Argument arg = SplitArgument(word);

        if (const RequestSwitch* option = RowNamed(kRequestSwitches, arg.name)) {
            if (auto fault = ApplySwitch(arg, request.*option->setting))
                return fault;
            continue;
        }
        if (const CheckField* box = CheckFieldByOption(arg.name)) {
            bool cleared = false;
            if (auto fault = ApplySwitch(arg, cleared))
                return fault;
            request.Inputs.*box->Member = false;
            continue;
        }
        const InputField* field = InputFieldByOption(arg.name);
        const RequestValue* option = RowNamed(kRequestValues, arg.name);
        if (field == nullptr && option == nullptr) {
            if (word.starts_with("-"))
                return "unknown option '" + std::string(word) + "'";
            return "unexpected argument '" + std::string(word) + "'";
        }
        std::string value;
        if (arg.value) {
            value = std::string(*arg.value);
        } else if (i + 1 < argc) {
            // Taken as it stands, so "-" and negative numbers work as values.
            value = argv[++i];
        } else {
            return "option '--" + std::string(arg.name) + "' needs a value";
        }
        // Only the sweeps take more than one value; a repeated option would
        // silently lose all but its last value.
        const std::string name(arg.name);
        if (option == nullptr || !option->repeatable) {
            if (std::find(request.given.begin(), request.given.end(), name) != request.given.end())
                return "option '--" + name + "' is given more than once";
            request.given.push_back(name);
        }
        if (option != nullptr) {
            (request.*option->values).push_back(std::move(value));
            continue;
        }
        request.Inputs.*field->Member = std::move(value);
        if (field->Member == &CostInputs::BusCount)
            request.BusCountGiven = true;
        if (field->Member == &CostInputs::MileageAll)
            request.mileageGiven = true;
    }
    if (!request.routeBuses.empty())
        request.routeBusCounts = ParseRouteBuses(request.routeBuses.back());
    if (!request.jobTexts.empty())
        request.jobs = ReadJobCount(request.jobTexts.back());
    return std::nullopt;
}

// The results form as text: each caption with its result, the month's cost
// by part (a dash for a part beyond double range) with its share of the
// month in percent ("0.#", only where shares are meaningful), then the
// timetable.
void PrintReport(const CostReport& r)
{
    for (const ResultField& field : ResultFields())
        std::printf("%s\t%s\n", field.Caption, (r.*field.Text).c_str());
    const bool shares = SharesAreMeaningful(r);
    for (const BreakdownPart& part : kBreakdownParts) {
        const BreakdownAmount& amount = r.Breakdown.*part.Member;
        std::printf("%s\t%s", part.Caption, PartMoneyText(amount).c_str());
        if (shares)
            std::printf("\t%s", PartShareText(r, amount).c_str());
        std::fputc('\n', stdout);
    }
    std::printf("\n%s\n", kScheduleHeading);
    std::printf("\t%s\t%s\n", kDepartureHeading, kArrivalHeading);
    for (const ScheduleRow& row : r.Schedule)
        std::printf("%s\t%s\t%s\n", SpeedCaption(row.SpeedKmh).c_str(), row.DepartureText.c_str(),
            row.ArrivalText.c_str());
}

// The fault of --route-buses that cannot run with the rest of the request.
std::optional<std::string> RouteBusesRequestFault(const BatchRequest& request)
{
    if (!request.routeBusCounts)
        return std::nullopt;
    if (request.mileageGiven)
        return "options '--route-buses' and '--mileage-all' exclude each other";
    const std::string& text = request.routeBuses.back();
    const RouteBusesReading& buses = *request.routeBusCounts;
    switch (buses.Fault) {
    case RouteBusesFault::None:
        break;
    case RouteBusesFault::NotSixCounts:
        return "--route-buses '" + text
            + "': give six bus counts separated by commas, such as 2,2,2,1,1,1";
    case RouteBusesFault::NoBuses:
        return "--route-buses '" + text + "': no route has a bus; give at least one";
    case RouteBusesFault::TooManyBuses:
        return "--route-buses '" + text + "': the buses add up to more than "
            + std::to_string(kMostBuses) + ", the largest bus count";
    }
    // A bus count that does not read is the model's to report, as always.
    const Reading<int32_t> busCount = ReadInteger(request.Inputs.BusCount);
    if (request.BusCountGiven && busCount.Ok() && busCount.Value != buses.Total)
        return "--bus-count " + request.Inputs.BusCount + " differs from the "
            + std::to_string(buses.Total) + " buses of --route-buses";
    // The routes give both the mileage and the bus count it is driven by.
    for (const std::string& sweep : request.Sweeps) {
        const SweepAxisResult parsed = ParseSweepAxis(sweep);
        const auto member = parsed.Ok() ? parsed.Axis.Field->Member : nullptr;
        if (member == &CostInputs::MileageAll || member == &CostInputs::BusCount)
            return "options '--route-buses' and '--sweep " + std::string(parsed.Axis.Field->Option)
                + "' exclude each other";
    }
    return std::nullopt;
}

// Works out the mileage of --route-buses into the request; a file that
// cannot be read or a route that cannot be driven gives the checker's lines.
bool PlanRoutes(BatchRequest& request)
{
    RoutePlan plan = PlanRouteBuses(request.routeBusCounts->Buses, ".");
    if (!plan.Faults.empty()) {
        for (const TownFault& fault : plan.Faults)
            std::fprintf(stderr, "buscalc: %s\n", englishLine(fault).c_str());
        return false;
    }
    request.Inputs.MileageAll = plan.MileageText;
    // As the planner's "В форму" does: the buses on the routes are the bus count.
    if (!request.BusCountGiven) {
        request.Inputs.BusCount = std::to_string(plan.BusCount);
        request.BusCountGiven = true;
    }
    request.routePlan = std::move(plan);
    return true;
}

// The printable report of the inputs, with the sum the routes gave the
// mileage by when they did.
ReportData ReportOfRequest(
    const BatchRequest& request, const CostInputs& inputs, const CostReport& report)
{
    ReportData data = ReportForInputs(inputs, report);
    if (request.routePlan) {
        data.MileageFormula = request.routePlan->Formula;
        data.RouteTimetables = PlanTimetables(*request.routePlan, inputs);
    }
    return data;
}

// The fault of a request that reads but cannot run, or nullopt.
std::optional<std::string> RequestFault(const BatchRequest& request)
{
    if (request.Csv && request.Json)
        return "options '--csv' and '--json' exclude each other";
    if (!request.Reports.empty()) {
        // A name before the suffix too: ".pdf" alone names no file.
        const std::string& path = request.Reports.back();
        if (path.starts_with("-"))
            return "the report '" + path + "' looks like an option, not a file name";
        if (!EndsWithPdfSuffix(path) || path.size() == kPdfSuffix.size())
            return "the report '" + path + "' must be named FILE.pdf";
    }
    if (request.Sweeps.size() > kMaxSweeps)
        return "at most two options '--sweep'";
    if (!request.jobTexts.empty() && request.jobs == 0)
        return "--jobs '" + request.jobTexts.back() + "': give a number of threads from 1 to "
            + std::to_string(kMaxJobs);
    if (!request.xlsxs.empty()) {
        const std::string& path = request.xlsxs.back();
        if (path.starts_with("-"))
            return "the spreadsheet '" + path + "' looks like an option, not a file name";
        if (!EndsWithSuffix(path, XlsxSuffix) || path.size() == XlsxSuffix.size())
            return "the spreadsheet '" + path + "' must be named FILE.xlsx";
    }
    return RouteBusesRequestFault(request);
}

// The grid of the request's sweeps; a malformed sweep gives its one line.
std::optional<std::string> BuildGrid(const BatchRequest& request, SweepGrid& grid)
{
    grid.Base = request.Inputs;
    grid.BusCountGiven = request.BusCountGiven;
    // The CSV, the spreadsheet and the chart write the scenarios' values
    // only; the table and the JSON lines their texts too.
    grid.Texts = request.Csv ? ResultTexts::Skipped : ResultTexts::Written;
    for (const std::string& sweepText : request.Sweeps) {
        SweepAxisResult parsed = ParseSweepAxis(sweepText);
        if (!parsed.Ok())
            return parsed.Error;
        for (const SweepAxis& axis : grid.Axes)
            if (axis.Field == parsed.Axis.Field)
                return "--sweep '" + sweepText + "': the field is swept twice";
        grid.Axes.push_back(std::move(parsed.Axis));
    }
    const int64_t count = ScenarioCount(grid);
    if (count > kMaxSweepScenarios)
        return "the sweeps make more than " + std::to_string(kMaxSweepScenarios) + " scenarios";
    if (!request.Reports.empty() && grid.Axes.size() > 1)
        return "--report charts one swept field: give at most one '--sweep'";
    if (!request.Reports.empty() && count > kMaxReportScenarios)
        return "--report charts at most " + std::to_string(kMaxReportScenarios) + " scenarios";
    if (!request.xlsxs.empty() && count > MaxSheetScenarios)
        return "--xlsx holds at most " + std::to_string(MaxSheetScenarios) + " scenarios";
    return std::nullopt;
}

// The files a run writes: the report and the spreadsheet when asked for,
// declared with the files it reads and opened before any scenario is
// computed, and committed together at the end.
struct BatchOutputs {
    OutputRun Run;
    OutputFile* Report = nullptr;
    OutputFile* Sheet = nullptr;
    std::unique_ptr<ScenarioWorkbook> Book;

    explicit BatchOutputs(const BatchRequest& request)
        : Run(request.routeBuses.empty() ? std::vector<std::string> {} : townInputs())
    {
        if (!request.Reports.empty())
            Report = &Run.Add(request.Reports.back());
        if (!request.xlsxs.empty())
            Sheet = &Run.Add(request.xlsxs.back());
    }

    // The line of an output that cannot be written, in its own words.
    std::string FaultLine(const OutputError& error) const
    {
        return Report != nullptr && error.Name == Report->Name()
            ? ReportWriteFault(error.Name, OutputReason(error))
            : SheetWriteFault(error.Name, OutputReason(error));
    }
};

// The exit status of outputs refused before anything is written: 2 for a
// name that leads to another file of the run, 1 for one that cannot be
// written; 0 when all are open.
int OpenOutputs(BatchOutputs& outputs, const SweepGrid& grid)
{
    const std::optional<OutputError> refused = outputs.Run.Open();
    if (refused) {
        const bool crossed = refused->Fault == OutputFault::LeadsToInput
            || refused->Fault == OutputFault::LeadsToOutput;
        std::fprintf(stderr, "buscalc: %s\n", outputs.FaultLine(*refused).c_str());
        return crossed ? 2 : 1;
    }
    if (outputs.Sheet == nullptr)
        return 0;
    std::string fault;
    outputs.Book = ScenarioWorkbook::Start(*outputs.Sheet, grid, fault);
    if (!outputs.Book) {
        std::fprintf(stderr, "buscalc: %s\n", fault.c_str());
        return 1;
    }
    return 0;
}

// Ends the spreadsheet with the inputs as given, each swept field shown by
// its sweep, and the cost by part of the inputs as given.
void FinishWorkbook(ScenarioWorkbook& book, const BatchRequest& request)
{
    CostInputs inputs = request.Inputs;
    const CalcResult base = ComputeScenario(inputs, request.BusCountGiven);
    ReportData data = ReportOfRequest(request, inputs, base.Report);
    SheetInputs sheet;
    sheet.Inputs = std::move(data.Inputs);
    sheet.MileageFormula = std::move(data.MileageFormula);
    sheet.RouteTimetables = std::move(data.RouteTimetables);
    for (const std::string& sweep : request.Sweeps)
        sheet.SweepTexts.push_back(sweep.substr(sweep.find('=') + 1));
    if (base.Outcome == CalcOutcome::Done)
        sheet.Base = &base.Report;
    book.Finish(sheet);
}

// Makes the printable report into its output; a report that cannot be made
// is its output's failure.
void RenderReport(ReportRenderer renderReport, const ReportData& data, BatchOutputs& outputs)
{
    std::string pdf;
    const std::string fault = renderReport(data, pdf);
    if (!fault.empty())
        outputs.Report->FailWith(fault);
    else
        outputs.Report->Write(pdf);
}

// Commits the outputs together. A failure is one line; when some were
// written and some not, the last line then says which. Returns the exit
// status of the writes.
int CommitOutputs(BatchOutputs& outputs)
{
    const OutputRun::Outcome outcome = outputs.Run.Commit();
    const OutputError* failure = FirstFailure(outcome);
    if (failure == nullptr)
        return 0;
    std::fprintf(stderr, "buscalc: %s\n", outputs.FaultLine(*failure).c_str());
    // A report left out for a scenario that is not done has said why.
    if (const std::string line = WrittenLine(outcome); !line.empty())
        std::fprintf(stderr, "buscalc: %s\n", line.c_str());
    return 1;
}

// One report, as text or JSON, and the printable report and the
// spreadsheet when asked for.
int RunSingle(const BatchRequest& request, BatchOutputs& outputs, ReportRenderer renderReport)
{
    Scenario scenario;
    scenario.Inputs = request.Inputs;
    scenario.Result = ComputeScenario(scenario.Inputs, request.BusCountGiven);
    const CostInputs& inputs = scenario.Inputs;
    const CalcResult& result = scenario.Result;
    // Each route's timetable follows the report of the routes.
    const std::vector<RouteTimetable> timetables = request.routePlan
        ? PlanTimetables(*request.routePlan, inputs)
        : std::vector<RouteTimetable> {};
    if (request.Json && request.routePlan)
        std::printf(
            "%s\n", WithRoutesJson(OutcomeJson(result), *request.routePlan, &timetables).c_str());
    else if (request.Json)
        std::printf("%s\n", OutcomeJson(result).c_str());
    else if (result.Outcome == CalcOutcome::Done) {
        PrintReport(result.Report);
        if (request.routePlan)
            std::fputs(RouteTimetablesText(timetables).c_str(), stdout);
    } else
        std::fprintf(stderr, "%s\n", result.Message.c_str());
    if (outputs.Book) {
        outputs.Book->Add(scenario);
        FinishWorkbook(*outputs.Book, request);
    }
    int status = 0;
    if (result.Outcome != CalcOutcome::Done || !StandardOutputWritten())
        status = 1;
    if (outputs.Report && status == 0)
        RenderReport(renderReport, ReportOfRequest(request, inputs, result.Report), outputs);
    else if (outputs.Report)
        outputs.Report->Abandon();
    const int written = CommitOutputs(outputs);
    return status != 0 ? status : written;
}

// Every scenario of the grid, a line each as it is computed; the printable
// report shows the inputs as given, its chart against the one swept field.
int RunSweep(const BatchRequest& request, const SweepGrid& grid, BatchOutputs& outputs,
    ReportRenderer renderReport)
{
    const bool charting = outputs.Report && grid.Axes.size() == 1;
    std::vector<ReportChartPoint> chart;
    const SweepFormat format = request.Csv ? SweepFormat::Csv
        : request.Json                     ? SweepFormat::JsonLines
                                           : SweepFormat::Table;
    ScenarioWriter writer = StartScenarioOutput(grid, format, stdout);
    if (request.routePlan)
        AppendRoutesJsonMembers(writer.JsonMembers, *request.routePlan);
    // The spreadsheet and the chart take the scenarios in grid order.
    const auto record = [&](const Scenario& scenario) {
        if (outputs.Book)
            outputs.Book->Add(scenario);
        if (charting && scenario.Result.Outcome == CalcOutcome::Done)
            chart.push_back(ChartPointOf(scenario.Texts[0],
                AxisNumber(grid.Axes[0], scenario.Texts[0]), scenario.Result.Report));
    };
    bool allDone = true;
    const int jobs = request.jobs > 0 ? request.jobs : UsableCores();
    if (jobs == 1) {
        WalkSweep(grid, [&](const Scenario& scenario) {
            WriteScenario(writer, scenario, stdout);
            record(scenario);
            allDone = allDone && scenario.Result.Outcome == CalcOutcome::Done;
        });
    } else {
        const SweepWorkers workers {jobs, BlockScenariosFor(ScenarioCount(grid), jobs)};
        WalkSweepInBlocks(
            grid, writer, outputs.Book || charting, workers, [&](const SweepBlock& block) {
                std::fwrite(block.Lines.data(), 1, block.Lines.size(), stdout);
                for (const Scenario& scenario : block.Kept)
                    record(scenario);
                allDone = allDone && block.AllDone;
            });
    }
    if (!StandardOutputWritten())
        return 1;
    int status = allDone ? 0 : 1;
    if (outputs.Book)
        FinishWorkbook(*outputs.Book, request);
    if (outputs.Report) {
        CostInputs inputs = request.Inputs;
        const CalcResult base = ComputeScenario(inputs, request.BusCountGiven);
        if (base.Outcome != CalcOutcome::Done) {
            std::fprintf(stderr, "buscalc: no report: %s\n", base.Message.c_str());
            outputs.Report->Abandon();
            status = 1;
        } else {
            ReportData data = ReportOfRequest(request, inputs, base.Report);
            if (charting) {
                data.ChartAxisCaption = SweepChartCaption(grid.Axes[0]);
                data.Chart = std::move(chart);
            }
            RenderReport(renderReport, data, outputs);
        }
    }
    const int written = CommitOutputs(outputs);
    return status != 0 ? status : written;
}

}  // namespace

bool IsBatchInvocation(int argc, char** argv)
{
    // "--batch=..." counts too, so that it ends as a usage error instead of
    // opening a window (or failing for want of a display).
    for (int i = 1; i < argc; ++i) {
        const RequestSwitch* option = RowNamed(kRequestSwitches, SplitArgument(argv[i]).name);
        if (option != nullptr && option->windowless)
            return true;
    }
    return false;
}

int RunBatch(int argc, char** argv, ReportRenderer renderReport)
{
    BatchRequest request;
    std::optional<std::string> fault = ParseArguments(argc, argv, request);
    if (!fault)
        fault = RequestFault(request);
    if (fault) {
        std::fprintf(stderr, "buscalc: %s\n", fault->c_str());
        PrintUsage(stderr);
        return 2;
    }
    if (request.Help) {
        PrintUsage(stdout);
        return CloseStandardOutput("buscalc", 0);
    }
    SweepGrid grid;
    if (const std::optional<std::string> malformed = BuildGrid(request, grid)) {
        std::fprintf(stderr, "buscalc: %s\n", malformed->c_str());
        return 2;
    }
    if (!request.routeBuses.empty()) {
        if (!PlanRoutes(request))
            return 1;
        grid.Base = request.Inputs;
        grid.BusCountGiven = request.BusCountGiven;
    }
    BatchOutputs outputs(request);
    if (const int refused = OpenOutputs(outputs, grid); refused != 0)
        return refused;
    if (grid.Axes.empty() && !request.Csv)
        return CloseStandardOutput("buscalc", RunSingle(request, outputs, renderReport));
    return CloseStandardOutput("buscalc", RunSweep(request, grid, outputs, renderReport));
}
