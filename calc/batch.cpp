/*
 * Runs the calculator once from the command line, without a window. RunBatch first has
 * ParseArguments fill a BatchRequest by matching each argument against two tables. One table maps
 * value options to CostInputs text fields through member pointers, and the other maps flags to
 * BatchRequest booleans. ComputeReport then proposes a bus count if none was given, arms the guard
 * and calls Calculate. The result is printed either as captioned tab-separated lines or as one
 * JSON object, and the exit code tells usage errors (2) from failed calculations (1).
 */
#include "batch.h"

#include "cost_model.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// One option that sets a field text, named as on the command line.
struct FieldOption {
    const char* name;
    // Member pointer into CostInputs, so one loop can both store a parsed value and print that
    // field's default in the usage text.
    std::string CostInputs::*field;
    const char* meaning;
};

// Table order is the order of the usage lines. Names are compared exactly with the part of an
// argument before its first '='.
constexpr FieldOption FieldOptions[] = {
    {"--students", &CostInputs::Students, "number of students"},
    {"--bus-capacity", &CostInputs::BusCapacity, "seats of one bus"},
    {"--bus-count", &CostInputs::BusCount, "buses in service (default: the proposal)"},
    {"--mileage-all", &CostInputs::MileageAll, "km per day, all buses, to the destination"},
    {"--mileage-to-parking", &CostInputs::MileageToParking, "km per day, one bus, to its parking place"},
    {"--fuel-rate", &CostInputs::FuelRate, "litres per 100 km"},
    {"--fuel-price", &CostInputs::FuelPrice, "roubles per litre"},
    {"--driver-salary", &CostInputs::DriverSalary, "roubles per month per driver"},
    {"--conductor-salary", &CostInputs::ConductorSalary, "roubles per month per conductor"},
    {"--depreciation", &CostInputs::Depreciation, "roubles per month per bus"},
    {"--work-days", &CostInputs::WorkDays, "working days per month"},
    {"--class-start", &CostInputs::ClassStart, "time classes begin, HH:MM"},
};

// busCountGiven tells ComputeReport whether to keep BusCount or replace it with the proposal. The
// two no-flags are copied inverted into inputs only once parsing has finished.
struct BatchRequest {
    CostInputs inputs;
    bool busCountGiven = false;
    bool batch = false;
    bool json = false;
    bool help = false;
    bool noConductor = false;
    bool noDepreciation = false;
};

// Options that take no value.
struct FlagOption {
    const char* name;
    bool BatchRequest::*setting;
};

constexpr FlagOption FlagOptions[] = {
    {"--batch", &BatchRequest::batch},
    {"--json", &BatchRequest::json},
    {"--help", &BatchRequest::help},
    {"--no-conductor", &BatchRequest::noConductor},
    {"--no-depreciation", &BatchRequest::noDepreciation},
};

// Defaults come from a default-constructed CostInputs. BusCount shows none, since it is proposed
// from students and capacity.
void PrintUsage(std::FILE* out)
{
    const CostInputs defaults;
    std::fputs("Usage: buscalc --batch [--json] [OPTIONS]\n"
               "       buscalc --help\n"
               "       buscalc --version\n"
               "Computes one report without opening a window. Values are typed as in the\n"
               "form: decimal comma, no blanks (--students 450 or --students=450).\n\n",
               out);
    for (const FieldOption& option : FieldOptions) {
        const std::string& text = defaults.*option.field;
        std::fprintf(out, "  %-22s %s", option.name, option.meaning);
        if (option.field != &CostInputs::BusCount)
            std::fprintf(out, " (default \"%s\")", text.c_str());
        std::fputc('\n', out);
    }
    std::fputs("  --no-conductor         no conductor on the buses\n"
               "  --no-depreciation      no depreciation\n"
               "  --json                 one JSON object on standard output\n"
               "  --help                 this text\n\n"
               "Exit status: 0 report done, 1 invalid input or error, 2 usage error.\n",
               out);
}

