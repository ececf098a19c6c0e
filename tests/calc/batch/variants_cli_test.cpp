// `buscalc --batch --variants FILE.json`, run as the real program: each row
// of the table, the CSV and the JSON lines is the single run of its
// variant's inputs, and the report is the first Done variant's; broken
// files and options that cannot go with a variants file are refused with
// one line; a set of scenarios with none Done leaves no report and no
// spreadsheet.

#include "buscalc_run.h"
#include "fields.h"
#include "pdf_text.h"
#include "variants_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using tablerows::operator<<;

constexpr char kPrefix[] = "buscalc: ";

// A scratch folder, the working folder while the object lives, with the
// shipped town (or only its drawing: then no route can be planned).
class WorkingFolder {
public:
    explicit WorkingFolder(bool routes = true)
        : previous_(fs::current_path())
    {
        for (const char* name : {"town.fig", "mars.dat"})
            if (routes || std::string(name) == "town.fig")
                fs::copy_file(fs::path(BUSES_DATA_DIR) / name, scratch_.file(name));
        fs::current_path(scratch_.path());
    }
    ~WorkingFolder() { fs::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const fs::path& path() const { return scratch_.path(); }

private:
    ScratchFolder scratch_;
    fs::path previous_;
};

// A variant of the fixture with the options of its own single run.
struct FixtureVariant {
    std::string name;
    std::vector<std::string> options;
};

// The fixture's variants, each with the options that give its inputs: a
// field's text where it is not the default (the bus count and the mileage
// where given), a cleared check box's switch, the routes' bus counts.
std::vector<FixtureVariant> FixtureVariants()
{
    const VariantsReading reading = ReadVariantsFile(BUSES_VARIANTS_FIXTURE);
    EXPECT_TRUE(reading.Ok()) << VariantsFaultLine(BUSES_VARIANTS_FIXTURE, reading);
    std::vector<FixtureVariant> variants;
    for (const Variant& variant : reading.Variants) {
        FixtureVariant fixture {variant.Name, {}};
        for (const InputField& field : InputFields()) {
            const std::string& text = variant.Inputs.*field.Member;
            const bool given = field.Member == &CostInputs::BusCount ? variant.BusCountGiven
                : field.Member == &CostInputs::MileageAll            ? variant.MileageGiven
                                                                     : text != field.DefaultText;
            if (given)
                fixture.options.push_back("--" + std::string(field.Option) + "=" + text);
        }
        for (const CheckField& box : CheckFields())
            if (!(variant.Inputs.*box.Member))
                fixture.options.push_back("--" + std::string(box.Option));
        if (variant.RouteBuses)
            fixture.options.push_back("--route-buses=" + *variant.RouteBuses);
        variants.push_back(std::move(fixture));
    }
    return variants;
}

std::vector<std::string> Options(
    std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.begin(), "--batch");
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The message of a single run refused before it computes (status 2, or 1
// for the routes' files): its lines without the program's name, parted by
// "; " as a row gives them (a usage error's hint after its first excluded).
std::string RefusalOf(const ProgramRun& run)
{
    std::string message;
    for (const std::string& line : lines(run.err)) {
        if (!line.starts_with(kPrefix))
            break;
        message += (message.empty() ? "" : "; ") + line.substr(std::string(kPrefix).size());
        if (run.status == 2)
            break;
    }
    EXPECT_FALSE(message.empty()) << run.err;
    return message;
}

// Whether a single run was refused before the model ran: a usage error,
// or the routes' files that cannot be used.
bool Refused(const ProgramRun& run)
{
    return run.status == 2 || (run.status == 1 && run.out.empty() && run.err.starts_with(kPrefix));
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    return "\"" + std::regex_replace(text, std::regex("\""), "\"\"") + "\"";
}

// The cells of a table row, split where two blanks or more part them.
std::vector<std::string> TableCells(const std::string& row)
{
    std::vector<std::string> cells;
    const std::regex gap(" {2,}");
    for (std::sregex_token_iterator it(row.begin(), row.end(), gap, -1), end; it != end; ++it)
        cells.push_back(*it);
    return cells;
}

// The text report's cells a table row shows: the six results' texts and
// the four departures.
std::vector<std::string> ReportCells(const std::string& report)
{
    std::vector<std::string> cells;
    const std::vector<std::string> all = lines(report);
    for (std::size_t k = 0; k < all.size(); ++k) {
        const std::vector<std::string> parts
            = TableCells(std::regex_replace(all[k], std::regex("\t"), "  "));
        if (k < ResultFields().size())
            cells.push_back(parts.at(1));
        else if (all[k].starts_with("При средней скорости"))
            cells.push_back(parts.at(1));
    }
    return cells;
}

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size(); ++end) {
        const bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts && characters++ == count)
            break;
    }
    return text.substr(0, end);
}

