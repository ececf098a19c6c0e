// `buscalc --batch --route-buses`: the mileage worked out from the working
// folder's town and routes gives the very report of the mileage typed by
// hand; usage errors, unreadable files and routes that cannot be driven.

#include "pdf_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using tablerows::operator<<;

// A scratch folder holding the shipped town, the working folder while the
// object lives (buscalc reads town.fig and mars.dat there).
class ShippedTownFolder {
public:
    ShippedTownFolder()
        : previous_(fs::current_path())
    {
        for (const char* name : {"town.fig", "mars.dat"})
            fs::copy_file(fs::path(BUSES_DATA_DIR) / name, scratch_.file(name));
        fs::current_path(scratch_.path());
    }
    ~ShippedTownFolder() { fs::current_path(previous_); }
    ShippedTownFolder(const ShippedTownFolder&) = delete;
    ShippedTownFolder& operator=(const ShippedTownFolder&) = delete;

private:
    ScratchFolder scratch_;
    fs::path previous_;
};

void WriteFile(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

ProgramRun Batch(std::vector<std::string> args)
{
    args.insert(args.begin(), "--batch");
    return runProgram(BUSCALC_PATH, args);
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The shipped routes 0-3 are 8,5 km, route 4 9,5 km and route 5 10,5 km.
struct SameReportCase {
    const char* name;
    std::optional<std::string> routeFile;  // instead of the shipped one
    std::vector<std::string> fromRoutes;
    std::vector<std::string> byHand;
};

class RouteBusesReport : public testing::TestWithParam<SameReportCase> {};

TEST_P(RouteBusesReport, IsTheReportOfTheMileageTypedByHand)
{
    const ShippedTownFolder folder;
    if (GetParam().routeFile)
        WriteFile("mars.dat", *GetParam().routeFile);
    const ProgramRun fromRoutes = Batch(GetParam().fromRoutes);
    const ProgramRun byHand = Batch(GetParam().byHand);
    EXPECT_EQ(fromRoutes.status, 0) << fromRoutes.err;
    EXPECT_EQ(byHand.status, 0) << byHand.err;
    EXPECT_NE(byHand.out, "");
    // A single run's report is followed by the routes' timetables (checked
    // on their own below); a sweep's rows are as by hand.
    ASSERT_TRUE(fromRoutes.out.starts_with(byHand.out)) << fromRoutes.out;
    const std::string rest = fromRoutes.out.substr(byHand.out.size());
    EXPECT_TRUE(rest.empty() || rest.starts_with("\nРасписание по маршрутам\n")) << rest;
    EXPECT_EQ(fromRoutes.err, byHand.err);
}

const std::string shippedWithAGapInRoute5
    = "11 0 2 8 14 16 17 23 31 38 53 63\n10 0 2 3 10 17 23 31 38 53 63\n"
      "12 7 19 29 34 41 42 43 44 47 48 53 63\n10 0 2 8 14 22 37 47 48 53 63\n"
      "10 0 2 3 5 6 13 27 39 54 64\n2 0 63\n";

INSTANTIATE_TEST_SUITE_P(Table, RouteBusesReport,
    testing::Values(
        // 6 × 8,5 + 8,5 + 9,5 + 10,5 = 79,5 km for the proposed 9 buses.
        SameReportCase {"NineBusesAsSpread", std::nullopt, {"--route-buses", "2,2,2,1,1,1"},
            {"--mileage-all", "79,5"}},
        SameReportCase {"ValueAfterEquals", std::nullopt, {"--route-buses=2,2,2,1,1,1"},
            {"--mileage-all=79,5"}},
        SameReportCase {"LeadingZeros", std::nullopt, {"--route-buses", "00000000002,2,2,1,1,01"},
            {"--mileage-all", "79,5"}},
        // The buses on the routes become the bus count, as "В форму" writes it.
        SameReportCase {"BusCountFromTheRoutes", std::nullopt, {"--route-buses", "0,0,0,0,1,2"},
            {"--mileage-all", "30,5", "--bus-count", "3"}},
        SameReportCase {"BusCountGivenAlike", std::nullopt,
            {"--bus-count", "9", "--route-buses", "2,2,2,1,1,1"},
            {"--bus-count", "9", "--mileage-all", "79,5"}},
        // Only the routes that carry buses must be driveable.
        SameReportCase {"GapOnARouteWithoutBuses", shippedWithAGapInRoute5,
            {"--route-buses", "2,2,2,2,1,0"}, {"--mileage-all", "77,5"}},
        SameReportCase {"Sweep", std::nullopt,
            {"--sweep", "students=400..500/50", "--route-buses", "2,2,2,1,1,1"},
            {"--sweep", "students=400..500/50", "--mileage-all", "79,5", "--bus-count", "9"}},
        SameReportCase {"SweepAsCsv", std::nullopt,
            {"--csv", "--sweep", "fuel-price=20..30/5", "--route-buses", "2,2,2,1,1,1"},
            {"--csv", "--sweep", "fuel-price=20..30/5", "--mileage-all", "79,5", "--bus-count",
                "9"}}),
    rowName);

// The routes' members with each route's timetable taken out.
std::string WithoutRouteSchedules(const std::string& members)
{
    static const std::regex schedule(R"(,"Schedule":\[[^\]]*\])");
    return std::regex_replace(members, schedule, "");
}

TEST(RouteBusesJson, AlsoGivesTheRoutesUsed)
{
    const ShippedTownFolder folder;
    const ProgramRun fromRoutes = Batch({"--json", "--route-buses", "0,0,0,0,1,1"});
    const ProgramRun byHand = Batch({"--json", "--mileage-all", "20", "--bus-count", "2"});
    ASSERT_EQ(fromRoutes.status, 0) << fromRoutes.err;
    ASSERT_EQ(byHand.status, 0) << byHand.err;
    // The object by hand, then the routes' members before its closing brace.
    ASSERT_TRUE(byHand.out.ends_with("}\n"));
    const std::string head = byHand.out.substr(0, byHand.out.size() - 2);
    ASSERT_TRUE(fromRoutes.out.starts_with(head)) << fromRoutes.out;
    EXPECT_TRUE(std::regex_match(WithoutRouteSchedules(fromRoutes.out.substr(head.size())),
        std::regex(
            R"(,"RouteMileageAll":"20","Routes":\[)"
            R"(\{"Route":4,"Roads":\[0,2,3,5,6,13,27,39,54,64\],"LengthKm":9\.49999[0-9]*,"Buses":1\},)"
            R"(\{"Route":5,"Roads":\[7,19,29,34,41,49,65,69,70,71,66\],"LengthKm":10\.49999[0-9]*,"Buses":1\}\]\}\n)")))
        << fromRoutes.out.substr(head.size());
}

// The single run's members that the routes add to the object by hand: from
// the first of them to the closing brace.
std::string RoutesMembers(const std::string& single, const std::string& byHand)
{
    if (!single.ends_with("}\n") || !byHand.ends_with("}\n"))
        return {};
    const std::string head = byHand.substr(0, byHand.size() - 2);
    if (!single.starts_with(head))
        return {};
    return single.substr(head.size(), single.size() - 2 - head.size());
}

struct JsonLinesCase {
    const char* name;
    std::vector<std::string> sweeps;
    int status;
};

class RouteBusesJsonLines : public testing::TestWithParam<JsonLinesCase> {};

// The options a JSON line's "Inputs" member names, as the single run of
// that scenario takes them.
std::vector<std::string> SweptOptions(const std::string& line)
{
    static const std::regex pair(R"re("([a-z-]+)":"([^"]*)")re");
    const std::size_t inputs = line.rfind(",\"Inputs\":{");
    std::vector<std::string> options;
    if (inputs == std::string::npos)
        return options;
    const std::string tail = line.substr(inputs + std::string(",\"Inputs\":").size());
    for (std::sregex_iterator it(tail.begin(), tail.end(), pair), end; it != end; ++it) {
        options.push_back("--" + (*it)[1].str());
        options.push_back((*it)[2].str());
    }
    return options;
}

// Each line of a sweep is the single run of its scenario with the routes,
// each route's timetable for that scenario's inputs among them, then the
// swept texts; and without the routes' members it is the line by hand,
// whatever the scenario's outcome.
TEST_P(RouteBusesJsonLines, EachLineIsItsScenariosSingleRun)
{
    const ShippedTownFolder folder;
    const std::vector<std::string> routes {"--json", "--route-buses", "2,2,2,1,1,1"};
    const std::vector<std::string> hand {"--json", "--mileage-all", "79,5", "--bus-count", "9"};
    const ProgramRun fromRoutes = Batch(With(routes, GetParam().sweeps));
    const ProgramRun byHand = Batch(With(hand, GetParam().sweeps));
    EXPECT_EQ(fromRoutes.status, GetParam().status) << fromRoutes.err;
    EXPECT_EQ(byHand.status, GetParam().status) << byHand.err;
    const std::vector<std::string> routeLines = lines(fromRoutes.out);
    const std::vector<std::string> handLines = lines(byHand.out);
    ASSERT_EQ(routeLines.size(), handLines.size());
    ASSERT_GT(handLines.size(), 1u);
    for (std::size_t k = 0; k < handLines.size(); ++k) {
        const std::string& line = routeLines[k];
        const std::size_t inputs = line.rfind(",\"Inputs\":{");
        ASSERT_NE(inputs, std::string::npos) << line;
        const std::vector<std::string> options = SweptOptions(line);
        ASSERT_EQ(options.size(), GetParam().sweeps.size()) << line;
        const ProgramRun single = Batch(With(routes, options));
        ASSERT_TRUE(single.out.ends_with("}\n")) << single.out;
        EXPECT_EQ(line.substr(0, inputs), single.out.substr(0, single.out.size() - 2));

        const std::string members = RoutesMembers(single.out, Batch(With(hand, options)).out);
        ASSERT_TRUE(members.starts_with(",\"RouteMileageAll\":\"79,5\",\"Routes\":[")) << members;
        std::string expected = handLines[k];
        expected.insert(expected.rfind(",\"Inputs\":{"), members);
        EXPECT_EQ(line, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RouteBusesJsonLines,
    testing::Values(JsonLinesCase {"OneSweep", {"--sweep", "students=400..500/50"}, 0},
        JsonLinesCase {"TwoSweeps",
            {"--sweep", "fuel-price=12..13/0,5", "--sweep", "class-start=07:00..09:00/60"}, 0},
        JsonLinesCase {"RowsNotDone", {"--sweep", "work-days=-1..1"}, 1}),
    rowName);

// The largest bus count may stand on one route.
TEST(RouteBusesJson, TakesTheLargestBusCountOnOneRoute)
{
    const ShippedTownFolder folder;
    const ProgramRun run = Batch({"--json", "--route-buses", "2147483647,0,0,0,0,0"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"Buses\":2147483647,\"Schedule\":"), std::string::npos) << run.out;
}

// The JSON array or text that follows `key` at or after `from`, to its
// closing bracket (a timetable holds no array of its own).
std::string ArrayAfter(const std::string& text, const std::string& key, std::size_t from = 0)
{
    const std::size_t at = text.find(key, from);
    if (at == std::string::npos)
        return {};
    const std::size_t end = text.find(']', at);
    return end == std::string::npos ? std::string() : text.substr(at, end + 1 - at);
}

// The JSON string after `key`, quotes included.
std::string StringAfter(const std::string& text, const std::string& key, std::size_t from = 0)
{
    const std::size_t at = text.find(key, from);
    const std::size_t end = at == std::string::npos ? at : text.find('"', at + key.size() + 1);
    return end == std::string::npos ? std::string()
                                    : text.substr(at + key.size(), end - at - key.size() + 1);
}

// The departures of a text report's timetable, tab-separated as its rows
// list them.
std::string TextDepartures(const std::string& report)
{
    std::string departures;
    for (const std::string& line : lines(report))
        if (line.starts_with("При средней скорости"))
            departures
                += "\t" + line.substr(line.find('\t') + 1, line.rfind('\t') - line.find('\t') - 1);
    return departures;
}

struct TimetableCase {
    const char* name;
    std::string routeBuses;
    std::vector<std::string> more;  // the other inputs, alike in every run
    // Each route with buses and its length as typed into the mileage field.
    std::vector<std::pair<int, std::string>> routes;
};

class RouteBusesTimetable : public testing::TestWithParam<TimetableCase> {};

// Each route's timetable in the JSON and the text report is that of the
// single run of one bus with the route's length as its mileage.
TEST_P(RouteBusesTimetable, IsTheSingleRunOfOneBusOnEachRoute)
{
    const ShippedTownFolder folder;
    const ProgramRun json
        = Batch(With({"--json", "--route-buses", GetParam().routeBuses}, GetParam().more));
    const ProgramRun text = Batch(With({"--route-buses", GetParam().routeBuses}, GetParam().more));
    const std::vector<std::string> textLines = lines(text.out);
    const auto title = std::find(textLines.begin(), textLines.end(), "Расписание по маршрутам");
    for (const auto& [route, mileage] : GetParam().routes) {
        const ProgramRun single = Batch(
            With({"--json", "--mileage-all", mileage, "--bus-count", "1"}, GetParam().more));
        const std::size_t entry = json.out.find("{\"Route\":" + std::to_string(route) + ",");
        ASSERT_NE(entry, std::string::npos) << json.out;
        const std::string schedule = ArrayAfter(single.out, "\"Schedule\":[");
        if (schedule.empty()) {
            // The model refuses: the route gives its message.
            EXPECT_EQ(StringAfter(json.out, "\"ScheduleMessage\":", entry),
                StringAfter(single.out, "\"message\":"));
            EXPECT_NE(StringAfter(single.out, "\"message\":"), "") << single.out;
            continue;
        }
        EXPECT_EQ(
            ArrayAfter(json.out, "\"Schedule\":[", json.out.find("\"Roads\"", entry)), schedule);
        // The text's row of the route: number, length, the departures of the
        // single run's text report.
        ASSERT_NE(title, textLines.end()) << text.out;
        const auto row = std::find_if(title, textLines.end(), [route](const std::string& line) {
            return line.starts_with(std::to_string(route) + "\t");
        });
        ASSERT_NE(row, textLines.end()) << text.out;
        const std::string departures = TextDepartures(
            Batch(With({"--mileage-all", mileage, "--bus-count", "1"}, GetParam().more)).out);
        EXPECT_EQ(row->substr(row->find('\t', row->find('\t') + 1)), departures) << *row;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RouteBusesTimetable,
    testing::Values(TimetableCase {"EveryShippedRoute", "1,1,1,1,1,1", {},
                        {{0, "8,5"}, {1, "8,5"}, {2, "8,5"}, {3, "8,5"}, {4, "9,5"}, {5, "10,5"}}},
        // The bus count of the routes does not change the times of one bus.
        TimetableCase {"ManyBusesOnOneRoute", "0,0,0,0,0,40", {}, {{5, "10,5"}}},
        // Classes just after midnight: the buses leave the evening before.
        TimetableCase {"ClassesAfterMidnight", "0,0,2,0,1,1", {"--class-start", "00:10"},
            {{2, "8,5"}, {4, "9,5"}, {5, "10,5"}}},
        TimetableCase {
            "TheModelRefuses", "0,0,0,0,1,1", {"--fuel-price", "x"}, {{4, "9,5"}, {5, "10,5"}}}),
    rowName);

// Route 5 of the shipped town leaves at 7:34 at 20 km/h to arrive at 8:05.
TEST(RouteBusesTimetableText, ListsRoute5AsPlannersReadIt)
{
    const ShippedTownFolder folder;
    const ProgramRun run = Batch({"--route-buses", "0,0,0,0,0,1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with(
        "\nРасписание по маршрутам\nМаршрут\tДлина, км\tПри средней скорости 20 км/ч\t"
        "При средней скорости 30 км/ч\tПри средней скорости 40 км/ч\tПри средней скорости 50 км/ч\n"
        "5\t10,50\t7:34\t7:44\t7:49\t7:52\n"))
        << run.out;
}

// The words of a text separated by blanks.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The mileage's line of the printable report and of the spreadsheet: the
// sum the routes gave it by.
std::string MileageLine(const std::string& formula)
{
    return "Дневной пробег всех автобусов по маршрутам: " + formula;
}

struct ReportFileCase {
    const char* name;
    std::vector<std::string> fromRoutes;
    std::vector<std::string> byHand;
    std::string formula;  // as the route planner shows it
    // The routes' timetable: each route's row as the reader reads it.
    std::vector<std::string> timetableRows;
};

class RouteBusesReportFile : public testing::TestWithParam<ReportFileCase> {};

// The printable report of the mileage from the routes reads as that of the
// mileage typed by hand, with the routes' sum under the mileage, up to the
// model's timetable; the routes' timetable follows it, and the charts
// after it.
TEST_P(RouteBusesReportFile, ReadsAsTheOneByHandWithTheSum)
{
    const ShippedTownFolder folder;
    const ProgramRun fromRoutes = Batch(With(GetParam().fromRoutes, {"--report", "routes.pdf"}));
    const ProgramRun byHand = Batch(With(GetParam().byHand, {"--report", "hand.pdf"}));
    ASSERT_EQ(fromRoutes.status, 0) << fromRoutes.err;
    ASSERT_EQ(byHand.status, 0) << byHand.err;
    std::string routes = PdfText("routes.pdf");
    const std::string hand = PdfText("hand.pdf");
    const std::string sum = MileageLine(GetParam().formula) + " ";
    const std::size_t at = routes.find(sum);
    ASSERT_NE(at, std::string::npos) << routes;
    routes.erase(at, sum.size());
    const std::string title = "Расписание по маршрутам ";
    const std::size_t table = routes.find(title);
    ASSERT_NE(table, std::string::npos) << routes;
    EXPECT_EQ(routes.substr(0, table), hand.substr(0, table));
    EXPECT_NE(routes.find(title + "Маршрут Длина, км ", table), std::string::npos) << routes;
    // Each row's cells in order, whatever the reader makes of a row beside
    // the headings; then the charts.
    std::size_t cellAt = table;
    for (const std::string& row : GetParam().timetableRows)
        for (const std::string& cell : Words(row)) {
            cellAt = routes.find(" " + cell + " ", cellAt);
            ASSERT_NE(cellAt, std::string::npos) << cell << " in " << routes;
        }
    EXPECT_NE(routes.find("Стоимость проезда одного студента в день", cellAt), std::string::npos)
        << routes;
    EXPECT_NE(hand, "");
    EXPECT_EQ(hand.find("по маршрутам"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, RouteBusesReportFile,
    testing::Values(
        ReportFileCase {"EveryRoute", {"--route-buses", "2,2,2,1,1,1"}, {"--mileage-all", "79,5"},
            "2 × 8,50 + 2 × 8,50 + 2 × 8,50 + 1 × 8,50 + 1 × 9,50 + 1 × 10,50 = 79,5 км",
            {"0 8,50 7:39 7:48 7:52 7:55", "1 8,50 7:39 7:48 7:52 7:55",
                "2 8,50 7:39 7:48 7:52 7:55", "3 8,50 7:39 7:48 7:52 7:55",
                "4 9,50 7:37 7:46 7:51 7:54", "5 10,50 7:34 7:44 7:49 7:52"}},
        ReportFileCase {"TwoRoutes", {"--route-buses", "0,0,0,0,1,2"},
            {"--mileage-all", "30,5", "--bus-count", "3"}, "1 × 9,50 + 2 × 10,50 = 30,5 км",
            {"4 9,50 7:37 7:46 7:51 7:54", "5 10,50 7:34 7:44 7:49 7:52"}},
        // A sweep's report shows the inputs as given, the mileage's sum too.
        ReportFileCase {"Sweep",
            {"--sweep", "students=400..500/50", "--route-buses", "0,0,0,0,1,2"},
            {"--sweep", "students=400..500/50", "--mileage-all", "30,5", "--bus-count", "3"},
            "1 × 9,50 + 2 × 10,50 = 30,5 км",
            {"4 9,50 7:37 7:46 7:51 7:54", "5 10,50 7:34 7:44 7:49 7:52"}},
        // Classes just after midnight: the bus leaves the evening before.
        ReportFileCase {"ClassesAfterMidnight",
            {"--class-start", "00:10", "--route-buses", "0,0,0,0,0,1"},
            {"--class-start", "00:10", "--mileage-all", "10,5", "--bus-count", "1"},
            "1 × 10,50 = 10,5 км", {"5 10,50 -0:31 -0:21 -0:16 -0:13"}}),
    rowName);

struct FaultCase {
    const char* name;
    std::vector<std::string> removed;                            // files taken out of the folder
    std::optional<std::pair<std::string, std::string>> written;  // a file written over
    std::vector<std::string> args;
    int status;
    std::string errStart;  // standard error starts so
    // One line of a shipped file written over: file, line number, text.
    std::optional<std::tuple<std::string, int, std::string>> lineWritten = std::nullopt;
};

// Writes `text` over line `number` (from 1) of the file `name`.
void WriteLine(const std::string& name, int number, const std::string& text)
{
    std::ifstream in(name, std::ios::binary);
    std::string file;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        file += (n == number ? text : line) + "\n";
    WriteFile(name, file);
}

class RouteBusesFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(RouteBusesFaults, ExitStatusAndFirstLine)
{
    const ShippedTownFolder folder;
    for (const std::string& name : GetParam().removed)
        fs::remove(name);
    if (GetParam().written)
        WriteFile(GetParam().written->first, GetParam().written->second);
    if (GetParam().lineWritten)
        std::apply(WriteLine, *GetParam().lineWritten);
    const ProgramRun run = Batch(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(GetParam().errStart)) << run.err;
    // A usage error is followed by the usage; a fault of the files is its lines alone.
    EXPECT_EQ(run.err.find("Usage: buscalc") != std::string::npos, GetParam().status == 2)
        << run.err;
}

const std::vector<std::string> spread {"--route-buses", "2,2,2,1,1,1"};

INSTANTIATE_TEST_SUITE_P(Table, RouteBusesFaults,
    testing::Values(
        FaultCase {"WithMileageAll", {}, std::nullopt, With(spread, {"--mileage-all", "212"}), 2,
            "buscalc: options '--route-buses' and '--mileage-all' exclude each other\n"},
        FaultCase {"MileageAllFirst", {}, std::nullopt, With({"--mileage-all", "212"}, spread), 2,
            "buscalc: options '--route-buses' and '--mileage-all' exclude each other\n"},
        FaultCase {"SweepOfTheMileage", {}, std::nullopt,
            With(spread, {"--sweep", "mileage-all=100..200/50"}), 2,
            "buscalc: options '--route-buses' and '--sweep mileage-all' exclude each other\n"},
        // The routes give the bus count the mileage is driven by.
        FaultCase {"SweepOfTheBusCount", {}, std::nullopt,
            With(spread, {"--sweep", "bus-count=8..10"}), 2,
            "buscalc: options '--route-buses' and '--sweep bus-count' exclude each other\n"},
        FaultCase {"SweepOfTheBusCountFirst", {}, std::nullopt,
            With({"--sweep", "students=400..500/50", "--sweep=bus-count=9..9"}, spread), 2,
            "buscalc: options '--route-buses' and '--sweep bus-count' exclude each other\n"},
        FaultCase {"BusCountDiffers", {}, std::nullopt, With(spread, {"--bus-count", "8"}), 2,
            "buscalc: --bus-count 8 differs from the 9 buses of --route-buses\n"},
        FaultCase {"FiveCounts", {}, std::nullopt, {"--route-buses", "2,2,2,1,1"}, 2,
            "buscalc: --route-buses '2,2,2,1,1': give six bus counts separated by commas, such as "
            "2,2,2,1,1,1\n"},
        FaultCase {"SevenCounts", {}, std::nullopt, {"--route-buses", "2,2,2,1,1,1,1"}, 2,
            "buscalc: --route-buses '2,2,2,1,1,1,1':"},
        FaultCase {"NegativeCount", {}, std::nullopt, {"--route-buses", "-1,2,2,1,1,1"}, 2,
            "buscalc: --route-buses '-1,2,2,1,1,1':"},
        FaultCase {"EmptyCount", {}, std::nullopt, {"--route-buses", "2,,2,1,1,1"}, 2,
            "buscalc: --route-buses '2,,2,1,1,1':"},
        FaultCase {"Blank", {}, std::nullopt, {"--route-buses", "2, 2,2,1,1,1"}, 2,
            "buscalc: --route-buses '2, 2,2,1,1,1':"},
        FaultCase {"DecimalComma", {}, std::nullopt, {"--route-buses", "2,2,2,1,1,1,5"}, 2,
            "buscalc: --route-buses '2,2,2,1,1,1,5':"},
        // Six counts, each one a bus count, that together are too many.
        FaultCase {"MoreBusesThanACountHolds", {}, std::nullopt,
            {"--route-buses", "2147483647,1,0,0,0,0"}, 2,
            "buscalc: --route-buses '2147483647,1,0,0,0,0': the buses add up to more than "
            "2147483647, the largest bus count\n"},
        FaultCase {"ACountBeyondEveryNumberType", {}, std::nullopt,
            {"--route-buses", "0,0,0,0,0,99999999999999999999999"}, 2,
            "buscalc: --route-buses '0,0,0,0,0,99999999999999999999999': the buses add up to more "
            "than 2147483647, the largest bus count\n"},
        FaultCase {"NoBusOnAnyRoute", {}, std::nullopt, {"--route-buses", "0,0,0,0,0,0"}, 2,
            "buscalc: --route-buses '0,0,0,0,0,0': no route has a bus; give at least one\n"},
        FaultCase {"NoBusWithABusCount", {}, std::nullopt,
            {"--bus-count", "9", "--route-buses", "00,0,0,0,0,0"}, 2,
            "buscalc: --route-buses '00,0,0,0,0,0': no route has a bus; give at least one\n"},
        FaultCase {"NoValue", {}, std::nullopt, {"--route-buses"}, 2,
            "buscalc: option '--route-buses' needs a value\n"},
        FaultCase {"NoDrawing", {"town.fig"}, std::nullopt, spread, 1,
            "buscalc: file not found town.fig\n"},
        FaultCase {"NoRouteFile", {"mars.dat"}, std::nullopt, spread, 1,
            "buscalc: file not found mars.dat\n"},
        FaultCase {"DrawingBreaksOff", {},
            std::pair<std::string, std::string> {"town.fig", "#FIG 3.2\nLandscape\n"}, spread, 1,
            "buscalc: town.fig:"},
        FaultCase {"RouteFileBreaksOff", {},
            std::pair<std::string, std::string> {"mars.dat", "2 0 x\n"}, spread, 1,
            "buscalc: mars.dat:1:"},
        // The checker's line for the gap between roads 0 and 63.
        FaultCase {"RouteWithAGap", {},
            std::pair<std::string, std::string> {"mars.dat", "2 0 63\n0\n0\n0\n0\n0\n"},
            {"--route-buses", "1,0,0,0,0,0"}, 1, "buscalc: mars.dat:1: route 0"},
        FaultCase {"BusesOnAnEmptyRoute", {},
            std::pair<std::string, std::string> {"mars.dat", "0\n0\n0\n0\n0\n0\n"},
            {"--route-buses", "1,0,0,0,0,0"}, 1,
            "buscalc: mars.dat: route 0: has buses but no roads\n"},
        FaultCase {"RouteShortOfTheUniversity", {},
            std::pair<std::string, std::string> {"mars.dat", "2 0 2\n0\n0\n0\n0\n0\n"},
            {"--route-buses", "1,0,0,0,0,0"}, 1,
            "buscalc: mars.dat: route 0: does not end at the university's road end\n"},
        // Route 4 of the shipped town with its first road named twice: the
        // planner refuses it, and so does the batch.
        FaultCase {"ARoadTwiceInARow", {},
            std::pair<std::string, std::string> {
                "mars.dat", "11 0 0 2 3 5 6 13 27 39 54 64\n0\n0\n0\n0\n0\n"},
            {"--route-buses", "1,0,0,0,0,0"}, 1,
            "buscalc: mars.dat:1: route 0 names segment 0 twice in a row\n"},
        // The university marker 5 km beyond the road end it was beside, and
        // the shortest way to the road end nearest to it.
        FaultCase {"UniversityFarOffTheRoads", {},
            std::pair<std::string, std::string> {
                "mars.dat", "9 7 19 33 46 1 68 69 70 71\n0\n0\n0\n0\n0\n"},
            {"--route-buses", "1,0,0,0,0,0"}, 1,
            "buscalc: mars.dat: route 0: the university lies 5.00 km from the nearest road end, "
            "where the route ends with segment 71\n",
            std::tuple<std::string, int, std::string> {"town.fig", 11,
                "1 3 0 2 4 4 30 -1 20 0.000 1 0.0000 7800 16600 90 90 7800 16600 7890 16600"}}),
    rowName);

}  // namespace
