// The batch command line run as the real program, with no display: exit
// status and the exact text of the JSON object, the plain report, the usage
// text and the usage errors. The output is deterministic, so it is compared
// as text.

#include "buscalc_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The start of a Done object, up to and including its Payment member.
std::string DoneWithPayment(const std::string& value, const std::string& text)
{
    // The value is written as a JSON number just as given, and the text gains the currency suffix
    // and its closing quote. The object is left open, so the result serves as a prefix compared
    // against the start of the output.
    return R"({"outcome":"Done","Payment":{"value":)" + value + R"(,"text":")" + text + R"( руб"})";
}

// A whole failure object as one line.
std::string Failure(const std::string& outcome, const std::string& jsonMessage)
{
    // The message must be passed already JSON-escaped, exactly as the output holds it; the newline
    // ends the single output line.
    return R"({"outcome":")" + outcome + R"(","message":")" + jsonMessage + "\"}\n";
}

// It holds no quote, backslash or control character, so the same text serves both as the JSON
// message and as the plain standard error line.
const std::string kInvalidInput = "Пожалуйста, проверьте данные в полях ввода!";

// The worked examples, whole: values in shortest round-trip form (the month
// is the extended result stored as double, just below 63025.44), then the
// texts and the timetable.
struct WholeReport {
    const char* name;
    // These are the options after --batch --json. In the overflow rows, "1" followed by 308 zeros
    // is 10^308, at the edge of double range, so products and sums of such values can pass it.
    std::vector<std::string> args;
    // A part beyond double range appears as null, while the totals still come from the
    // calculation. With 10 buses, the driver wages of 10 × 10^308 and the conductor wages of 10 ×
    // −10^308 cancel, so the month is fuel 28422.72 + depreciation 10000 = 38422.72.
    std::string json;
};

class BatchJsonReports : public testing::TestWithParam<WholeReport> {};

// The object is compared byte for byte, so member order and number forms are fixed. In the tie row
// one day costs fuel 1 + drivers 4 = 5, and 5 / 80 students = 0.0625 exactly, which is shown as
// 0,063: the half is rounded up.
TEST_P(BatchJsonReports, AreTheExactObject)
{
    // --batch --json come first, then the row's own options.
    const ProgramRun run = RunBuscalc({"--batch", "--json"}, GetParam().args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().json + "\n");
    // A Done run writes nothing at all to standard error, not even a warning.
    EXPECT_EQ(run.err, "");
}

// Classes at 08:15 are minute 495, and every arrival is 485, ten minutes before that. A departure
// is the arrival less the travel time at that speed. For the 50 km of the tie rows, 150 minutes at
// 20 km/h gives 335 (5:35), 100 at 30 gives 385, 75 at 40 gives 410 and 60 at 50 gives 425. The
// texts are not padded with zeros, so 485 is 8:5 and 425 is 7:5.
const std::string kDefaultTimetable
    = R"("Schedule":[)"
      R"({"SpeedKmh":20,"Departure":414,"Arrival":485,"DepartureText":"6:54","ArrivalText":"8:5"},)"
      R"({"SpeedKmh":30,"Departure":438,"Arrival":485,"DepartureText":"7:18","ArrivalText":"8:5"},)"
      R"({"SpeedKmh":40,"Departure":450,"Arrival":485,"DepartureText":"7:30","ArrivalText":"8:5"},)"
      R"({"SpeedKmh":50,"Departure":457,"Arrival":485,"DepartureText":"7:37","ArrivalText":"8:5"}],)";

// 50 km by one bus, classes at 08:15.
const std::string kTieTimetable
    = R"("Schedule":[)"
      R"({"SpeedKmh":20,"Departure":335,"Arrival":485,"DepartureText":"5:35","ArrivalText":"8:5"},)"
      R"({"SpeedKmh":30,"Departure":385,"Arrival":485,"DepartureText":"6:25","ArrivalText":"8:5"},)"
      R"({"SpeedKmh":40,"Departure":410,"Arrival":485,"DepartureText":"6:50","ArrivalText":"8:5"},)"
      R"({"SpeedKmh":50,"Departure":425,"Arrival":485,"DepartureText":"7:5","ArrivalText":"8:5"}],)";

