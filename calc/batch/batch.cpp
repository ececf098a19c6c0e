// The batch command line: options from the field table, one calculation as
// the form would run it, and the report as text or JSON; or a sweep of
// scenarios as a table, CSV or JSON Lines; and the printable report.

#include "batch.h"

#include "breakdown_parts.h"
#include "cost_model.h"
#include "digits.h"
#include "display_text.h"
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
#include "variant_scenario.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// At most this many sweeps, and with --report at most one.
constexpr std::size_t kMaxSweeps = 2;
// The axis of a variants report's chart, which names the variant whose
// inputs and results the report shows.
constexpr char kVariantsChartCaption[] = "Варианты (исходные данные и результаты выше — вариант";
// A chart beyond this many points would be kept in memory for nothing a
// printed page can show.
constexpr int64_t kMaxReportScenarios = 1000;
// At most this many threads compute a sweep.
constexpr int kMaxJobs = 256;

// The command line as typed: each option's texts, nothing worked out yet.
struct BatchArguments {
    CostInputs Inputs;  // the defaults, with the field texts typed
    bool BusCountGiven = false;
    bool MileageGiven = false;
    bool Batch = false;
    bool Json = false;
    bool Csv = false;
    bool Help = false;
    std::vector<std::string> Sweeps;
    std::vector<std::string> Reports;     // at most one
    std::vector<std::string> Xlsxs;       // at most one
    std::vector<std::string> RouteBuses;  // at most one
    std::vector<std::string> Jobs;        // at most one
    std::vector<std::string> Variants;    // at most one
    // The options of fields and check boxes typed, in order.
    std::vector<std::string> InputOptions;
};

// Switches of the command line itself; the check boxes' switches come from
// the field table.
struct RequestSwitch {
    const char* name;
    bool BatchArguments::*setting;
    bool windowless;   // asks for the mode without windows
    const char* help;  // nullptr: not listed in the usage text
};

constexpr RequestSwitch kRequestSwitches[] = {
    {"batch", &BatchArguments::Batch, true, nullptr},
    {"json", &BatchArguments::Json, false, "one JSON object on standard output"},
    {"csv", &BatchArguments::Csv, false,
        "CSV on standard output: a header, then a row per scenario"},
    {"help", &BatchArguments::Help, true, "this text"},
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
    std::vector<std::string> BatchArguments::*values;
    bool repeatable;
    const char* help;
};

constexpr RequestValue kRequestValues[] = {
    {"sweep", &BatchArguments::Sweeps, true,
        "NAME=FROM..TO[/STEP]: a field's texts over a range (twice at most)"},
    {"report", &BatchArguments::Reports, false, "FILE.pdf: also the one-page printable report"},
    {"xlsx", &BatchArguments::Xlsxs, false, "FILE.xlsx: also the scenarios as a spreadsheet"},
    {"route-buses", &BatchArguments::RouteBuses, false,
        "N0,N1,N2,N3,N4,N5: buses on routes 0-5; the mileage of all buses then comes from town.fig "
        "and mars.dat"},
    {"jobs", &BatchArguments::Jobs, false,
        "N: threads that compute a sweep (default: as many as the cores it may use)"},
    {"variants", &BatchArguments::Variants, false,
        "FILE.json: a row per variant of the file, instead of the fields' options"},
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
               "       buscalc --batch --variants FILE.json [--csv | --json] [--report ...] "
               "[--xlsx ...]\n"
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
        "make at most %lld scenarios in all, and at most %lld with --report.\n"
        "A variants file writes a row (or JSON line) per variant, its exit status\n"
        "as a sweep's; 2 for a file that cannot be read.\n",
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

// Reads the command line into its arguments; on a usage error returns the
// line that names the fault.
std::optional<std::string> ParseArguments(int argc, char** argv, BatchArguments& args)
{
    std::vector<std::string> given;  // names of the single-valued options seen
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        const Argument arg = SplitArgument(word);

        if (const RequestSwitch* option = RowNamed(kRequestSwitches, arg.name)) {
            if (auto fault = ApplySwitch(arg, args.*option->setting))
                return fault;
            continue;
        }
        if (const CheckField* box = CheckFieldByOption(arg.name)) {
            bool cleared = false;
            if (auto fault = ApplySwitch(arg, cleared))
                return fault;
            args.Inputs.*box->Member = false;
            args.InputOptions.emplace_back(arg.name);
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
            if (std::find(given.begin(), given.end(), name) != given.end())
                return "option '--" + name + "' is given more than once";
            given.push_back(name);
        }
        if (option != nullptr) {
            (args.*option->values).push_back(std::move(value));
            continue;
        }
        args.Inputs.*field->Member = std::move(value);
        args.InputOptions.push_back(name);
        if (field->Member == &CostInputs::BusCount)
            args.BusCountGiven = true;
        if (field->Member == &CostInputs::MileageAll)
            args.MileageGiven = true;
    }
    return std::nullopt;
}