// A row of one output format against the single run of its variant.
struct FormatCase {
    const char* name;
    std::vector<std::string> format;  // the switches of the format, if any
    bool routes;                      // the shipped routes are there
    // The row expected of `variant`; `single` makes its single run with
    // extra switches.
    std::function<std::string(
        const FixtureVariant&, const std::function<ProgramRun(std::vector<std::string>)>&)>
        expected;
};

std::string JsonRow(const FixtureVariant& variant,
    const std::function<ProgramRun(std::vector<std::string>)>& single)
{
    const ProgramRun run = single({"--json"});
    const std::string name = ",\"Variant\":\"" + variant.name + "\"}";
    if (Refused(run))
        return "{\"outcome\":\"" + std::string(run.status == 2 ? "InvalidInput" : "Error")
            + "\",\"message\":\"" + RefusalOf(run) + "\"" + name;
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
    return run.out.substr(0, run.out.size() - 2) + name;
}

std::string CsvRow(const FixtureVariant& variant,
    const std::function<ProgramRun(std::vector<std::string>)>& single)
{
    const ProgramRun run = single({"--csv"});
    if (Refused(run))
        // The outcome, eighteen empty cells of values, the message.
        return CsvField(variant.name) + (run.status == 2 ? ",InvalidInput" : ",Error")
            + std::string(19, ',') + CsvField(RefusalOf(run));
    const std::vector<std::string> rows = lines(run.out);
    EXPECT_EQ(rows.size(), 2u) << run.out;
    return CsvField(variant.name) + "," + rows.at(1).substr(0, rows.at(1).size() - 1);
}

std::string TableRow(const FixtureVariant& variant,
    const std::function<ProgramRun(std::vector<std::string>)>& single)
{
    const ProgramRun json = single({"--json"});
    const ProgramRun text = single({});
    std::vector<std::string> cells {variant.name};
    if (Refused(text)) {
        cells.push_back(text.status == 2 ? "InvalidInput" : "Error");
        cells.push_back(RefusalOf(text));
    } else {
        const std::smatch outcome = [&] {
            std::smatch match;
            std::regex_search(json.out, match, std::regex("^\\{\"outcome\":\"(\\w+)\""));
            return match;
        }();
        cells.push_back(outcome[1]);
        if (text.status == 0) {
            const std::vector<std::string> report = ReportCells(text.out);
            cells.insert(cells.end(), report.begin(), report.end());
        } else {
            cells.push_back(text.err.substr(0, text.err.size() - 1));
        }
    }
    std::string joined;
    for (const std::string& cell : cells)
        joined += (joined.empty() ? "" : "|") + cell;
    return joined;
}

class VariantRows : public testing::TestWithParam<FormatCase> {};