// With the defaults, the four parts add up to the month: 27025.44 + 18000 + 9000 + 9000 =
// 63025.44. Over 24 work days that is 2626.06 a day, and over 450 students 5.8357, shown to three
// decimals as 5,836. Clearing both boxes takes away the conductors' 9000 and the depreciation's
// 9000, giving 45025.44 a month, 1876.06 a day and 4.169 a student. In the first overflow row,
// fuel of 2 × 10^308 and two wage parts of −10^308 cancel to a month of 0.
INSTANTIATE_TEST_SUITE_P(Table, BatchJsonReports,
    testing::Values(
        WholeReport {"Defaults", {},
            R"({"outcome":"Done",)"
            R"("Payment":{"value":5.835688888888889,"text":"5,836 руб"},)"
            R"("PaymentRecommendedA":{"value":6,"text":"6 руб"},)"
            R"("PaymentRecommendedC":{"value":5.5,"text":"5,5 руб"},)"
            R"("TicketPrice":{"value":140,"text":"140 руб"},)"
            R"("MoneyDay":{"value":2626.06,"text":"2626,06 руб"},)"
            R"("MoneyMonth":{"value":63025.439999999995,"text":"63025,44 руб"},)"
                + kDefaultTimetable
                + R"("Breakdown":{"Fuel":27025.44,"Drivers":18000,"Conductors":9000,"Depreciation":9000}})"},
        WholeReport {"BothBoxesCleared", {"--no-conductor", "--no-depreciation"},
            R"({"outcome":"Done",)"
            R"("Payment":{"value":4.169022222222222,"text":"4,169 руб"},)"
            R"("PaymentRecommendedA":{"value":5,"text":"5 руб"},)"
            R"("PaymentRecommendedC":{"value":4.5,"text":"4,5 руб"},)"
            R"("TicketPrice":{"value":100,"text":"100 руб"},)"
            R"("MoneyDay":{"value":1876.06,"text":"1876,06 руб"},)"
            R"("MoneyMonth":{"value":45025.439999999995,"text":"45025,44 руб"},)"
                + kDefaultTimetable
                + R"("Breakdown":{"Fuel":27025.44,"Drivers":18000,"Conductors":0,"Depreciation":0}})"},
        // Payment exactly 0.0625 is shown 0,063; both option forms are read.
        WholeReport {"DecimalTieBothOptionForms",
            {"--students", "80", "--bus-count", "1", "--mileage-all", "50",
                "--mileage-to-parking=50", "--fuel-rate", "1", "--fuel-price=1", "--driver-salary",
                "4", "--no-conductor", "--no-depreciation", "--work-days", "1"},
            R"({"outcome":"Done",)"
            R"("Payment":{"value":0.0625,"text":"0,063 руб"},)"
            R"("PaymentRecommendedA":{"value":1,"text":"1 руб"},)"
            R"("PaymentRecommendedC":{"value":0.5,"text":"0,5 руб"},)"
            R"("TicketPrice":{"value":0,"text":"0 руб"},)"
            R"("MoneyDay":{"value":5,"text":"5,00 руб"},)"
            R"("MoneyMonth":{"value":5,"text":"5,00 руб"},)"
                + kTieTimetable
                + R"("Breakdown":{"Fuel":1,"Drivers":4,"Conductors":0,"Depreciation":0}})"},
        // Fuel of 2 x 10^308 is beyond double range, the month exactly 0:
        // the part is null and the results are those of the calculation.
        WholeReport {"FuelBeyondDoubleIsNull",
            {"--students", "2", "--bus-count", "1", "--mileage-all", "50", "--mileage-to-parking",
                "50", "--fuel-rate", "1" + std::string(308, '0'), "--fuel-price", "1",
                "--driver-salary", "-1" + std::string(308, '0'), "--conductor-salary",
                "-1" + std::string(308, '0'), "--no-depreciation", "--work-days", "2"},
            R"({"outcome":"Done",)"
            R"("Payment":{"value":0,"text":"0,00 руб"},)"
            R"("PaymentRecommendedA":{"value":1,"text":"1 руб"},)"
            R"("PaymentRecommendedC":{"value":0.5,"text":"0,5 руб"},)"
            R"("TicketPrice":{"value":0,"text":"0 руб"},)"
            R"("MoneyDay":{"value":0,"text":"0,00 руб"},)"
            R"("MoneyMonth":{"value":0,"text":"0,00 руб"},)"
                + kTieTimetable
                + R"("Breakdown":{"Fuel":null,"Drivers":-1e+308,"Conductors":-1e+308,"Depreciation":0}})"},
        WholeReport {"WagesBeyondDoubleAreNull",
            {"--driver-salary", "1" + std::string(308, '0'), "--conductor-salary",
                "-1" + std::string(308, '0'), "--bus-count", "10"},
            R"({"outcome":"Done",)"
            R"("Payment":{"value":3.557659259259259,"text":"3,558 руб"},)"
            R"("PaymentRecommendedA":{"value":4,"text":"4 руб"},)"
            R"("PaymentRecommendedC":{"value":3.5,"text":"3,5 руб"},)"
            R"("TicketPrice":{"value":85,"text":"85 руб"},)"
            R"("MoneyDay":{"value":1600.9466666666667,"text":"1600,947 руб"},)"
            R"("MoneyMonth":{"value":38422.72,"text":"38422,72 руб"},)"
            R"("Schedule":[)"
            R"({"SpeedKmh":20,"Departure":421,"Arrival":485,"DepartureText":"7:1","ArrivalText":"8:5"},)"
            R"({"SpeedKmh":30,"Departure":443,"Arrival":485,"DepartureText":"7:23","ArrivalText":"8:5"},)"
            R"({"SpeedKmh":40,"Departure":453,"Arrival":485,"DepartureText":"7:33","ArrivalText":"8:5"},)"
            R"({"SpeedKmh":50,"Departure":460,"Arrival":485,"DepartureText":"7:40","ArrivalText":"8:5"}],)"
            R"("Breakdown":{"Fuel":28422.719999999998,"Drivers":null,"Conductors":null,"Depreciation":10000}})"}),
    rowName);

