// The batch command line: options from the field table, one calculation as
// the form would run it, and the report as text or JSON.

#include "batch.h"

#include "cost_model.h"
#include "fields.h"
#include "report_json.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct BatchRequest {
    CostInputs inputs;
    bool busCountGiven = false;
    bool batch = false;
    bool json = false;
    bool help = false;
};

// Switches of the command line itself; the check boxes' switches come from
// the field table.
struct RequestSwitch {
    const char* name;
    bool BatchRequest::*setting;
    bool windowless;   // asks for the mode without windows
    const char* help;  // nullptr: not listed in the usage text
};

constexpr RequestSwitch RequestSwitches[] = {
    {"batch", &BatchRequest::batch, true, nullptr},
    {"json", &BatchRequest::json, false, "one JSON object on standard output"},
    {"help", &BatchRequest::help, true, "this text"},
};

const RequestSwitch* RequestSwitchNamed(std::string_view name)
{
    for (const RequestSwitch& candidate : RequestSwitches)
        if (name == candidate.name)
            return &candidate;
    return nullptr;
}

// One command-line word: "--name", "--name=value", or something else.
struct Argument {
    std::string_view name;                   // without the dashes; empty if none
    std::optional<std::string_view> value;   // the text after "=", if any
};

Argument SplitArgument(std::string_view arg)
{
    if (!arg.starts_with("--"))
        return {};
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(2, equals == std::string_view::npos ? equals : equals - 2);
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
               "       buscalc --help\n"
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
    for (const RequestSwitch& option : RequestSwitches) {
        if (option.help == nullptr)
            continue;
        PrintOptionLine(out, option.name, option.help);
        std::fputc('\n', out);
    }
    std::fputs("\nExit status: 0 report done, 1 invalid input or error, 2 usage error.\n", out);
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

        if (const RequestSwitch* option = RequestSwitchNamed(arg.name)) {
            if (auto fault = ApplySwitch(arg, request.*option->setting))
                return fault;
            continue;
        }
        if (const CheckField* box = CheckFieldByOption(arg.name)) {
            bool cleared = false;
            if (auto fault = ApplySwitch(arg, cleared))
                return fault;
            request.inputs.*box->Member = false;
            continue;
        }
        const InputField* field = InputFieldByOption(arg.name);
        if (field == nullptr) {
            if (word.starts_with("-"))
                return "unknown option '" + std::string(word) + "'";
            return "unexpected argument '" + std::string(word) + "'";
        }
        if (arg.value) {
            request.inputs.*field->Member = std::string(*arg.value);
        } else if (i + 1 < argc) {
            // Taken as it stands, so "-" and negative numbers work as values.
            request.inputs.*field->Member = argv[++i];
        } else {
            return "option '--" + std::string(arg.name) + "' needs a value";
        }
        if (field->Member == &CostInputs::BusCount)
            request.busCountGiven = true;
    }
    return std::nullopt;
}

// One calculation as the form would run it right after start: the bus count
// proposed unless given, and the guard set to the count in use, so batch
// never warns. A count that does not read leaves the guard unarmed and
// Calculate reports the text in its own order.
CalcResult ComputeReport(CostInputs inputs, bool busCountGiven)
{
    if (!busCountGiven) {
        const TextResult proposal = ProposeBusCount(inputs.Students, inputs.BusCapacity);
        if (!proposal.ok())
            return {CalcOutcome::Error, {}, proposal.error};
        inputs.BusCount = proposal.text;
    }
    BusCountGuard guard;
    InitGuard(guard, inputs.BusCount);
    return Calculate(inputs, guard);
}

// The results form as text: each caption with its result, then the timetable.
void PrintReport(const CostReport& r)
{
    for (const ResultField& field : ResultFields())
        std::printf("%s\t%s\n", field.Caption, (r.*field.Text).c_str());
    std::printf("\n%s\n", kScheduleHeading);
    std::printf("\t%s\t%s\n", kDepartureHeading, kArrivalHeading);
    for (const ScheduleRow& row : r.Schedule)
        std::printf("%s\t%s\t%s\n", SpeedCaption(row.SpeedKmh).c_str(), row.DepartureText.c_str(),
                    row.ArrivalText.c_str());
}

}  // namespace

bool IsBatchInvocation(int argc, char** argv)
{
    // "--batch=..." counts too, so that it ends as a usage error instead of
    // opening a window (or failing for want of a display).
    for (int i = 1; i < argc; ++i) {
        const RequestSwitch* option = RequestSwitchNamed(SplitArgument(argv[i]).name);
        if (option != nullptr && option->windowless)
            return true;
    }
    return false;
}

int RunBatch(int argc, char** argv)
{
    BatchRequest request;
    if (const std::optional<std::string> fault = ParseArguments(argc, argv, request)) {
        std::fprintf(stderr, "buscalc: %s\n", fault->c_str());
        PrintUsage(stderr);
        return 2;
    }
    if (request.help) {
        PrintUsage(stdout);
        return 0;
    }

    const CalcResult result = ComputeReport(request.inputs, request.busCountGiven);
    if (request.json)
        std::printf("%s\n", OutcomeJson(result).c_str());
    else if (result.outcome == CalcOutcome::Done)
        PrintReport(result.report);
    else
        std::fprintf(stderr, "%s\n", result.message.c_str());
    return result.outcome == CalcOutcome::Done ? 0 : 1;
}