TEST_P(VariantRows, AreTheSingleRunsOfTheirInputs)
{
    const FormatCase& c = GetParam();
    const WorkingFolder folder(c.routes);
    const std::vector<FixtureVariant> variants = FixtureVariants();
    ASSERT_GE(variants.size(), 5u);
    const ProgramRun run = RunBuscalc(Options({"--variants", BUSES_VARIANTS_FIXTURE}, c.format));
    // Some variants are refused: every row is written, the status says so.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> rows = lines(run.out);
    if (c.format.empty() || c.format.front() == "--csv")
        rows.erase(rows.begin());  // the header
    ASSERT_EQ(rows.size(), variants.size()) << run.out;
    for (std::size_t k = 0; k < variants.size(); ++k) {
        const FixtureVariant& variant = variants[k];
        const auto single = [&](std::vector<std::string> format) {
            return RunBuscalc(Options(variant.options, format));
        };
        std::string row = rows[k];
        if (c.format.empty()) {
            std::string joined;
            for (const std::string& cell : TableCells(row))
                joined += (joined.empty() ? "" : "|") + cell;
            row = joined;
        } else if (c.format.front() == "--csv") {
            row.pop_back();  // the carriage return
        }
        EXPECT_EQ(row, c.expected(variant, single))
            << variant.name << ": " << testing::PrintToString(variant.options);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VariantRows,
    testing::Values(FormatCase {"JsonLines", {"--json"}, true, JsonRow},
        FormatCase {"Csv", {"--csv"}, true, CsvRow}, FormatCase {"Table", {}, true, TableRow},
        // Without the routes' file, each variant of routes is refused as
        // its single run is.
        FormatCase {"JsonLinesWithoutRoutes", {"--json"}, false, JsonRow},
        FormatCase {"TableWithoutRoutes", {}, false, TableRow}),
    rowName);

// A variant of routes of its own: its JSON line is the single run of its
// buses in a folder whose route file holds those routes, refused or not;
// the working folder's route file plays no part.
struct OwnRoutesCase {
    const char* name;
    std::vector<std::string> routes;  // a line of the route file each
    int status;                       // of the variants run
};

class VariantsOfTheirOwnRoutes : public testing::TestWithParam<OwnRoutesCase> {};

TEST_P(VariantsOfTheirOwnRoutes, AreTheSingleRunOverTheirRouteFile)
{
    const OwnRoutesCase& c = GetParam();
    const FixtureVariant variant {"Свои маршруты", {"--route-buses=2,2,2,1,1,1"}};
    std::string list;
    std::string routeFile;
    for (const std::string& route : c.routes) {
        list += (list.empty() ? "[\"" : ", \"") + route + "\"";
        routeFile += route + "\n";
    }
    const auto single = [&](std::vector<std::string> format) {
        return RunBuscalc(Options(variant.options, format));
    };
    std::string expected;
    {
        const WorkingFolder own(false);
        writeText(own.path() / "mars.dat", routeFile);
        expected = JsonRow(variant, single);
    }
    const WorkingFolder folder;
    writeText(folder.path() / "v.json",
        R"({"variants": [{"name": "Свои маршруты", "route-buses": "2,2,2,1,1,1", "routes": )" + list
            + "]}]}");
    const ProgramRun run = RunBuscalc({"--batch", "--variants", "v.json", "--json"});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected + "\n");
    // Over the working folder's routes the run is another.
    EXPECT_NE(JsonRow(variant, single), expected);
    if (c.status == 0) {
        EXPECT_NE(run.out.find("\"RouteMileageAll\":\"80,5\""), std::string::npos) << run.out;
    }
}

// The shipped routes with route 3 laid as route 4 (a longer day: 80,5 km,
// not 79,5), then broken in turn.
const std::vector<std::string> kOwnRoutes {"11 0 2 8 14 16 17 23 31 38 53 63",
    "10 0 2 3 10 17 23 31 38 53 63", "12 7 19 29 34 41 42 43 44 47 48 53 63",
    "10 0 2 3 5 6 13 27 39 54 64", "10 0 2 3 5 6 13 27 39 54 64",
    "11 7 19 29 34 41 49 65 69 70 71 66"};

std::vector<std::string> WithRoute3(std::string line)
{
    std::vector<std::string> routes = kOwnRoutes;
    routes[3] = std::move(line);
    return routes;
}

INSTANTIATE_TEST_SUITE_P(Table, VariantsOfTheirOwnRoutes,
    testing::Values(OwnRoutesCase {"AnotherLayoutOfRoute3", kOwnRoutes, 0},
        OwnRoutesCase {"AnUnknownRoad", WithRoute3("11 0 2 8 14 16 17 23 31 38 53 99"), 1},
        OwnRoutesCase {"AGap", WithRoute3("3 0 2 63"), 1},
        OwnRoutesCase {"NotANumber", WithRoute3("3 0 x 8"), 1},
        OwnRoutesCase {"FewerRoadsThanCounted", WithRoute3("12 0 2 8"), 1}),
    rowName);