// Other outcomes: a failure is its whole line; a Done report is checked up
// to its Payment member, which shows which inputs were used.
struct OutcomeCase {
    const char* name;
    std::vector<std::string> args;
    // The expected exit status: 0 for a Done object, 1 for an InvalidInput or Error object.
    int status;
    // For status 0, the opening of the object through its Payment member; otherwise the whole
    // output.
    std::string start;
};

// A lone dash for the bus count and the four-character class start 8:15 both end as InvalidInput
// with the fixed message. A text that is no number ends as Error, with the text quoted in the
// message.
class BatchJsonOutcomes : public testing::TestWithParam<OutcomeCase> {};

TEST_P(BatchJsonOutcomes, ExitStatusAndObject)
{
    const ProgramRun run = RunBuscalc({"--batch", "--json"}, GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    // A Done object is only checked up to its Payment member, which is enough to show which inputs
    // were used.
    if (GetParam().status == 0)
        EXPECT_EQ(run.out.substr(0, GetParam().start.size()), GetParam().start);
    else
        EXPECT_EQ(run.out, GetParam().start);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, BatchJsonOutcomes,
    testing::Values(
        // Not the form's start proposal, yet batch gives no warning.
        OutcomeCase {"ProposalOfOtherStudents", {"--students=476"}, 0,
            DoneWithPayment("5.9893837535014", "5,989")},
        OutcomeCase {"GivenBusCount", {"--bus-count", "12"}, 0,
            DoneWithPayment("7.334933333333333", "7,335")},
        OutcomeCase {
            "BusCountDash", {"--bus-count", "-"}, 1, Failure("InvalidInput", kInvalidInput)},
        OutcomeCase {
            "ShortClassStart", {"--class-start=8:15"}, 1, Failure("InvalidInput", kInvalidInput)},
        OutcomeCase {"EmptyDriverSalary", {"--driver-salary="}, 1,
            Failure("Error", "'' is not a valid floating point value.")},
        OutcomeCase {"StudentsNoNumber", {"--students", "abc"}, 1,
            Failure("Error", "'abc' is not a valid integer value.")},
        OutcomeCase {"OverflowingProposal", {"--students", "-2147483648", "--bus-capacity", "-1"},
            1, Failure("Error", "'2147483648' is not a valid integer value.")},
        OutcomeCase {"RangeFault", {"--mileage-all", "1" + std::string(400, '0')}, 1,
            Failure("Error", "Floating point overflow")},
        // Pasted quotes, control characters and broken UTF-8 still give JSON.
        OutcomeCase {"MessageNeedsEscapes", {"--fuel-rate", "a\"b\\c\n\x01"}, 1,
            Failure("Error", R"('a\"b\\c\u000a\u0001' is not a valid floating point value.)")},
        OutcomeCase {"MessageWithBrokenUtf8", {"--fuel-rate", "x\xff"}, 1,
            Failure("Error", R"('x\ufffd' is not a valid floating point value.)")},
        // Overlong forms and surrogates are not characters either; a whole
        // Cyrillic letter stays itself.
        OutcomeCase {"MessageWithOverlongAndSurrogate",
            {"--fuel-rate", "\xe0\x80\xaf\xed\xa0\x80Ж"}, 1,
            Failure("Error",
                R"('\ufffd\ufffd\ufffd\ufffd\ufffd\ufffdЖ' is not a valid floating point value.)")}),
    rowName);

// The plain report puts each caption, a tab and its text on one line. Each cost part also shows
// its share of the month to one decimal: fuel 27025.44 / 63025.44 = 42.88 %, shown as 42,9, and
// drivers 18000 / 63025.44 = 28.56 %, shown as 28,6. The part sums carry two decimals, and a blank
// line comes before the timetable.
TEST(BatchText, CaptionsAndTimetable)
{
    const ProgramRun run = RunBuscalc({"--batch"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
        "Себестоимость проезда одного студента:\t5,836 руб\n"
        "Рекомендованная стоимость проезда одного студента из Автозаводского района\t6 руб\n"
        "Рекомендованная стоимость проезда одного студента из Центрального района\t5,5 руб\n"
        "Рекомендованная стоимость единого проездного билета на один месяц\t140 руб\n"
        "Общие минимальные затраты университета, рублей в день, включая зарплату "
        "персонала\t2626,06 руб\n"
        "Общие минимальные затраты университета, рублей в месяц, включая зарплату "
        "персонала\t63025,44 руб\n"
        "Топливо\t27025,44 руб\t42,9 %\n"
        "Зарплата водителей\t18000,00 руб\t28,6 %\n"
        "Зарплата кондукторов\t9000,00 руб\t14,3 %\n"
        "Амортизация\t9000,00 руб\t14,3 %\n"
        "\n"
        "Примерное расписание движение автобусов\n"
        "\tВремя отъезда с депо\tВремя приезда в университет\n"
        "При средней скорости 20 км/ч\t6:54\t8:5\n"
        "При средней скорости 30 км/ч\t7:18\t8:5\n"
        "При средней скорости 40 км/ч\t7:30\t8:5\n"
        "При средней скорости 50 км/ч\t7:37\t8:5\n");
    EXPECT_EQ(run.err, "");
}

// Zero work days fails as invalid input. In plain mode the message goes alone to standard error,
// and standard output stays empty.
TEST(BatchText, FailureGoesToStandardError)
{
    const ProgramRun run = RunBuscalc({"--batch", "--work-days", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, kInvalidInput + "\n");
}

// --help prints this text to standard output. Each usage error prints it to standard error, after
// the line naming the fault.
const std::string kUsage
    = "Usage: buscalc --batch [--json] [OPTIONS]\n"
      "       buscalc --batch [OPTIONS] --sweep NAME=FROM..TO[/STEP] [--sweep ...] [--csv | "
      "--json]\n"
      "       buscalc --batch [OPTIONS] [--sweep ...] --report FILE.pdf\n"
      "       buscalc --batch [OPTIONS] [--sweep ...] --xlsx FILE.xlsx\n"
      "       buscalc --batch --variants FILE.json [--csv | --json] [--report ...] [--xlsx ...]\n"
      "       buscalc --help\n"
      "       buscalc --version\n"
      "Computes one report without opening a window. Values are typed as in the\n"
      "form: decimal comma, no blanks (--students 450 or --students=450).\n"
      "\n"
      "  --students             number of students (default \"450\")\n"
      "  --bus-capacity         seats of one bus (default \"50\")\n"
      "  --bus-count            buses in service (default: the proposal)\n"
      "  --mileage-all          km per day, all buses, to the destination (default \"212\")\n"
      "  --mileage-to-parking   km per day, one bus, to its parking place (default \"20,5\")\n"
      "  --fuel-rate            litres per 100 km (default \"20\")\n"
      "  --fuel-price           roubles per litre (default \"14,2\")\n"
      "  --driver-salary        roubles per month per driver (default \"2000\")\n"
      "  --conductor-salary     roubles per month per conductor (default \"1000\")\n"
      "  --depreciation         roubles per month per bus (default \"1000\")\n"
      "  --work-days            working days per month (default \"24\")\n"
      "  --class-start          time classes begin, HH:MM (default \"08:15\")\n"
      "  --no-conductor         no conductor on the buses\n"
      "  --no-depreciation      no depreciation\n"
      "  --json                 one JSON object on standard output\n"
      "  --csv                  CSV on standard output: a header, then a row per scenario\n"
      "  --help                 this text\n"
      "  --sweep                NAME=FROM..TO[/STEP]: a field's texts over a range (twice at "
      "most)\n"
      "  --report               FILE.pdf: also the one-page printable report\n"
      "  --xlsx                 FILE.xlsx: also the scenarios as a spreadsheet\n"
      "  --route-buses          N0,N1,N2,N3,N4,N5: buses on routes 0-5; the mileage of all buses "
      "then comes from town.fig and mars.dat\n"
      "  --jobs                 N: threads that compute a sweep (default: as many as the cores "
      "it may use)\n"
      "  --variants             FILE.json: a row per variant of the file, instead of the fields' "
      "options\n"
      "\n"
      "Exit status: 0 report done, 1 invalid input or error, 2 usage error.\n"
      "A sweep writes a row (or JSON line) per scenario; exit status 0 when every\n"
      "scenario is done, 1 when any is not, 2 for a malformed sweep. The sweeps\n"
      "make at most 10000000 scenarios in all, and at most 1000 with --report.\n"
      "A variants file writes a row (or JSON line) per variant, its exit status\n"
      "as a sweep's; 2 for a file that cannot be read.\n";

// --help needs no --batch and exits with status 0.
TEST(BatchHelp, PrintsTheUsage)
{
    const ProgramRun run = RunBuscalc({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kUsage);
    EXPECT_EQ(run.err, "");
}

// Each option the usage lists is read by its name: a value that is not a
// number names the option's field in the error (the bus count's own text,
// the check boxes' fields only when ticked).
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    // The whole standard error text, less its final newline.
    std::string Message;
};

class BatchOptions : public testing::TestWithParam<OptionCase> {};

// A non-number fails with status 1 and a message quoting the text, which shows the option reached
// its own field. Integer fields and decimal fields give different messages.
TEST_P(BatchOptions, ReachTheirField)
{
    const ProgramRun run = RunBuscalc({"--batch"}, GetParam().args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().Message + "\n");
}

// The class start ab:cd names only 'ab', its first two characters, because the hour is read before
// the minute. In the box rows the cleared field's bad text is skipped, and the next bad field
// (depreciation or class start) is the one reported.
INSTANTIATE_TEST_SUITE_P(Table, BatchOptions,
    testing::Values(
        OptionCase {"Students", {"--students", "s"}, "'s' is not a valid integer value."},
        OptionCase {"BusCapacity", {"--bus-capacity", "c"}, "'c' is not a valid integer value."},
        OptionCase {"BusCount", {"--bus-count", "b"}, "'b' is not a valid integer value."},
        OptionCase {"WorkDays", {"--work-days", "w"}, "'w' is not a valid integer value."},
        OptionCase {
            "MileageAll", {"--mileage-all", "m"}, "'m' is not a valid floating point value."},
        OptionCase {"MileageToParking", {"--mileage-to-parking", "p"},
            "'p' is not a valid floating point value."},
        OptionCase {"FuelRate", {"--fuel-rate", "r"}, "'r' is not a valid floating point value."},
        OptionCase {"FuelPrice", {"--fuel-price", "f"}, "'f' is not a valid floating point value."},
        OptionCase {
            "DriverSalary", {"--driver-salary", "d"}, "'d' is not a valid floating point value."},
        OptionCase {"ConductorSalary", {"--conductor-salary", "k"},
            "'k' is not a valid floating point value."},
        OptionCase {
            "Depreciation", {"--depreciation", "a"}, "'a' is not a valid floating point value."},
        OptionCase {"ClassStart", {"--class-start", "ab:cd"}, "'ab' is not a valid integer value."},
        // With its box cleared, a field is not read at all: the next bad
        // field is the one reported.
        OptionCase {"NoConductor",
            {"--no-conductor", "--conductor-salary", "k", "--depreciation", "a"},
            "'a' is not a valid floating point value."},
        OptionCase {"NoDepreciation",
            {"--no-depreciation", "--depreciation", "a", "--class-start", "ab:cd"},
            "'ab' is not a valid integer value."}),
    rowName);

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // The line naming the fault, which comes before the usage text.
    std::string firstLine;
};

class BatchUsageErrors : public testing::TestWithParam<UsageCase> {};

// Usage errors exit with status 2, write nothing to standard output, and put the fault line
// followed by the whole usage on standard error.
TEST_P(BatchUsageErrors, ExitTwoNamingTheFaultThenUsage)
{
    const ProgramRun run = RunBuscalc(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().firstLine + "\n" + kUsage);
}

// Switches take no value, not even an empty one such as --no-conductor=. Value options need one,
// given separately or after =, and each may appear only once. --jobs must be an unsigned decimal
// from 1 to 256. Signs, trailing letters, an empty text and values beyond an integer all get the
// same message, quoting the text. A report name needs something before .pdf.
INSTANTIATE_TEST_SUITE_P(Table, BatchUsageErrors,
    testing::Values(UsageCase {"Unknown", {"--batch", "--frobnicate"},
                        "buscalc: unknown option '--frobnicate'"},
        UsageCase {
            "SingleDash", {"--batch", "-students", "450"}, "buscalc: unknown option '-students'"},
        UsageCase {"NoValue", {"--batch", "--json", "--students"},
            "buscalc: option '--students' needs a value"},
        UsageCase {"SwitchWithValue", {"--batch", "--json=yes"},
            "buscalc: option '--json' takes no value"},
        UsageCase {"BoxSwitchWithValue", {"--batch", "--no-conductor="},
            "buscalc: option '--no-conductor' takes no value"},
        // A mistyped batch switch is a usage error too, not a window.
        UsageCase {"BatchWithValue", {"--batch=yes", "--json"},
            "buscalc: option '--batch' takes no value"},
        UsageCase {"HelpWithValue", {"--help=all"}, "buscalc: option '--help' takes no value"},
        UsageCase {"BareWord", {"--batch", "450"}, "buscalc: unexpected argument '450'"},
        // A repeated value would silently lose all but the last one.
        UsageCase {"RepeatedField", {"--batch", "--students", "1", "--students=450"},
            "buscalc: option '--students' is given more than once"},
        UsageCase {"RepeatedReport", {"--batch", "--report", "a.pdf", "--report=b.pdf"},
            "buscalc: option '--report' is given more than once"},
        UsageCase {"ThreeSweeps",
            {"--batch", "--sweep", "students=1..2", "--sweep", "bus-count=1..2", "--sweep",
                "work-days=1..2"},
            "buscalc: at most two options '--sweep'"},
        UsageCase {"CsvAndJson", {"--batch", "--csv", "--json"},
            "buscalc: options '--csv' and '--json' exclude each other"},
        UsageCase {
            "SweepWithoutValue", {"--batch", "--sweep"}, "buscalc: option '--sweep' needs a value"},
        UsageCase {"ReportNotPdf", {"--batch", "--report", "report.txt"},
            "buscalc: the report 'report.txt' must be named FILE.pdf"},
        UsageCase {"ReportOnlySuffix", {"--batch", "--report", ".pdf"},
            "buscalc: the report '.pdf' must be named FILE.pdf"},
        UsageCase {"JobsZero", {"--batch", "--sweep", "students=1..2", "--jobs", "0"},
            "buscalc: --jobs '0': give a number of threads from 1 to 256"},
        UsageCase {"JobsAboveTheMost", {"--batch", "--jobs=257"},
            "buscalc: --jobs '257': give a number of threads from 1 to 256"},
        UsageCase {"JobsBeyondAnInteger", {"--batch", "--jobs", "99999999999"},
            "buscalc: --jobs '99999999999': give a number of threads from 1 to 256"},
        UsageCase {"JobsSigned", {"--batch", "--jobs", "+2"},
            "buscalc: --jobs '+2': give a number of threads from 1 to 256"},
        UsageCase {"JobsNotANumber", {"--batch", "--jobs", "2x"},
            "buscalc: --jobs '2x': give a number of threads from 1 to 256"},
        UsageCase {"JobsEmpty", {"--batch", "--jobs="},
            "buscalc: --jobs '': give a number of threads from 1 to 256"},
        UsageCase {"JobsWithoutValue", {"--batch", "--sweep", "students=1..2", "--jobs"},
            "buscalc: option '--jobs' needs a value"},
        UsageCase {"RepeatedJobs", {"--batch", "--jobs", "2", "--jobs=2"},
            "buscalc: option '--jobs' is given more than once"}),
    rowName);

}  // namespace