// Reads the command line into a request; on a usage error returns the line
// that names the fault.
std::optional<std::string> ParseArguments(int argc, char** argv, BatchRequest& request)
{
    // Each argument is split at its first '='. For example, "--fuel-price=12,5" gives the name
    // "--fuel-price" and the value "12,5", while "--fuel-price 12,5" takes the value from the next
    // argument.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const bool hasInlineValue = equals != std::string_view::npos;

        const FlagOption* flag = nullptr;
        for (const FlagOption& candidate : FlagOptions)
            if (name == candidate.name)
                flag = &candidate;
        if (flag != nullptr) {
            // A flag written with '=', such as "--json=1", is a usage error.
            if (hasInlineValue)
                return "option '" + std::string(name) + "' takes no value";
            request.*flag->setting = true;
            continue;
        }

        const FieldOption* option = nullptr;
        for (const FieldOption& candidate : FieldOptions)
            if (name == candidate.name)
                option = &candidate;
        if (option == nullptr) {
            if (arg.starts_with("-"))
                return "unknown option '" + std::string(arg) + "'";
            return "unexpected argument '" + std::string(arg) + "'";
        }

        std::string value;
        if (hasInlineValue) {
            // "--students=" stores an empty text, which is passed on as it stands.
            value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < argc) {
            // Taken as it stands, so "-" and negative numbers work as values.
            value = argv[++i];
        } else {
            return "option '" + std::string(name) + "' needs a value";
        }
        // A repeated option overwrites the earlier value, so the last one wins.
        request.inputs.*option->field = std::move(value);
        if (option->field == &CostInputs::BusCount)
            request.busCountGiven = true;
    }
    // Set after the loop, so flags may appear in any position.
    request.inputs.WithConductor = !request.noConductor;
    request.inputs.WithDepreciation = !request.noDepreciation;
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
        // A proposal that fails, for example on students text that does not read, ends as Error
        // with the proposal's message and an empty report; Calculate is not run.
        if (!proposal.ok())
            return {CalcOutcome::Error, {}, proposal.error};
        inputs.BusCount = proposal.text;
    }
    BusCountGuard guard;
    InitGuard(guard, inputs.BusCount);
    return Calculate(inputs, guard);
}

// JSON string literal; bytes that are not valid UTF-8 become U+FFFD, so the
// output stays valid whatever was pasted into a field.
std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            // Length of a well-formed sequence starting here, or 0.
            std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                                 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
            for (std::size_t k = 1; k < length; ++k) {
                // Reading past the end yields 0, which fails the continuation test, so a sequence
                // cut off at the end of the text is rejected.
                const unsigned char next = i + k < text.size() ? text[i + k] : 0;
                bool ok = (next & 0xC0) == 0x80;
                // Refuse overlong forms, surrogates and code points past U+10FFFF.
                if (k == 1 && ((c == 0xE0 && next < 0xA0) || (c == 0xED && next > 0x9F) ||
                               (c == 0xF0 && next < 0x90) || (c == 0xF4 && next > 0x8F)))
                    ok = false;
                // Setting length to 0 also ends the loop, because k < 0 never holds.
                if (!ok)
                    length = 0;
            }
            if (length == 0) {
                // Only the lead byte is replaced; the bytes after it are examined again one by
                // one. For example, a trailing "\xE2\x82" becomes two U+FFFD escapes: the E2 fails
                // on the missing third byte, then the lone 0x82 has length 0.
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
        }
    }
    return out + "\"";
}