// The printable report of a variants file: the first Done variant's
// inputs, results and timetable as its single run's report shows them,
// then the charts, the fares against the Done variants by name.
TEST(VariantsReport, ShowsTheFirstDoneVariantAndChartsTheDoneOnes)
{
    const WorkingFolder folder;
    const std::vector<FixtureVariant> variants = FixtureVariants();
    const ProgramRun set
        = RunBuscalc(Options({"--variants", BUSES_VARIANTS_FIXTURE, "--report", "set.pdf"}, {}));
    EXPECT_EQ(set.status, 1) << set.err;
    const ProgramRun first = RunBuscalc(Options(variants[0].options, {"--report", "first.pdf"}));
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string setText = PdfText("set.pdf");
    const std::string firstText = PdfText("first.pdf");
    // The charts follow the breakdown's heading and the timetable; the
    // chart of the month's parts has the heading's words as its title.
    const std::string charts = "Затраты университета в месяц по статьям";
    const std::size_t setCharts = setText.rfind(charts);
    const std::size_t firstCharts = firstText.rfind(charts);
    ASSERT_NE(setCharts, std::string::npos) << setText;
    EXPECT_EQ(setText.substr(0, setCharts), firstText.substr(0, firstCharts));
    EXPECT_NE(setText.find("вариант «" + variants[0].name + "»"), std::string::npos) << setText;
    // A long name is cut short under its point: its first words are there.
    for (const FixtureVariant& variant : variants) {
        const bool done = RunBuscalc(Options(variant.options, {"--json"})).status == 0;
        const std::string start = FirstCharacters(variant.name, 10);
        EXPECT_EQ(setText.find(start, setCharts) != std::string::npos, done)
            << start << " in " << setText.substr(setCharts);
    }
}

// A file that is not a variants file: exit 2, one line with the file, the
// line and the column of the first fault, nothing on standard output.
struct BrokenCase {
    const char* name;
    std::optional<std::string> text;  // nullopt: no such file
    std::string line;                 // after "buscalc: v.json:"
};

class BrokenVariantsFiles : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenVariantsFiles, ExitTwoWithTheFileLineAndColumn)
{
    const WorkingFolder folder;
    if (GetParam().text)
        writeText(folder.path() / "v.json", *GetParam().text);
    const ProgramRun run = RunBuscalc({"--batch", "--variants", "v.json", "--json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(kPrefix) + "v.json" + GetParam().line + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenVariantsFiles,
    testing::Values(
        BrokenCase {"Missing", std::nullopt, ": cannot be read: No such file or directory"},
        BrokenCase {"NotJson", "{\"variants\": [\n  {\"name\": \"a\",}\n]}\n",
            ":2:16: not JSON: unexpected \"}\""},
        BrokenCase {
            "NotUtf8", "{\"variants\": [{\"name\": \"\xff\"}]}", ":1:25: not UTF-8: byte 0xFF"},
        BrokenCase {"UnknownInput",
            "{\"variants\": [\n  {\"name\": \"a\",\n   \"inputs\": {\"bus-cout\": \"1\"}}]}",
            ":3:15: unknown key \"bus-cout\""},
        BrokenCase {
            "UnknownAtTheTop", "{\"variants\": [], \"extra\": 1}", ":1:18: unknown key \"extra\""},
        BrokenCase {"DuplicateKey", "{\"variants\": [{\"name\": \"a\", \"name\": \"b\"}]}",
            ":1:29: key \"name\" given twice"},
        BrokenCase {"FieldAsNumber",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"students\": 450}}]}",
            ":1:52: \"students\" must be a text"},
        BrokenCase {"SwitchAsText",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"no-conductor\": \"yes\"}}]}",
            ":1:56: \"no-conductor\" must be true or false"},
        BrokenCase {
            "NoName", "{\"variants\": [{\"inputs\": {}}]}", ":1:15: a variant without a name"},
        BrokenCase {"NoList", "{}", ":1:1: no \"variants\" list"}),
    rowName);

// Options that cannot go with a variants file: a usage error.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string line;
};

class VariantsUsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(VariantsUsageErrors, ExitTwoNamingTheOptions)
{
    const WorkingFolder folder;
    const ProgramRun run
        = RunBuscalc(Options({"--variants", BUSES_VARIANTS_FIXTURE}, GetParam().args));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), kPrefix + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Table, VariantsUsageErrors,
    testing::Values(UsageCase {"WithASweep", {"--sweep", "students=1..2"},
                        "options '--variants' and '--sweep' exclude each other"},
        UsageCase {"WithRoutes", {"--route-buses", "1,1,1,1,1,1"},
            "options '--variants' and '--route-buses' exclude each other"},
        UsageCase {"WithAField", {"--fuel-rate", "30", "--students", "5"},
            "options '--variants' and '--fuel-rate' exclude each other"},
        UsageCase {"WithASwitch", {"--no-depreciation"},
            "options '--variants' and '--no-depreciation' exclude each other"},
        UsageCase {"GivenTwice", {"--variants", "other.json"},
            "option '--variants' is given more than once"}),
    rowName);

