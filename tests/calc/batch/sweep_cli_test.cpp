// Sweeps, the breakdown and the report option of the batch command line,
// run as the real program: every scenario of a sweep is the single run of
// its texts, row by row; malformed sweeps and report names are refused
// with one line; the text report and the table are pinned as text.

#include "buscalc_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The options that set a JSON line's swept texts: ,"Inputs":{"a":"1","b":"2"}}
// gives --a=1 --b=2. The texts are plain, so no escapes need reading.
std::vector<std::string> InputOptions(const std::string& line)
{
    const std::string marker = ",\"Inputs\":{";
    const std::size_t at = line.rfind(marker);
    std::vector<std::string> options;
    if (at == std::string::npos)
        return options;
    std::size_t pos = at + marker.size();
    while (pos < line.size() && line[pos] == '"') {
        const std::size_t nameEnd = line.find('"', pos + 1);
        const std::size_t valueEnd = line.find('"', nameEnd + 3);
        options.push_back("--" + line.substr(pos + 1, nameEnd - pos - 1) + "="
            + line.substr(nameEnd + 3, valueEnd - nameEnd - 3));
        pos = valueEnd + 2;  // past the quote and the comma or brace
    }
    return options;
}

struct GridCase {
    const char* name;
    std::vector<std::string> args;  // fields and sweeps
    std::size_t rows;
    int status;
};

class SweepsAreSingleRuns : public testing::TestWithParam<GridCase> {};