// Shortest text that reads back as the same number.
template <class Number>
std::string JsonNumber(Number value)
{
    char buffer[64];
    // Without a format argument, to_chars gives plain decimal for integers and the shortest
    // round-tripping form for floating types.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

template <class Number>
std::string JsonAmount(const char* name, Number value, const std::string& text)
{
    // Produces, for example, "MoneyDay":{"value":…,"text":"…"}, pairing the number with the text
    // the form shows.
    return JsonString(name) + ":{\"value\":" + JsonNumber(value) + ",\"text\":" + JsonString(text) + "}";
}

std::string ReportJson(const CostReport& r)
{
    std::string out = "{\"outcome\":\"Done\",";
    out += JsonAmount("Payment", r.Payment, r.PaymentText) + ",";
    out += JsonAmount("PaymentRecommendedA", r.PaymentRecommendedA, r.PaymentRecommendedAText) + ",";
    out += JsonAmount("PaymentRecommendedC", r.PaymentRecommendedC, r.PaymentRecommendedCText) + ",";
    out += JsonAmount("TicketPrice", r.TicketPrice, r.TicketPriceText) + ",";
    out += JsonAmount("MoneyDay", r.MoneyDay, r.MoneyDayText) + ",";
    out += JsonAmount("MoneyMonth", r.MoneyMonth, r.MoneyMonthText) + ",";
    out += "\"Schedule\":[";
    // Rows are joined with commas and kept in Schedule order; an empty schedule gives [].
    for (std::size_t k = 0; k < r.Schedule.size(); ++k) {
        const ScheduleRow& row = r.Schedule[k];
        out += k == 0 ? "{" : ",{";
        out += "\"SpeedKmh\":" + JsonNumber(row.SpeedKmh);
        out += ",\"Departure\":" + JsonNumber(row.Departure);
        out += ",\"Arrival\":" + JsonNumber(row.Arrival);
        out += ",\"DepartureText\":" + JsonString(row.DepartureText);
        out += ",\"ArrivalText\":" + JsonString(row.ArrivalText) + "}";
    }
    return out + "]}";
}

// Values outside the listed cases also fall through to "Error".
const char* OutcomeName(CalcOutcome outcome)
{
    switch (outcome) {
    case CalcOutcome::Done: return "Done";
    case CalcOutcome::InvalidInput: return "InvalidInput";
    // Batch never arms a warning, but the name is there should it happen.
    case CalcOutcome::BusCountChanged: return "BusCountChanged";
    case CalcOutcome::Error: break;
    }
    return "Error";
}

// The results form's captions beside each text, and its timetable headings.
void PrintReport(const CostReport& r)
{
    // Pointers to the report's texts avoid copying them; each line is printed as caption, tab,
    // text.
    const std::pair<const char*, const std::string*> lines[] = {
        {"Себестоимость проезда одного студента:", &r.PaymentText},
        {"Рекомендованная стоимость проезда одного студента из Автозаводского района",
         &r.PaymentRecommendedAText},
        {"Рекомендованная стоимость проезда одного студента из Центрального района",
         &r.PaymentRecommendedCText},
        {"Рекомендованная стоимость единого проездного билета на один месяц", &r.TicketPriceText},
        {"Общие минимальные затраты университета, рублей в день, включая зарплату персонала",
         &r.MoneyDayText},
        {"Общие минимальные затраты университета, рублей в месяц, включая зарплату персонала",
         &r.MoneyMonthText},
    };
    for (const auto& [caption, text] : lines)
        std::printf("%s\t%s\n", caption, text->c_str());
    std::printf("\nПримерное расписание движение автобусов\n");
    std::printf("\tВремя отъезда с депо\tВремя приезда в университет\n");
    for (const ScheduleRow& row : r.Schedule)
        std::printf("При средней скорости %d км/ч\t%s\t%s\n", static_cast<int>(row.SpeedKmh),
                    row.DepartureText.c_str(), row.ArrivalText.c_str());
}

}  // namespace

bool IsBatchInvocation(int argc, char** argv)
{
    // "--batch=..." counts too, so that it ends as a usage error instead of
    // opening a window (or failing for want of a display).
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::string_view name = arg.substr(0, arg.find('='));
        if (name == "--batch" || name == "--help")
            return true;
    }
    return false;
}

// Usage faults print the fault and the usage text to stderr and exit with 2. --help exits with 0,
// a report that is done exits with 0, and any other outcome exits with 1.
int RunBatch(int argc, char** argv)
{
    BatchRequest request;
    if (const std::optional<std::string> fault = ParseArguments(argc, argv, request)) {
        std::fprintf(stderr, "buscalc: %s\n", fault->c_str());
        PrintUsage(stderr);
        return 2;
    }
    // Help is checked only after parsing, so "--help --bogus" ends as a usage error with status 2.
    if (request.help) {
        PrintUsage(stdout);
        return 0;
    }

    const CalcResult result = ComputeReport(request.inputs, request.busCountGiven);
    // In JSON mode a failed outcome still goes to standard output, as {"outcome":…,"message":…};
    // in text mode only the message goes to standard error.
    if (request.json) {
        if (result.outcome == CalcOutcome::Done)
            std::printf("%s\n", ReportJson(result.report).c_str());
        else
            std::printf("{\"outcome\":\"%s\",\"message\":%s}\n", OutcomeName(result.outcome),
                        JsonString(result.message).c_str());
    } else if (result.outcome == CalcOutcome::Done) {
        PrintReport(result.report);
    } else {
        std::fprintf(stderr, "%s\n", result.message.c_str());
    }
    return result.outcome == CalcOutcome::Done ? 0 : 1;
}