// Scenarios of which none is Done: the rows, then one line and exit 1;
// neither the report nor the spreadsheet is written.
struct NoneDoneCase {
    const char* name;
    std::string variants;  // the variants file's text; empty: none
    std::vector<std::string> args;
    std::string line;
};

class NoneDone : public testing::TestWithParam<NoneDoneCase> {};

TEST_P(NoneDone, WritesNoReportAndNoSpreadsheet)
{
    const WorkingFolder folder;
    if (!GetParam().variants.empty())
        writeText(folder.path() / "v.json", GetParam().variants);
    const ProgramRun run = RunBuscalc(Options(GetParam().args, {}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, kPrefix + GetParam().line + "\n");
    for (const char* file : {"r.pdf", "a.xlsx"})
        EXPECT_FALSE(fs::exists(folder.path() / file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Table, NoneDone,
    testing::Values(
        NoneDoneCase {"SweepOfNoFuel", "", {"--sweep", "fuel-price=0..0", "--report", "r.pdf"},
            "no scenario is done, so 'r.pdf' is not written"},
        NoneDoneCase {"SweepOfNoDays", "",
            {"--sweep", "work-days=0..0", "--sweep", "students=1..3", "--xlsx", "a.xlsx", "--jobs",
                "2"},
            "no scenario is done, so 'a.xlsx' is not written"},
        NoneDoneCase {"VariantsAllRefused",
            R"({"variants": [{"name": "a", "inputs": {"work-days": "0"}},
                             {"name": "b", "route-buses": "0,0,0,0,0,0"}]})",
            {"--variants", "v.json", "--report", "r.pdf", "--xlsx", "a.xlsx", "--csv"},
            "no scenario is done, so 'r.pdf' and 'a.xlsx' are not written"},
        NoneDoneCase {"NoVariants", R"({"variants": []})",
            {"--variants", "v.json", "--report", "r.pdf"},
            "no scenario is done, so 'r.pdf' is not written"}),
    rowName);

// A variant's name is any text: in the table a line break in it is a
// blank, so that each variant keeps its one row; the CSV quotes it.
TEST(VariantNames, WithALineBreakKeepTheirRow)
{
    const WorkingFolder folder;
    writeText(folder.path() / "v.json", R"({"variants": [{"name": "a\nb"}, {"name": "c\r\nd"}]})");
    const ProgramRun table = RunBuscalc({"--batch", "--variants", "v.json"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::vector<std::string> rows = lines(table.out);
    ASSERT_EQ(rows.size(), 3u) << table.out;
    EXPECT_TRUE(rows[1].starts_with("a b      Done")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("c  d     Done")) << rows[2];
    const ProgramRun csv = RunBuscalc({"--batch", "--variants", "v.json", "--csv"});
    EXPECT_TRUE(csv.out.find("\r\n\"a\nb\",Done,") != std::string::npos) << csv.out;
}

// A sweep's report shows the swept field by its range, not by the text
// the field has without the sweep.
TEST(SweepReport, ShowsTheSweptFieldsRange)
{
    const WorkingFolder folder;
    const ProgramRun run = RunBuscalc(
        {"--batch", "--fuel-price", "15", "--sweep", "fuel-price=12..18/2", "--report", "r.pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = PdfText("r.pdf");
    EXPECT_NE(text.find("Цена одного литра бензина, руб перебор 12..18/2"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Цена одного литра бензина, руб 15"), std::string::npos) << text;
}

}  // namespace