TEST_P(SweepsAreSingleRuns, RowByRow)
{
    const GridCase& c = GetParam();
    std::vector<std::string> args {"--batch", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun sweep = RunBuscalc(args);
    EXPECT_EQ(sweep.status, c.status) << sweep.err;
    EXPECT_EQ(sweep.err, "");
    const std::vector<std::string> lines = ::lines(sweep.out);
    ASSERT_EQ(lines.size(), c.rows) << sweep.out;

    // The same texts as options of a single run, the sweeps left out.
    std::vector<std::string> fixed {"--batch", "--json"};
    for (std::size_t k = 0; k < c.args.size(); ++k) {
        if (c.args[k] == "--sweep")
            ++k;
        else
            fixed.push_back(c.args[k]);
    }
    for (const std::string& line : lines) {
        std::vector<std::string> single = fixed;
        const std::vector<std::string> inputs = InputOptions(line);
        ASSERT_FALSE(inputs.empty()) << line;
        single.insert(single.end(), inputs.begin(), inputs.end());
        const ProgramRun run = RunBuscalc(single);
        const std::string inputsMember = line.substr(line.rfind(",\"Inputs\":{"));
        ASSERT_GE(run.out.size(), 2u);
        EXPECT_EQ(line, run.out.substr(0, run.out.size() - 2) + inputsMember)
            << "single run: " << testing::PrintToString(single);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SweepsAreSingleRuns,
    testing::Values(
        // Each scenario proposes its own bus count: 475 students give 9, 476 give 10.
        GridCase {"StudentsByFuelPrice",
            {"--sweep", "students=475..477", "--sweep", "fuel-price=14..14,2/0,1"}, 9, 0},
        // The guard follows each scenario's own count, as in a single run.
        GridCase {
            "BusCountWithOtherStudents", {"--students", "500", "--sweep", "bus-count=8..11"}, 4, 0},
        GridCase {"ClassStartsAroundMidnight",
            {"--no-conductor", "--sweep", "class-start=00:05..00:25/10"}, 3, 0},
        // Every row is written, and the status says that not all were Done.
        GridCase {
            "NotDoneRows", {"--sweep", "work-days=-1..1", "--sweep", "depreciation=,5..1,5"}, 6, 1},
        GridCase {
            "ConversionErrorRows", {"--driver-salary", "x", "--sweep", "students=1..2"}, 2, 1}),
    rowName);

// Malformed sweeps: exit 2, one line, nothing on standard output.
struct MalformedCase {
    const char* name;
    std::vector<std::string> args;
    std::string line;
};

class MalformedSweepLines : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSweepLines, ExitTwoWithOneLine)
{
    std::vector<std::string> args {"--batch"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramRun run = RunBuscalc(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().line + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedSweepLines,
    testing::Values(MalformedCase {"UnknownName", {"--sweep", "speed=1..2"},
                        "buscalc: --sweep 'speed=1..2': unknown field 'speed'"},
        MalformedCase {"FromAboveTo", {"--sweep=fuel-price=13..12,9"},
            "buscalc: --sweep 'fuel-price=13..12,9': FROM is above TO"},
        MalformedCase {"ZeroStep", {"--sweep", "students=1..9/0"},
            "buscalc: --sweep 'students=1..9/0': the step must be above zero"},
        MalformedCase {"NotANumber", {"--sweep", "fuel-rate=1..2x"},
            "buscalc: --sweep 'fuel-rate=1..2x': '2x' is not a valid floating point value."},
        MalformedCase {"GridAboveTenMillion",
            {"--sweep", "students=1..10001", "--sweep", "bus-count=1..1000"},
            "buscalc: the sweeps make more than 10000000 scenarios"},
        // Minutes over 59 are no clock time: 08:70 would read as 09:10.
        MalformedCase {"ClockMinutesOver59", {"--sweep", "class-start=08:70..09:10"},
            "buscalc: --sweep 'class-start=08:70..09:10': '08:70' is not a time "
            "between 00:00 and 99:59"},
        MalformedCase {"ClockMinutesOver59InTo", {"--sweep", "class-start=08:00..08:60"},
            "buscalc: --sweep 'class-start=08:00..08:60': '08:60' is not a time "
            "between 00:00 and 99:59"},
        MalformedCase {"SweptTwice", {"--sweep", "students=1..2", "--sweep", "students=3..4"},
            "buscalc: --sweep 'students=3..4': the field is swept twice"},
        MalformedCase {"ReportOfTwoSweeps",
            {"--sweep", "students=1..2", "--sweep", "bus-count=1..2", "--report", "a.pdf"},
            "buscalc: --report charts one swept field: give at most one '--sweep'"},
        MalformedCase {"ReportOfTooManyScenarios",
            {"--sweep", "students=1..1001", "--report=a.pdf"},
            "buscalc: --report charts at most 1000 scenarios"}),
    rowName);

TEST(BatchBreakdown, NoShareOfAMonthOfZero)
{
    // The fuel costs nothing (no kilometres at all) and nobody is paid.
    const ProgramRun run = RunBuscalc({"--batch", "--mileage-all", "-184,5", "--driver-salary", "0",
        "--no-conductor", "--no-depreciation"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = ::lines(run.out);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[5],
        "Общие минимальные затраты университета, рублей в месяц, включая зарплату "
        "персонала\t0,00 руб");
    EXPECT_EQ(lines[6], "Топливо\t0,00 руб");
    EXPECT_EQ(lines[9], "Амортизация\t0,00 руб");
}

// The text report's breakdown: a dash for a part beyond double range, and
// shares only when every part is there and not negative and the month is
// above 0; the results stay those of the calculation.
struct BreakdownLinesCase {
    const char* name;
    std::vector<std::string> args;
    std::string month;               // the month's line, its text
    std::vector<std::string> parts;  // the four lines after it
};

const std::string kZeros308(308, '0');

class BatchBreakdownLines : public testing::TestWithParam<BreakdownLinesCase> {};

TEST_P(BatchBreakdownLines, DashesAndShares)
{
    std::vector<std::string> args {"--batch"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramRun run = RunBuscalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = ::lines(run.out);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[5].substr(lines[5].find('\t') + 1), GetParam().month);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 10), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Table, BatchBreakdownLines,
    testing::Values(
        BreakdownLinesCase {"Defaults", {}, "63025,44 руб",
            {"Топливо\t27025,44 руб\t42,9 %", "Зарплата водителей\t18000,00 руб\t28,6 %",
                "Зарплата кондукторов\t9000,00 руб\t14,3 %", "Амортизация\t9000,00 руб\t14,3 %"}},
        BreakdownLinesCase {"NegativePart", {"--depreciation", "-1000"}, "45025,44 руб",
            {"Топливо\t27025,44 руб", "Зарплата водителей\t18000,00 руб",
                "Зарплата кондукторов\t9000,00 руб", "Амортизация\t-9000,00 руб"}},
        BreakdownLinesCase {"NegativeMonth",
            {"--driver-salary", "1", "--conductor-salary", "0,5", "--depreciation", "-5000"},
            "-17961,06 руб",
            {"Топливо\t27025,44 руб", "Зарплата водителей\t9,00 руб",
                "Зарплата кондукторов\t4,50 руб", "Амортизация\t-45000,00 руб"}},
        // The two runs where a part beyond double range used to end the
        // calculation with an overflow.
        BreakdownLinesCase {"WagesBeyondDouble",
            {"--driver-salary", "1" + kZeros308, "--conductor-salary", "-1" + kZeros308,
                "--bus-count", "10"},
            "38422,72 руб",
            {"Топливо\t28422,72 руб", "Зарплата водителей\t—", "Зарплата кондукторов\t—",
                "Амортизация\t10000,00 руб"}},
        BreakdownLinesCase {"FuelBeyondDoubleMonthZero",
            {"--students", "2", "--bus-count", "1", "--mileage-all", "50", "--mileage-to-parking",
                "50", "--fuel-rate", "1" + kZeros308, "--fuel-price", "1", "--driver-salary",
                "-1" + kZeros308, "--conductor-salary", "-1" + kZeros308, "--no-depreciation",
                "--work-days", "2"},
            "0,00 руб",
            {"Топливо\t—",
                "Зарплата водителей\t-100000000000000001" + std::string(291, '0') + ",00 руб",
                "Зарплата кондукторов\t-100000000000000001" + std::string(291, '0') + ",00 руб",
                "Амортизация\t0,00 руб"}}),
    rowName);

TEST(SweepTable, AlignedColumnsOfDisplayTexts)
{
    const ProgramRun run
        = RunBuscalc({"--batch", "--sweep", "work-days=0..1", "--sweep", "fuel-price=9,5..10/0,5"});
    EXPECT_EQ(run.status, 1);
    const std::string heading
        = "work-days  fuel-price  outcome               Payment  PaymentRecommendedA  "
          "PaymentRecommendedC   TicketPrice      MoneyDay    MoneyMonth   Departure20   "
          "Departure30   "
          "Departure40   Departure50  message\n";
    const std::string invalid = "Пожалуйста, проверьте данные в полях ввода!\n";
    const std::string gap(154, ' ');
    EXPECT_EQ(run.out,
        heading + "        0         9,5  InvalidInput     " + gap + invalid
            + "        0          10  InvalidInput     " + gap + invalid
            + "        1         9,5  Done               81,674 руб               82 руб           "
              "  81,5 руб        82 руб  36753,35 руб  36753,35 руб          6:54          7:18    "
              "      7:30          7:37\n"
              "        1          10  Done               81,762 руб               82 руб           "
              "  81,5 руб        82 руб  36793,00 руб  36793,00 руб          6:54          7:18    "
              "      7:30          7:37\n");
}

TEST(SweepCsv, WithoutSweepOneRowOfTheSingleRun)
{
    const ProgramRun run = RunBuscalc({"--batch", "--csv", "--no-conductor"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
        "outcome,Payment,PaymentRecommendedA,PaymentRecommendedC,TicketPrice,MoneyDay,"
        "MoneyMonth,Fuel,Drivers,Conductors,Depreciation,Departure20,Departure20.time,"
        "Departure30,Departure30.time,Departure40,Departure40.time,Departure50,"
        "Departure50.time,message\r\n"
        "Done,5.002355555555555,6,5.5,120,2251.06,54025.439999999995,27025.44,18000,0,9000,"
        "414,6:54,438,7:18,450,7:30,457,7:37,\r\n");
}

// A cell with a comma or a quote is quoted, its quotes doubled: the row
// ends with the message cell as RFC 4180 writes it.
struct CsvCellCase {
    const char* name;
    std::vector<std::string> args;
    std::string rowEnd;
};

class SweepCsvCells : public testing::TestWithParam<CsvCellCase> {};

TEST_P(SweepCsvCells, QuotedAsRfc4180)
{
    std::vector<std::string> args {"--batch", "--csv"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramRun run = RunBuscalc(args);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = ::lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_TRUE(lines[1].ends_with(GetParam().rowEnd)) << lines[1];
}

INSTANTIATE_TEST_SUITE_P(Table, SweepCsvCells,
    testing::Values(CsvCellCase {"CommaInMessage", {"--work-days", "0"},
                        ",\"Пожалуйста, проверьте данные в полях ввода!\"\r"},
        CsvCellCase {"QuoteInMessage", {"--driver-salary", "a\"b"},
            ",\"'a\"\"b' is not a valid floating point value.\"\r"},
        CsvCellCase {"QuotesOnly", {"--driver-salary", "\"\""},
            ",\"'\"\"\"\"' is not a valid floating point value.\"\r"}),
    rowName);

TEST(SweepCsv, QuotesCommasAndMessages)
{
    const ProgramRun run = RunBuscalc({"--batch", "--csv", "--sweep", "fuel-price=0..0,5/0,5"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = ::lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
        "0,0,InvalidInput,,,,,,,,,,,,,,,,,,,"
        "\"Пожалуйста, проверьте данные в полях ввода!\"\r");
    EXPECT_EQ(lines[2].substr(0, 15), "\"0,5\",0.5,Done,");
}

// Beside each swept text its number with a decimal point, beside each
// departure's minute count its H:MM clock; the first cells of the first row.
struct CsvNumberCase {
    const char* name;
    std::vector<std::string> args;
    std::string header;       // up to "outcome"
    std::string row;          // up to "Done"
    std::string departure20;  // "Departure20,Departure20.time" cells of that row
};

class CsvNumberColumns : public testing::TestWithParam<CsvNumberCase> {};

TEST_P(CsvNumberColumns, BesideTheirTexts)
{
    const CsvNumberCase& c = GetParam();
    std::vector<std::string> args {"--batch", "--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = RunBuscalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = ::lines(run.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, c.header.size()), c.header);
    EXPECT_EQ(lines[1].substr(0, c.row.size()), c.row);
    // Departure20 is the twelfth column after the outcome's.
    std::vector<std::string> cells;
    std::size_t from = lines[1].find("Done,") + 5;
    for (int k = 0; k < 12; ++k) {
        const std::size_t comma = lines[1].find(',', from);
        cells.push_back(lines[1].substr(from, comma - from));
        from = comma + 1;
    }
    EXPECT_EQ(cells[10] + "," + cells[11], c.departure20);
}

INSTANTIATE_TEST_SUITE_P(Table, CsvNumberColumns,
    testing::Values(CsvNumberCase {"DecimalCommaBecomesPoint", {"--sweep", "fuel-price=12,25..13"},
                        "fuel-price,fuel-price.value,outcome", "\"12,25\",12.25,Done", "414,6:54"},
        // No binary rounding: the value has every digit of the text.
        CsvNumberCase {"EveryDigitKept", {"--sweep", "mileage-all=212,000000000000000001..213"},
            "mileage-all,mileage-all.value,outcome",
            "\"212,000000000000000001\",212.000000000000000001,Done", "414,6:54"},
        CsvNumberCase {"NegativeValue", {"--sweep", "mileage-to-parking=-0,5..0"},
            "mileage-to-parking,mileage-to-parking.value,outcome", "\"-0,5\",-0.5,Done",
            "414,6:54"},
        CsvNumberCase {"IntegerField", {"--sweep", "students=450..451"},
            "students,students.value,outcome", "450,450,Done", "414,6:54"},
        // A time is its minutes after midnight, like the departures.
        CsvNumberCase {"TimeAsMinutes", {"--sweep", "class-start=08:05..08:15"},
            "class-start,class-start.value,outcome", "08:05,485,Done", "404,6:44"},
        CsvNumberCase {"TwoSweeps",
            {"--sweep", "work-days=22..23", "--sweep", "fuel-price=9,5..10/0,5"},
            "work-days,work-days.value,fuel-price,fuel-price.value,outcome",
            "22,22,\"9,5\",9.5,Done", "414,6:54"},
        // Departures before midnight keep their sign; minutes have two digits.
        CsvNumberCase {
            "DepartureBeforeMidnight", {"--class-start", "00:05"}, "outcome", "Done", "-76,-1:16"}),
    rowName);

// The report file comes out with and without a sweep; a folder that cannot
// be written is one line and status 1.
TEST(BatchReport, WritesThePdf)
{
    const ScratchFolder scratch;
    for (const std::vector<std::string>& extra :
        {std::vector<std::string> {}, std::vector<std::string> {"--sweep", "fuel-price=12..18"}}) {
        const std::string path = scratch.file(extra.empty() ? "single.pdf" : "sweep.PDF");
        std::vector<std::string> args {"--batch", "--csv", "--report", path};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = RunBuscalc(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readText(path).substr(0, 5), "%PDF-") << path;
    }
}

// Every output that fails is one line and status 1, never a silent 0:
// standard output to a full disk, a report cut short by a file size
// limit. The folder is left as it was: an earlier report stays.
struct OutputFailureCase {
    const char* name;
    const char* shell;              // runs "$0" "$@": the program and its arguments
    std::vector<std::string> args;  // "@" stands for the scratch folder
    int status;
    std::string errEnd;             // how standard error's last line starts
    std::vector<std::string> left;  // the folder's files afterwards, sorted
};

const char kToFullDisk[] = "exec \"$0\" \"$@\" >/dev/full";
// 20 KiB cuts the report early; 30 KiB only in its last part, which the
// toolkit's own buffered writes let pass unnoticed.
const char kSizeLimited[] = "trap '' XFSZ; ulimit -f 20; exec \"$0\" \"$@\"";
const char kSizeLimitedNearTheEnd[] = "trap '' XFSZ; ulimit -f 30; exec \"$0\" \"$@\"";
const std::string kStdoutFault = "buscalc: cannot write to standard output";

class BatchOutputFailures : public testing::TestWithParam<OutputFailureCase> {};

TEST_P(BatchOutputFailures, OneLineStatusAndTheFilesLeft)
{
    const OutputFailureCase& row = GetParam();
    const ScratchFolder scratch;
    const std::string earlier = scratch.file("earlier.pdf");
    {
        std::FILE* file = std::fopen(earlier.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("earlier", file);
        ASSERT_EQ(std::fclose(file), 0);
    }
    std::vector<std::string> args {"-c", row.shell, BUSCALC_PATH};
    for (const std::string& arg : row.args)
        args.push_back(arg.starts_with("@") ? scratch.path().string() + arg.substr(1) : arg);
    const ProgramRun run = runProgram("/bin/sh", args);
    EXPECT_EQ(run.status, row.status) << run.err;
    const std::vector<std::string> lines = ::lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, row.errEnd.size()), row.errEnd) << run.err;
    EXPECT_EQ(scratch.names(), row.left);
    EXPECT_EQ(readText(earlier), "earlier");
}

INSTANTIATE_TEST_SUITE_P(Table, BatchOutputFailures,
    testing::Values(OutputFailureCase {"TextToFullDisk", kToFullDisk, {"--batch"}, 1, kStdoutFault,
                        {"earlier.pdf"}},
        OutputFailureCase {
            "JsonToFullDisk", kToFullDisk, {"--batch", "--json"}, 1, kStdoutFault, {"earlier.pdf"}},
        OutputFailureCase {
            "HelpToFullDisk", kToFullDisk, {"--help"}, 1, kStdoutFault, {"earlier.pdf"}},
        OutputFailureCase {
            "VersionToFullDisk", kToFullDisk, {"--version"}, 1, kStdoutFault, {"earlier.pdf"}},
        OutputFailureCase {"FailedRunToFullDisk", kToFullDisk,
            {"--batch", "--json", "--work-days", "0"}, 1, kStdoutFault, {"earlier.pdf"}},
        OutputFailureCase {"CsvSweepToFullDisk", kToFullDisk,
            {"--batch", "--csv", "--sweep", "students=1..3"}, 1, kStdoutFault, {"earlier.pdf"}},
        // Standard output fails first: the report is not written.
        OutputFailureCase {"ReportAfterFailedJson", kToFullDisk,
            {"--batch", "--json", "--report", "@/earlier.pdf"}, 1, kStdoutFault, {"earlier.pdf"}},
        OutputFailureCase {"ReportCutShort", kSizeLimited, {"--batch", "--report", "@/earlier.pdf"},
            1, "buscalc: cannot write the report", {"earlier.pdf"}},
        OutputFailureCase {"ReportCutShortNearItsEnd", kSizeLimitedNearTheEnd,
            {"--batch", "--report", "@/earlier.pdf"}, 1, "buscalc: cannot write the report",
            {"earlier.pdf"}},
        OutputFailureCase {"NewReportCutShort", kSizeLimited, {"--batch", "--report", "@/new.pdf"},
            1, "buscalc: cannot write the report", {"earlier.pdf"}},
        OutputFailureCase {"SweepReportCutShort", kSizeLimited,
            {"--batch", "--sweep", "fuel-price=10..20", "--report", "@/new.pdf"}, 1,
            "buscalc: cannot write the report", {"earlier.pdf"}},
        // A second --report is a usage error: neither file is written.
        OutputFailureCase {"ReportGivenTwice", "exec \"$0\" \"$@\"",
            {"--batch", "--report", "@/a.pdf", "--report", "@/b.pdf"}, 2, "", {"earlier.pdf"}}),
    rowName);

TEST(BatchReport, FolderThatCannotBeWritten)
{
    const ScratchFolder scratch;
    const std::string path = scratch.file("missing/report.pdf");
    const ProgramRun run = RunBuscalc({"--batch", "--report", path});
    EXPECT_EQ(run.status, 1);
    // The last line says what failed (the toolkit may warn before it).
    const std::vector<std::string> lines = ::lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("buscalc: ", 0), 0u) << run.err;
    EXPECT_NE(lines.back().find(path), std::string::npos) << run.err;
    struct stat info;
    EXPECT_NE(stat(path.c_str(), &info), 0);
}

// Checked by its bits, since the tests may run as root.
TEST(BatchReport, ProtectedFileKept)
{
    const ScratchFolder scratch;
    const std::string path = scratch.file("kept.pdf");
    std::FILE* old = std::fopen(path.c_str(), "w");
    ASSERT_NE(old, nullptr);
    std::fputs("earlier", old);
    std::fclose(old);
    chmod(path.c_str(), 0444);
    const ProgramRun run = RunBuscalc({"--batch", "--report", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
        "buscalc: cannot write the report '" + path + "': the file is protected against writing\n");
    EXPECT_EQ(readText(path), "earlier");
}

TEST(BatchReport, NoReportOfANotDoneRun)
{
    const ScratchFolder scratch;
    const std::string path = scratch.file("invalid.pdf");
    const ProgramRun run = RunBuscalc({"--batch", "--work-days", "0", "--report", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Пожалуйста, проверьте данные в полях ввода!\n");
    struct stat info;
    EXPECT_NE(stat(path.c_str(), &info), 0);
}

}  // namespace
