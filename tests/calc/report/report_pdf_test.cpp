// The PDF report writer: what a reader finds in the file, and how a failed
// write leaves the folder. The tests start no QApplication and point Qt at
// an X display that does not exist, so the writer must bring up its own
// application on the offscreen platform.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fields.h"
#include "pdf_text.h"
#include "report_pdf.h"
#include "report_texts.h"
#include "route_timetable.h"
#include "test_support.h"

namespace {

// Qt is pointed at an X display that does not exist: only the writer's own
// offscreen start can draw the charts.
const bool kNoDisplay = [] {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", ":no-such-display", 1);
    return true;
}();

std::vector<std::string> FolderEntries(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    return names;
}

bool IsOneA4Page(const std::string& path)
{
    const std::string info = PdfInfo(path);
    return info.find("Pages:           1\n") != std::string::npos
        && info.find("595 x 842 pts (A4)") != std::string::npos;
}

// The default texts with the proposal in the bus-count field, as at start.
CostInputs DefaultInputs()
{
    CostInputs inputs;
    inputs.BusCount = ProposeBusCount(inputs.Students, inputs.BusCapacity).Text;
    return inputs;
}

// The report of one Done calculation, as the results form asks for it.
ReportData ReportOf(const CostInputs& inputs)
{
    BusCountGuard guard;
    InitGuard(guard, inputs.BusCount);
    const CalcResult result = Calculate(inputs, guard);
    EXPECT_EQ(result.Outcome, CalcOutcome::Done) << result.Message;
    return ReportForInputs(inputs, result.Report);
}

// Route 4 with a fuel price the model refuses (0), then route 5 as shipped;
// 19 and 3 buses, for the default mileage.
std::vector<RouteTimetable> RefusedRouteAndRoute5()
{
    CostInputs refused = DefaultInputs();
    refused.FuelPrice = "0";
    return {TimetableOfRoute(refused, 4, 9.5, 19), TimetableOfRoute(DefaultInputs(), 5, 10.5, 3)};
}

struct ContentCase {
    const char* name;
    bool withConductor;
    bool withDepreciation;
    std::vector<const char*> texts;   // from the worked examples
    std::string mileageFormula = {};  // the sum the routes gave the mileage by
    // The routes' timetables; a refused route's message stands once, under
    // the first speed.
    std::vector<RouteTimetable> (*routeTimetables)() = nullptr;
};

const ContentCase kContentCases[] = {
    {"Defaults", true, true,
        {"5,836 руб", "6 руб", "5,5 руб", "140 руб", "2626,06 руб", "63025,44 руб", "6:54", "7:18",
            "7:30", "7:37", "8:5", "Топливо 27025,44 руб (42,9 %)",
            "Зарплата водителей 18000,00 руб (28,6 %)", "Зарплата кондукторов 9000,00 руб (14,3 %)",
            "Амортизация 9000,00 руб (14,3 %)"}},
    {"BothBoxesCleared", false, false,
        {"4,169 руб", "5 руб", "4,5 руб", "100 руб", "1876,06 руб", "45025,44 руб", "6:54",
            "Зарплата кондукторов 0,00 руб (0 %)", "Амортизация 0,00 руб (0 %)", "не учитывается"}},
    // A long sum over six routes keeps to one line under the mileage and
    // leaves room for both charts.
    {"MileageFromRoutes", true, true,
        {"5,836 руб",
            "Дневной пробег всех автобусов по маршрутам: 2147483641 × 10,50 + 1 × "
            "10,50 + 1 × 10,50 + 1 × 10,50 + 1 × 10,50 + 1 × 10,50 = 212 км"},
        "2147483641 × 10,50 + 1 × 10,50 + 1 × 10,50 + 1 × 10,50 + 1 × 10,50 + 1 × 10,50 = 212 км"},
    {"RouteTheModelRefuses", true, true, {"Расписание по маршрутам", "5 10,50 7:34 7:44 7:49 7:52"},
        "19 × 9,50 + 3 × 10,50 = 212 км", RefusedRouteAndRoute5},
};

// The text with no blanks, so that it can be looked for however a reader
// splits it into words.
std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// How often a text stands in another.
std::size_t Occurrences(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

}  // namespace

class ReportPdfContent : public testing::TestWithParam<ContentCase> {};

TEST_P(ReportPdfContent, OnePageOfA4ThatReadsAsTheWindowsShowIt)
{
    const ContentCase& row = GetParam();
    CostInputs inputs = DefaultInputs();
    inputs.WithConductor = row.withConductor;
    inputs.WithDepreciation = row.withDepreciation;
    ReportData data = ReportOf(inputs);
    data.MileageFormula = row.mileageFormula;
    if (row.routeTimetables)
        data.RouteTimetables = row.routeTimetables();
    const ScratchFolder folder;
    const std::string path = folder.file("report.pdf");
    ASSERT_EQ(WriteReportPdf(data, path), "");
    EXPECT_TRUE(IsOneA4Page(path));

    const std::string text = PdfText(path);
    std::vector<std::string> wanted(row.texts.begin(), row.texts.end());
    for (const ReportInputLine& line : data.Inputs)
        wanted.insert(wanted.end(), {line.Caption, line.Text});
    for (const ReportInputLine& line : ResultLines(data.Report))
        wanted.insert(wanted.end(), {line.Caption, line.Text});
    for (const TimetableRow& cells : TimetableRows(data.Report))
        wanted.insert(wanted.end(), cells.begin(), cells.end());
    wanted.insert(wanted.end(),
        {kScheduleHeading, data.ChartAxisCaption, "Затраты университета в месяц по статьям",
            "Стоимость проезда одного студента в день"});
    // The fuel price from -30 % to +30 % marks the fares chart, every 10 %.
    ASSERT_EQ(data.Chart.size(), 13u);
    for (std::size_t k = 0; k < data.Chart.size(); k += 2)
        wanted.push_back(data.Chart[k].XText);
    wanted.insert(wanted.end(), {"Составлен " + data.Date, "(предложено программой)"});
    for (const std::string& piece : wanted)
        EXPECT_NE(text.find(SingleSpaced(piece)), std::string::npos) << piece;
    // The part's caption in the table and on the bars: both charts are
    // drawn, unless the routes' timetable takes the bars' room.
    EXPECT_EQ(Occurrences(text, "Зарплата водителей"), row.routeTimetables ? 1u : 2u);
    EXPECT_EQ(text.find("по маршрутам") != std::string::npos, !row.mileageFormula.empty());
    for (const RouteTimetable& timetable : data.RouteTimetables)
        if (!timetable.Message.empty()) {
            // Wrapped in its cell, a word may come out of the reader split.
            EXPECT_EQ(Occurrences(WithoutBlanks(text), WithoutBlanks(timetable.Message)), 1u)
                << text;
        }
}

INSTANTIATE_TEST_SUITE_P(Table, ReportPdfContent, testing::ValuesIn(kContentCases), rowName);

// A pasted text of a thousand digits is a valid count; the inputs table
// gives it in words, and the page keeps both charts.
TEST(ReportPdf, AVeryLongTextIsShownInWordsAndThePageKeepsItsCharts)
{
    CostInputs inputs = DefaultInputs();
    inputs.Students = std::string(1000, '0') + "450";
    const ScratchFolder folder;
    const std::string path = folder.file("report.pdf");
    ASSERT_EQ(WriteReportPdf(ReportOf(inputs), path), "");
    EXPECT_TRUE(IsOneA4Page(path));
    const std::string text = PdfText(path);
    for (const char* piece : {"Количество студентов, чел (число из 1 003 цифр)", "5,836 руб",
             "Топливо 27025,44 руб (42,9 %)", "Затраты университета в месяц по статьям",
             "Стоимость проезда одного студента в день", "Себестоимость"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    EXPECT_EQ(text.find(std::string(100, '0')), std::string::npos);
    EXPECT_EQ(text.find("…"), std::string::npos);
}

// The document's own title and author, as a reader's file properties show.
TEST(ReportPdf, HasTitleAndAuthor)
{
    const ScratchFolder folder;
    const std::string path = folder.file("report.pdf");
    ASSERT_EQ(WriteReportPdf(ReportOf(DefaultInputs()), path), "");
    const std::string info = PdfInfo(path);
    EXPECT_NE(
        info.find("Title:           Расчет затрат на перевозку студентов\n"), std::string::npos)
        << info;
    const std::size_t author = info.find("Author:");
    ASSERT_NE(author, std::string::npos) << info;
    EXPECT_NE(info.substr(author, info.find('\n', author) - author).find_first_not_of(" ", 7),
        std::string::npos)
        << info;
    EXPECT_TRUE(IsOneA4Page(path));
}

// A sweep's chart of many points runs against the swept field; its texts
// under the axis are thinned out, the first and last kept.
TEST(ReportPdf, ASweepOfManyPointsIsOneChart)
{
    ReportData data = ReportOf(DefaultInputs());
    data.ChartAxisCaption = "Цена одного литра бензина, руб";
    data.Chart.clear();
    for (int tenths = 120; tenths <= 220; ++tenths) {
        CostInputs inputs = DefaultInputs();
        inputs.FuelPrice
            = std::to_string(tenths / 10) + (tenths % 10 ? "," + std::to_string(tenths % 10) : "");
        BusCountGuard guard;
        InitGuard(guard, inputs.BusCount);
        const CostReport report = Calculate(inputs, guard).Report;
        data.Chart.push_back({inputs.FuelPrice, tenths / 10.0, report.Payment,
            double(report.PaymentRecommendedA), double(report.PaymentRecommendedC)});
    }
    const ScratchFolder folder;
    const std::string path = folder.file("report.pdf");
    ASSERT_EQ(WriteReportPdf(data, path), "");
    EXPECT_TRUE(IsOneA4Page(path));
    const std::string text = PdfText(path);
    for (const char* piece : {"Цена одного литра бензина, руб", " 12 ", " 22 "})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    EXPECT_EQ(text.find(" 12,1 "), std::string::npos);
}

TEST(ReportPdf, ReplacesAnEarlierFileOfThatName)
{
    const ScratchFolder folder;
    const std::string path = folder.file("report.pdf");
    std::ofstream(path) << "earlier";
    ASSERT_EQ(WriteReportPdf(ReportOf(DefaultInputs()), path), "");
    EXPECT_TRUE(readText(path).starts_with("%PDF-"));
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string> {"report.pdf"});
}

struct FailureCase {
    const char* name;
    const char* file;  // within a fresh folder
    bool earlierFile;  // a file of that name is already there
    rlim_t sizeLimit;  // RLIM_INFINITY: none
    const char* messagePart;
};

const FailureCase kFailureCases[] = {
    {"NameWithoutPdf", "report.txt", false, RLIM_INFINITY, "must end in .pdf"},
    {"NoPdfEarlierFileKept", "report", true, RLIM_INFINITY, "must end in .pdf"},
    {"FolderThatDoesNotExist", "missing/report.pdf", false, RLIM_INFINITY,
        "cannot write the report"},
    {"DiskFillsDuringTheWrite", "report.pdf", true, 2000, "cannot write the report"},
};

class ReportPdfFailure : public testing::TestWithParam<FailureCase> {};

// Each failure gives one line naming the file, and leaves the folder as it
// was: no partial file, an earlier file unchanged.
TEST_P(ReportPdfFailure, LeavesTheFolderAsItWas)
{
    const FailureCase& row = GetParam();
    const ReportData data = ReportOf(DefaultInputs());
    const ScratchFolder folder;
    const std::string path = folder.file(row.file);
    if (row.earlierFile)
        std::ofstream(path) << "earlier";
    const std::vector<std::string> before = FolderEntries(folder);

    // A file size limit makes writes fail part way, as a full disk does.
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto* savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = row.sizeLimit;
    setrlimit(RLIMIT_FSIZE, &limited);
    const std::string error = WriteReportPdf(data, path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_NE(error.find(row.messagePart), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(FolderEntries(folder), before);
    if (row.earlierFile) {
        EXPECT_EQ(readText(path), "earlier");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReportPdfFailure, testing::ValuesIn(kFailureCases), rowName);

namespace {

// The text without any blank or line break: a number wrapped over lines
// reads back as one run of digits.
std::string Squeezed(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\f' && c != '\r')
            out += c;
    return out;
}

// Runs of long values: the report made by the batch command line reads
// back with every digit of what the batch prints for the same inputs, and
// every input as given, or in words when it is longer than a page holds.
struct LongValuesCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> inWords;  // inputs the table gives in words
};

class ReportLongValues : public testing::TestWithParam<LongValuesCase> {};

TEST_P(ReportLongValues, ReadBackWithEveryDigit)
{
    const LongValuesCase& row = GetParam();
    const ScratchFolder folder;
    const std::string path = folder.file("long.pdf");
    std::vector<std::string> args {"--batch"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const ProgramRun batch = runProgram(BUSCALC_PATH, args);
    ASSERT_EQ(batch.status, 0) << batch.err;
    args.insert(args.end(), {"--report", path});
    const ProgramRun run = runProgram(BUSCALC_PATH, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, batch.out);
    EXPECT_TRUE(IsOneA4Page(path));

    const std::string text = Squeezed(PdfText(path));
    EXPECT_EQ(text.find("…"), std::string::npos);
    // Every value the batch prints, results and parts (without the share)
    // and the timetable's times.
    std::size_t values = 0;
    for (std::size_t from = 0, end; (end = batch.out.find('\n', from)) != std::string::npos;
         from = end + 1) {
        const std::string line = batch.out.substr(from, end - from);
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        const std::string value = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        EXPECT_NE(text.find(Squeezed(value)), std::string::npos) << value;
        ++values;
    }
    EXPECT_EQ(values, 6u + 4u + 4u);
    // Every input given, as given, unless the table gives it in words.
    for (std::size_t k = 0; k + 1 < row.args.size(); k += 2) {
        if (row.args[k + 1].size() <= 400) {
            EXPECT_NE(text.find(Squeezed(row.args[k + 1])), std::string::npos) << row.args[k];
        }
    }
    for (const std::string& words : row.inWords)
        EXPECT_NE(text.find(Squeezed(words)), std::string::npos) << words;
}

INSTANTIATE_TEST_SUITE_P(Table, ReportLongValues,
    testing::Values(
        // "9000045025,44 руб" was cut to "9000045…,44 руб".
        LongValuesCase {"BillionSalary", {"--driver-salary", "1000000000"}, {}},
        // Every result 17 characters or more.
        LongValuesCase {"AllResultsLong", {"--driver-salary", "100000000000000000"}, {}},
        // The largest amounts whose pass price still fits 64 bits: a month
        // of 28 digits.
        LongValuesCase {"LargestMonth",
            {"--students", "2000000000", "--bus-count", "9", "--work-days", "1", "--depreciation",
                "1000000000000000000000000000"},
            {}},
        // Inputs of hundreds of digits are shown whole, wrapped; tens of
        // thousands of digits in words.
        LongValuesCase {"LongInputs",
            {"--students", std::string(350, '0') + "450", "--mileage-all",
                "212," + std::string(300, '0') + "1", "--driver-salary",
                "2000," + std::string(59996, '0')},
            {"(дробное число из 60 000 цифр)"}}),
    rowName);

}  // namespace

namespace {

// A sweep's report names the swept field and the range its chart covers.
struct SweepCaptionCase {
    const char* name;
    std::string sweep;
    std::string caption;
};

class ReportSweepCaption : public testing::TestWithParam<SweepCaptionCase> {};

TEST_P(ReportSweepCaption, NamesTheFieldAndItsRange)
{
    const ScratchFolder folder;
    const std::string path = folder.file("sweep.pdf");
    const ProgramRun run
        = runProgram(BUSCALC_PATH, {"--batch", "--sweep", GetParam().sweep, "--report", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(PdfText(path).find(GetParam().caption), std::string::npos) << PdfText(path);
}

INSTANTIATE_TEST_SUITE_P(Table, ReportSweepCaption,
    testing::Values(SweepCaptionCase {"FuelPrice", "fuel-price=12..18",
                        "Цена одного литра бензина, руб: от 12 до 18, шаг 1"},
        // The last text is the last one the step reaches.
        SweepCaptionCase {"StepShortOfTo", "fuel-price=12..13/0,3",
            "Цена одного литра бензина, руб: от 12 до 12,9, шаг 0,3"},
        SweepCaptionCase {"ClassStartInMinutes", "class-start=08:00..09:00/5",
            "Время начала занятий, ЧЧ:ММ: от 08:00 до 09:00, шаг 5 мин"}),
    rowName);

}  // namespace

namespace {

// A sweep's chart as the reader finds it on the page: its legend and its
// axis texts, fewer or cut in the middle where they are long, or in its
// place one line that says why it is left out.
struct ChartOnPageCase {
    const char* name;
    std::vector<std::string> args;  // after --batch
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Only the chart's legend has this text.
const std::string kLegend = "Рекомендованная, Центральный район";
const std::string kLeftOut = "График стоимости проезда не показан";
// Texts of hundreds of decimals that a double still tells apart.
const std::string kLongStep = "fuel-price=14,2..15,2/0,1" + std::string(300, '0') + "1";
// Inputs of hundreds of digits that fill most of the page.
const std::string kLeadingZeros(297, '0');

class ReportChartOnPage : public testing::TestWithParam<ChartOnPageCase> {};

TEST_P(ReportChartOnPage, KeepsItsLegendAndTextsOrSaysWhyItIsLeftOut)
{
    const ChartOnPageCase& row = GetParam();
    const ScratchFolder folder;
    const std::string path = folder.file("chart.pdf");
    std::vector<std::string> args {"--batch"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.insert(args.end(), {"--report", path});
    const ProgramRun run = runProgram(BUSCALC_PATH, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsOneA4Page(path));
    const std::string text = PdfText(path);
    for (const std::string& piece : row.present)
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    for (const std::string& piece : row.absent)
        EXPECT_EQ(text.find(piece), std::string::npos) << piece << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Table, ReportChartOnPage,
    testing::Values(ChartOnPageCase {"OrdinarySweep", {"--sweep", "fuel-price=12..18"},
                        {kLegend, " 12 ", " 18 "}, {kLeftOut, "…"}},
        // Eleven texts of twelve digits were cut to "400000…"; fewer are
        // shown, whole.
        ChartOnPageCase {"TwelveDigitTextsThinnedOut",
            {"--sweep", "depreciation=0..1000000000000/100000000000"}, {kLegend, " 400000000000 "},
            {kLeftOut, "…"}},
        ChartOnPageCase {"HundredsOfDecimalsCutInTheMiddle", {"--sweep", kLongStep},
            {kLegend, "…000003", "…000009", "от 14,2 до 15,1"}, {kLeftOut}},
        ChartOnPageCase {"HugeAmounts",
            {"--sweep", "work-days=1..5", "--driver-salary", "100000000000000"},
            {kLegend, " 1 ", " 5 "}, {kLeftOut, "…"}},
        ChartOnPageCase {"HugeAmountsAndLongTexts",
            {"--sweep", kLongStep, "--driver-salary", "100000000000000"}, {kLegend, "…000003"},
            {kLeftOut}},
        // The texts differ past a double's digits: every point on one place.
        ChartOnPageCase {"TextsBeyondTheChartsDigits",
            {"--sweep",
                "fuel-price=14,2" + std::string(300, '0') + "1..14,2" + std::string(300, '0')
                    + "5/0,0" + std::string(300, '0') + "1"},
            {kLeftOut + ": значения поля различаются лишь в дальних цифрах."}, {kLegend}},
        // Was a strip with "…" for texts and its legend off the page.
        ChartOnPageCase {"InputsFillThePage",
            {"--sweep", "students=100..500/100", "--bus-capacity", kLeadingZeros + "050",
                "--fuel-price", kLeadingZeros + "14,2", "--driver-salary",
                kLeadingZeros + "100000000000000", "--mileage-all", kLeadingZeros + "212",
                "--work-days", kLeadingZeros + "24", "--depreciation", kLeadingZeros + "1000",
                "--conductor-salary", kLeadingZeros + "1000"},
            {kLeftOut + ": длинные исходные данные заняли страницу."}, {kLegend}}),
    rowName);

}  // namespace