// The last text of an option given at most once, or nullptr.
const std::string* Last(const std::vector<std::string>& texts)
{
    return texts.empty() ? nullptr : &texts.back();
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

// The command line's own inputs as a variant, so that --route-buses is
// resolved as a variant of routes is.
Variant VariantOfArguments(const BatchArguments& args)
{
    Variant variant;
    variant.Inputs = args.Inputs;
    variant.BusCountGiven = args.BusCountGiven;
    variant.MileageGiven = args.MileageGiven;
    if (const std::string* text = Last(args.RouteBuses))
        variant.RouteBuses = *text;
    return variant;
}

// The fault of --route-buses that cannot run with the rest of the command
// line; `routes` is its check as a variant.
std::optional<std::string> RouteBusesFault(const Variant& variant, const VariantScenario& routes,
    const std::vector<SweepAxisResult>& sweeps)
{
    if (routes.Refusal != VariantRefusal::None)
        return VariantRefusalLines(routes, variant).front();
    // The routes give both the mileage and the bus count it is driven by.
    for (const SweepAxisResult& sweep : sweeps) {
        const auto member = sweep.Ok() ? sweep.Axis.Field->Member : nullptr;
        if (member == &CostInputs::MileageAll || member == &CostInputs::BusCount)
            return "options '--route-buses' and '--sweep " + std::string(sweep.Axis.Field->Option)
                + "' exclude each other";
    }
    return std::nullopt;
}

// The fault of arguments that read but cannot run together, or nullopt.
std::optional<std::string> UsageFault(const BatchArguments& args, int jobs, const Variant& variant,
    const VariantScenario& routes, const std::vector<SweepAxisResult>& sweeps)
{
    if (args.Csv && args.Json)
        return "options '--csv' and '--json' exclude each other";
    if (const std::string* path = Last(args.Reports)) {
        // A name before the suffix too: ".pdf" alone names no file.
        if (path->starts_with("-"))
            return "the report '" + *path + "' looks like an option, not a file name";
        if (!EndsWithPdfSuffix(*path) || path->size() == kPdfSuffix.size())
            return "the report '" + *path + "' must be named FILE.pdf";
    }
    if (args.Sweeps.size() > kMaxSweeps)
        return "at most two options '--sweep'";
    if (!args.Jobs.empty() && jobs == 0)
        return "--jobs '" + args.Jobs.back() + "': give a number of threads from 1 to "
            + std::to_string(kMaxJobs);
    if (const std::string* path = Last(args.Xlsxs)) {
        if (path->starts_with("-"))
            return "the spreadsheet '" + *path + "' looks like an option, not a file name";
        if (!EndsWithSuffix(*path, XlsxSuffix) || path->size() == XlsxSuffix.size())
            return "the spreadsheet '" + *path + "' must be named FILE.xlsx";
    }
    if (!args.Variants.empty()) {
        // A variant's inputs come from its file alone.
        for (const std::string& other : {std::string("sweep"), std::string("route-buses")})
            if (!(other == "sweep" ? args.Sweeps : args.RouteBuses).empty())
                return "options '--variants' and '--" + other + "' exclude each other";
        if (!args.InputOptions.empty())
            return "options '--variants' and '--" + args.InputOptions.front()
                + "' exclude each other";
    }
    if (variant.RouteBuses)
        return RouteBusesFault(variant, routes, sweeps);
    return std::nullopt;
}

// The sweeps' axes, each read once; a malformed sweep gives its one line.
std::optional<std::string> GridFault(const BatchArguments& args,
    const std::vector<SweepAxisResult>& sweeps, std::vector<SweepAxis>& axes)
{
    for (std::size_t k = 0; k < sweeps.size(); ++k) {
        const SweepAxisResult& parsed = sweeps[k];
        if (!parsed.Ok())
            return parsed.Error;
        for (const SweepAxis& axis : axes)
            if (axis.Field == parsed.Axis.Field)
                return "--sweep '" + args.Sweeps[k] + "': the field is swept twice";
        axes.push_back(parsed.Axis);
    }
    int64_t count = 1;
    for (const SweepAxis& axis : axes)
        count *= axis.Range.Count;
    if (count > kMaxSweepScenarios)
        return "the sweeps make more than " + std::to_string(kMaxSweepScenarios) + " scenarios";
    if (!args.Reports.empty() && axes.size() > 1)
        return "--report charts one swept field: give at most one '--sweep'";
    if (!args.Reports.empty() && count > kMaxReportScenarios)
        return "--report charts at most " + std::to_string(kMaxReportScenarios) + " scenarios";
    if (!args.Xlsxs.empty() && count > MaxSheetScenarios)
        return "--xlsx holds at most " + std::to_string(MaxSheetScenarios) + " scenarios";
    return std::nullopt;
}

// What standard output gets: the single run's report as text or JSON, or
// a row per scenario.
enum class StdoutFormat { Report, ReportJson, Table, Csv, JsonLines };

// The run the command line asks for, worked out once and then only read:
// the inputs and the sweeps over them, the routes that gave the mileage,
// and where the results go.
struct BatchRequest {
    SweepGrid Grid;                        // the inputs as given and the swept fields
    std::vector<std::string> SweepRanges;  // each axis's "FROM..TO[/STEP]" as typed
    std::optional<RoutePlan> Routes;       // when the routes gave the mileage
    StdoutFormat Format = StdoutFormat::Report;
    std::optional<std::string> Report;  // the printable report's file
    std::optional<std::string> Xlsx;    // the spreadsheet's file
    int Jobs = 0;                       // 0: as many as the usable cores
    // A variants file: its name and its variants, instead of the grid.
    std::optional<std::string> VariantsFile;
    std::vector<Variant> Variants;
};

// Why a command line runs no scenario, and what it prints instead.
enum class StopKind {
    UsageError,  // its line, then the usage text on standard error: exit 2
    Help,        // the usage text on standard output: exit 0
    Malformed,   // its line: exit 2
    Refused,     // its lines: exit 1
};

struct BatchStop {
    StopKind Kind = StopKind::UsageError;
    std::vector<std::string> Lines;
};

using Resolution = std::variant<BatchRequest, BatchStop>;

// Works the arguments out into the request, each text read once, or into
// what stops the run.
Resolution ResolveRequest(const BatchArguments& args)
{
    std::vector<SweepAxisResult> sweeps;
    for (const std::string& sweep : args.Sweeps)
        sweeps.push_back(ParseSweepAxis(sweep));
    const Variant variant = VariantOfArguments(args);
    RouteBuses buses {};
    VariantScenario routes = CheckVariant(variant, buses);
    const int jobs = args.Jobs.empty() ? 0 : ReadJobCount(args.Jobs.back());

    if (auto fault = UsageFault(args, jobs, variant, routes, sweeps))
        return BatchStop {StopKind::UsageError, {std::move(*fault)}};
    if (args.Help)
        return BatchStop {StopKind::Help, {}};

    BatchRequest request;
    if (auto malformed = GridFault(args, sweeps, request.Grid.Axes))
        return BatchStop {StopKind::Malformed, {std::move(*malformed)}};
    for (const std::string& sweep : args.Sweeps)
        request.SweepRanges.push_back(sweep.substr(sweep.find('=') + 1));
    if (variant.RouteBuses) {
        // A file that cannot be read or a route that cannot be driven gives
        // the checker's lines.
        PlanVariantRoutes(routes, buses, ".");
        if (routes.Refusal != VariantRefusal::None)
            return BatchStop {StopKind::Refused, VariantRefusalLines(routes, variant)};
        request.Routes = std::move(routes.Plan);
    }
    request.Grid.Base = std::move(routes.Inputs);
    request.Grid.BusCountGiven = routes.BusCountGiven;
    // The CSV, the spreadsheet and the chart write the scenarios' values
    // only; the table and the JSON lines their texts too.
    request.Grid.Texts = args.Csv ? ResultTexts::Skipped : ResultTexts::Written;
    if (const std::string* path = Last(args.Variants)) {
        VariantsReading reading = ReadVariantsFile(*path);
        if (!reading.Ok())
            return BatchStop {StopKind::Malformed, {VariantsFaultLine(*path, reading)}};
        if (!args.Reports.empty()
            && static_cast<int64_t>(reading.Variants.size()) > kMaxReportScenarios)
            return BatchStop {StopKind::Malformed,
                {"--report charts at most " + std::to_string(kMaxReportScenarios) + " scenarios"}};
        request.VariantsFile = *path;
        request.Variants = std::move(reading.Variants);
    }
    const bool sweep = !request.Grid.Axes.empty() || args.Csv || request.VariantsFile;
    request.Format = args.Csv ? StdoutFormat::Csv
        : sweep && args.Json  ? StdoutFormat::JsonLines
        : sweep               ? StdoutFormat::Table
        : args.Json           ? StdoutFormat::ReportJson
                              : StdoutFormat::Report;
    if (const std::string* path = Last(args.Reports))
        request.Report = *path;
    if (const std::string* path = Last(args.Xlsxs))
        request.Xlsx = *path;
    request.Jobs = jobs;
    return request;
}

// Prints what stops the run; returns its exit status.
int PrintStop(const BatchStop& stop)
{
    for (const std::string& line : stop.Lines)
        std::fprintf(stderr, "buscalc: %s\n", line.c_str());
    switch (stop.Kind) {
    case StopKind::UsageError:
        PrintUsage(stderr);
        return 2;
    case StopKind::Help:
        PrintUsage(stdout);
        return CloseStandardOutput("buscalc", 0);
    case StopKind::Malformed:
        return 2;
    case StopKind::Refused:
        return 1;
    }
    return 2;
}

// The files a run writes: the report and the spreadsheet when asked for,
// declared with the files it reads and opened before any scenario is
// computed, and committed together at the end. They take the scenarios in
// order as they come: the spreadsheet a row each, the report's chart a
// point for each Done one.
struct BatchOutputs {
    OutputRun Run;
    OutputFile* Report = nullptr;
    OutputFile* Sheet = nullptr;
    std::unique_ptr<ScenarioWorkbook> Book;
    const SweepAxis* ChartAxis = nullptr;  // the one swept field the report charts
    bool ChartsVariants = false;           // the report charts the variants by name
    std::vector<ReportChartPoint> Chart;
    int64_t Taken = 0;     // scenarios taken so far
    bool AnyDone = false;  // of those taken

    explicit BatchOutputs(const BatchRequest& request)
        : Run(InputsOf(request))
    {
        if (request.Report)
            Report = &Run.Add(*request.Report);
        if (request.Xlsx)
            Sheet = &Run.Add(*request.Xlsx);
        if (Report != nullptr && request.Grid.Axes.size() == 1)
            ChartAxis = &request.Grid.Axes[0];
        ChartsVariants = Report != nullptr && request.VariantsFile;
    }

    // The files the run reads, which no output may overwrite.
    static std::vector<std::string> InputsOf(const BatchRequest& request)
    {
        const bool routes = request.Routes
            || std::any_of(request.Variants.begin(), request.Variants.end(),
                [](const Variant& variant) { return variant.RouteBuses.has_value(); });
        std::vector<std::string> inputs = routes ? townInputs() : std::vector<std::string> {};
        if (request.VariantsFile)
            inputs.push_back(*request.VariantsFile);
        return inputs;
    }

    // Whether the files want the scenarios themselves, not only the lines.
    bool TakesScenarios() const { return Book != nullptr || Report != nullptr; }

    void Take(const Scenario& scenario)
    {
        ++Taken;
        const bool done = scenario.Result.Outcome == CalcOutcome::Done;
        AnyDone = AnyDone || done;
        if (Book)
            Book->Add(scenario);
        if (ChartAxis != nullptr && done)
            Chart.push_back(ChartPointOf(scenario.Texts[0],
                AxisNumber(*ChartAxis, scenario.Texts[0]), scenario.Result.Report));
        if (ChartsVariants && done)
            Chart.push_back(
                ChartPointOf(scenario.Name, static_cast<double>(Taken), scenario.Result.Report));
    }

    // A sweep or a set of variants with none Done has no report and no
    // spreadsheet to show: they are abandoned with one line, and the run
    // ends with status 1. False when there is no such file or some
    // scenario is Done.
    bool AbandonWithoutDone()
    {
        if (AnyDone || (Report == nullptr && Sheet == nullptr))
            return false;
        AbandonSaying("no scenario is done");
        return true;
    }

    // Leaves the report and the spreadsheet as they were, with the line
    // "buscalc: WHY, so 'r.pdf' and 'b.xlsx' are not written"; the line
    // is WHY alone when the run has neither.
    void AbandonSaying(const char* why)
    {
        std::string names;
        for (const OutputFile* file : {Report, Sheet})
            if (file != nullptr)
                names += (names.empty() ? "'" : " and '") + file->Name() + "'";
        if (names.empty())
            std::fprintf(stderr, "buscalc: %s\n", why);
        else
            std::fprintf(stderr, "buscalc: %s, so %s %s not written\n", why, names.c_str(),
                Report != nullptr && Sheet != nullptr ? "are" : "is");
        for (OutputFile* file : {Report, Sheet})
            if (file != nullptr)
                file->Abandon();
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
int OpenOutputs(BatchOutputs& outputs, const SweepGrid& grid, bool variants)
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
    outputs.Book = variants ? ScenarioWorkbook::StartVariants(*outputs.Sheet, fault)
                            : ScenarioWorkbook::Start(*outputs.Sheet, grid, fault);
    if (!outputs.Book) {
        std::fprintf(stderr, "buscalc: %s\n", fault.c_str());
        return 1;
    }
    return 0;
}

// The routes' sum and each route's timetable, for a report of `inputs`:
// the one way the routes reach the printable report.
void AddRoutes(ReportData& data, const std::optional<RoutePlan>& routes, const CostInputs& inputs)
{
    if (!routes)
        return;
    data.MileageFormula = routes->Formula;
    data.RouteTimetables = PlanTimetables(*routes, inputs);
}

// Ends the spreadsheet with the inputs as given (`base`, computed from
// them), each swept field shown by its sweep, and the cost by part of the
// inputs as given.
void FinishWorkbook(ScenarioWorkbook& book, const BatchRequest& request, const Scenario& base)
{
    SheetInputs sheet;
    sheet.Inputs = ReportInputLines(base.Inputs);
    if (request.Routes) {
        sheet.MileageFormula = request.Routes->Formula;
        sheet.RouteTimetables = PlanTimetables(*request.Routes, base.Inputs);
    }
    sheet.SweepTexts = request.SweepRanges;
    if (base.Result.Outcome == CalcOutcome::Done)
        sheet.Base = &base.Result.Report;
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

// What a source of scenarios (a single run, a sweep, a set of variants)
// leaves once it has written its lines and given each scenario to the
// outputs: whether all were Done, and how the spreadsheet and the printable
// report end.
struct WrittenScenarios {
    bool AllDone = true;
    // A sweep or a set of variants with none Done abandons its files; a
    // single run keeps its spreadsheet.
    bool AbandonsWithoutDone = true;
    std::function<void(ScenarioWorkbook&)> FinishBook;
    // The printable report's data; nullopt leaves the report out, the
    // source having said why where there is something to say.
    std::function<std::optional<ReportData>()> ReportOf;
};

// The tail of every run: the standard output's check, the rule of none
// Done, the spreadsheet, the printable report, the commit and the status.
int FinishRun(const WrittenScenarios& written, BatchOutputs& outputs, ReportRenderer renderReport)
{
    if (!StandardOutputWritten())
        return 1;
    int status = written.AllDone ? 0 : 1;
    if (written.AbandonsWithoutDone && outputs.AbandonWithoutDone())
        return std::max(CommitOutputs(outputs), 1);
    if (outputs.Book)
        written.FinishBook(*outputs.Book);
    if (outputs.Report) {
        if (const std::optional<ReportData> data = written.ReportOf()) {
            RenderReport(renderReport, *data, outputs);
        } else {
            outputs.Report->Abandon();
            status = 1;
        }
    }
    const int committed = CommitOutputs(outputs);
    return status != 0 ? status : committed;
}

// The inputs as given, computed as a single run computes them.
Scenario BaseScenario(const BatchRequest& request)
{
    Scenario base;
    base.Inputs = request.Grid.Base;
    base.Result = ComputeScenario(base.Inputs, request.Grid.BusCountGiven);
    return base;
}

// One report, as text or JSON, and the printable report and the
// spreadsheet when asked for.
int RunSingle(const BatchRequest& request, BatchOutputs& outputs, ReportRenderer renderReport)
{
    const Scenario scenario = BaseScenario(request);
    const CostInputs& inputs = scenario.Inputs;
    const CalcResult& result = scenario.Result;
    // Each route's timetable follows the report of the routes.
    const std::vector<RouteTimetable> timetables
        = request.Routes ? PlanTimetables(*request.Routes, inputs) : std::vector<RouteTimetable> {};
    if (request.Format == StdoutFormat::ReportJson && request.Routes)
        std::printf(
            "%s\n", WithRoutesJson(OutcomeJson(result), *request.Routes, &timetables).c_str());
    else if (request.Format == StdoutFormat::ReportJson)
        std::printf("%s\n", OutcomeJson(result).c_str());
    else if (result.Outcome == CalcOutcome::Done) {
        PrintReport(result.Report);
        if (request.Routes)
            std::fputs(RouteTimetablesText(timetables).c_str(), stdout);
    } else
        std::fprintf(stderr, "%s\n", result.Message.c_str());
    // A failed standard output holds back the files, as a sweep's does:
    // the run's outputs are written together or not at all.
    if (!StandardOutputWritten())
        return 1;
    outputs.Take(scenario);
    WrittenScenarios written;
    written.AllDone = result.Outcome == CalcOutcome::Done;
    written.AbandonsWithoutDone = false;
    written.FinishBook = [&](ScenarioWorkbook& book) { FinishWorkbook(book, request, scenario); };
    // A scenario that is not Done has said why on its own.
    written.ReportOf = [&]() -> std::optional<ReportData> {
        if (result.Outcome != CalcOutcome::Done)
            return std::nullopt;
        ReportData data = ReportForInputs(inputs, result.Report);
        AddRoutes(data, request.Routes, inputs);
        return data;
    };
    return FinishRun(written, outputs, renderReport);
}

// The rows' format of a sweep or a set of variants.
SweepFormat RowFormat(const BatchRequest& request)
{
    return request.Format == StdoutFormat::Csv      ? SweepFormat::Csv
        : request.Format == StdoutFormat::JsonLines ? SweepFormat::JsonLines
                                                    : SweepFormat::Table;
}

// Every scenario of the grid, a line each as it is computed; true when all
// are Done. Once a line does not get there (a consumer that stopped
// reading), no later one will: the walk stops, and the run fails.
bool WalkScenarios(const BatchRequest& request, BatchOutputs& outputs)
{
    const SweepGrid& grid = request.Grid;
    ScenarioWriter writer = StartScenarioOutput(grid, RowFormat(request), stdout);
    if (request.Routes)
        writer.Routes = &*request.Routes;
    bool allDone = true;
    const int jobs = request.Jobs > 0 ? request.Jobs : UsableCores();
    if (jobs == 1) {
        WalkSweep(grid, [&](const Scenario& scenario) {
            WriteScenario(writer, scenario, stdout);
            outputs.Take(scenario);
            allDone = allDone && scenario.Result.Outcome == CalcOutcome::Done;
            return std::ferror(stdout) == 0;
        });
        return allDone;
    }
    // The spreadsheet and the chart take the scenarios in grid order. The
    // blocks are handed on and cut on different threads.
    std::atomic<bool> failed = false;
    const SweepWorkers workers {jobs, BlockScenariosFor(ScenarioCount(grid), jobs)};
    WalkSweepInBlocks(
        grid, writer, outputs.TakesScenarios(), workers,
        [&](const SweepBlock& block) {
            std::fwrite(block.Lines.data(), 1, block.Lines.size(), stdout);
            for (const Scenario& scenario : block.Kept)
                outputs.Take(scenario);
            allDone = allDone && block.AllDone;
            if (std::ferror(stdout) != 0)
                failed = true;
        },
        [&] { return !failed; });
    return allDone;
}

// Every scenario of the grid, a line each; the printable report shows the
// inputs as given, its chart against the one swept field.
int RunSweep(const BatchRequest& request, BatchOutputs& outputs, ReportRenderer renderReport)
{
    WrittenScenarios written;
    written.AllDone = WalkScenarios(request, outputs);
    // The inputs as given, once, for both files.
    std::optional<Scenario> base;
    const auto baseScenario = [&]() -> const Scenario& {
        if (!base)
            base = BaseScenario(request);
        return *base;
    };
    written.FinishBook
        = [&](ScenarioWorkbook& book) { FinishWorkbook(book, request, baseScenario()); };
    written.ReportOf = [&]() -> std::optional<ReportData> {
        const Scenario& given = baseScenario();
        if (given.Result.Outcome != CalcOutcome::Done) {
            std::fprintf(stderr, "buscalc: no report: %s\n", given.Result.Message.c_str());
            return std::nullopt;
        }
        // Without a swept field the fares go against the fuel price, as
        // for a single run.
        ReportData data = outputs.ChartAxis != nullptr
            ? ReportWithoutFares(given.Inputs, given.Result.Report)
            : ReportForInputs(given.Inputs, given.Result.Report);
        AddRoutes(data, request.Routes, given.Inputs);
        // Each swept field's line shows its sweep, not its text as given.
        for (std::size_t a = 0; a < request.Grid.Axes.size(); ++a)
            for (std::size_t k = 0; k < InputFields().size(); ++k)
                if (&InputFields()[k] == request.Grid.Axes[a].Field)
                    data.Inputs[k].Text = SweptInputText(request.SweepRanges[a]);
        if (outputs.ChartAxis != nullptr) {
            data.ChartAxisCaption = SweepChartCaption(*outputs.ChartAxis);
            data.Chart = std::move(outputs.Chart);
        }
        return data;
    };
    return FinishRun(written, outputs, renderReport);
}

// A variant's row: its name, its result or its refusal as a result that is
// not Done, and its routes as its single run's JSON has them.
Scenario VariantRow(const Variant& variant, const VariantScenario& computed)
{
    Scenario row;
    row.Name = variant.Name;
    row.Inputs = computed.Inputs;
    if (computed.Refusal != VariantRefusal::None) {
        std::string message;
        for (const std::string& line : VariantRefusalLines(computed, variant))
            message += (message.empty() ? "" : "; ") + line;
        // The routes' files are not the inputs' fault.
        const CalcOutcome outcome = computed.Refusal == VariantRefusal::RoutesUndrivable
            ? CalcOutcome::Error
            : CalcOutcome::InvalidInput;
        row.Result = {outcome, {}, std::move(message)};
        return row;
    }
    row.Result = computed.Result;
    if (computed.Plan) {
        const std::vector<RouteTimetable> timetables = PlanTimetables(*computed.Plan, row.Inputs);
        AppendRoutesJsonMembers(row.JsonMembers, *computed.Plan, &timetables);
    }
    return row;
}

// Every variant of the file, a line each as it is computed; the printable
// report shows the first Done variant, its chart the Done variants by name.
int RunVariants(const BatchRequest& request, BatchOutputs& outputs, ReportRenderer renderReport)
{
    std::vector<std::string> names;
    for (const Variant& variant : request.Variants)
        names.push_back(variant.Name);
    ScenarioWriter writer = StartVariantOutput(names, RowFormat(request), stdout);
    bool allDone = true;
    std::optional<VariantScenario> shown;  // the first Done variant
    std::vector<SheetVariant> sheet;
    for (const Variant& variant : request.Variants) {
        VariantScenario computed = ComputeVariant(variant, ".");
        const Scenario row = VariantRow(variant, computed);
        WriteScenario(writer, row, stdout);
        outputs.Take(row);
        const bool done = row.Result.Outcome == CalcOutcome::Done;
        allDone = allDone && done;
        if (outputs.Book)
            sheet.push_back({variant.Name, ReportInputLines(row.Inputs),
                computed.Plan ? computed.Plan->Formula : std::string()});
        if (done && !shown)
            shown = std::move(computed);
        // No later line would get there either.
        if (std::ferror(stdout) != 0)
            break;
    }
    WrittenScenarios written;
    written.AllDone = allDone;
    written.FinishBook = [&](ScenarioWorkbook& book) { book.FinishVariants(sheet); };
    // Once past the rule of none Done, some variant is Done.
    written.ReportOf = [&]() -> std::optional<ReportData> {
        ReportData data = ReportWithoutFares(shown->Inputs, shown->Result.Report);
        AddRoutes(data, shown->Plan, shown->Inputs);
        data.ChartAxisCaption = std::string(kVariantsChartCaption) + " «" + shown->Name + "»)";
        data.Chart = std::move(outputs.Chart);
        return data;
    };
    return FinishRun(written, outputs, renderReport);
}

// Closes standard output, checked to the end. A run stops writing its
// files once its lines did not get there (a full disk, a consumer that
// stopped reading: each run checks before it commits), so a failure here
// leaves the report and the spreadsheet as they were, and the one line
// says so.
int EndStandardOutput(BatchOutputs& outputs, int status)
{
    if (StandardOutputWritten())
        return CloseStandardOutput("buscalc", status);
    outputs.AbandonSaying("cannot write to standard output");
    std::fclose(stdout);
    return 1;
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
    LetClosedPipesFail();
    BatchArguments args;
    const std::optional<std::string> fault = ParseArguments(argc, argv, args);
    const Resolution resolution
        = fault ? Resolution {BatchStop {StopKind::UsageError, {*fault}}} : ResolveRequest(args);
    if (const BatchStop* stop = std::get_if<BatchStop>(&resolution))
        return PrintStop(*stop);
    const BatchRequest& request = std::get<BatchRequest>(resolution);

    BatchOutputs outputs(request);
    if (const int refused = OpenOutputs(outputs, request.Grid, request.VariantsFile.has_value());
        refused != 0)
        return refused;
    const bool single
        = request.Format == StdoutFormat::Report || request.Format == StdoutFormat::ReportJson;
    const int status = request.VariantsFile ? RunVariants(request, outputs, renderReport)
        : single                            ? RunSingle(request, outputs, renderReport)
                                            : RunSweep(request, outputs, renderReport);
    return EndStandardOutput(outputs, status);
}
