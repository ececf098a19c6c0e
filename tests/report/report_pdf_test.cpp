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
    return info.find("Pages:           1\n") != std::string::npos &&
           info.find("595 x 842 pts (A4)") != std::string::npos;
}

// The default texts with the proposal in the bus-count field, as at start.
CostInputs DefaultInputs()
{
    CostInputs inputs;
    inputs.BusCount = ProposeBusCount(inputs.Students, inputs.BusCapacity).text;
    return inputs;
}

// The report of one Done calculation, as the results form asks for it.
ReportData ReportOf(const CostInputs& inputs)
{
    BusCountGuard guard;
    InitGuard(guard, inputs.BusCount);
    const CalcResult result = Calculate(inputs, guard);
    EXPECT_EQ(result.outcome, CalcOutcome::Done) << result.message;
    return ReportForInputs(inputs, result.report);
}

struct ContentCase {
    const char* name;
    bool withConductor;
    bool withDepreciation;
    std::vector<const char*> texts;  // from the worked examples
};

const ContentCase kContentCases[] = {
    {"Defaults", true, true,
     {"5,836 руб", "6 руб", "5,5 руб", "140 руб", "2626,06 руб", "63025,44 руб", "6:54", "7:18",
      "7:30", "7:37", "8:5", "Топливо: 27025,44 руб", "Зарплата водителей: 18000,00 руб",
      "Зарплата кондукторов: 9000,00 руб", "Амортизация: 9000,00 руб"}},
    {"BothBoxesCleared", false, false,
     {"4,169 руб", "5 руб", "4,5 руб", "100 руб", "1876,06 руб", "45025,44 руб", "6:54",
      "Зарплата кондукторов: 0,00 руб", "Амортизация: 0,00 руб", "не учитывается"}},
};

}  // namespace

class ReportPdfContent : public testing::TestWithParam<ContentCase> {};

TEST_P(ReportPdfContent, OnePageOfA4ThatReadsAsTheWindowsShowIt)
{
    const ContentCase& row = GetParam();
    CostInputs inputs = DefaultInputs();
    inputs.WithConductor = row.withConductor;
    inputs.WithDepreciation = row.withDepreciation;
    const ReportData data = ReportOf(inputs);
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
    wanted.insert(wanted.end(), {kScheduleHeading, data.ChartAxisCaption,
                                 "Затраты университета в месяц по статьям",
                                 "Стоимость проезда одного студента в день"});
    // The bus counts around the proposal of 9 mark the fares chart.
    for (const ReportChartPoint& point : data.Chart)
        wanted.push_back(point.XText);
    ASSERT_EQ(data.Chart.size(), 7u);
    for (const std::string& piece : wanted)
        EXPECT_NE(text.find(SingleSpaced(piece)), std::string::npos) << piece;
}

INSTANTIATE_TEST_SUITE_P(Table, ReportPdfContent, testing::ValuesIn(kContentCases), RowName());

// A pasted text of a thousand digits is a valid count; its line is
// shortened in the middle, and the page keeps both charts.
TEST(ReportPdf, AVeryLongTextIsShortenedAndThePageKeepsItsCharts)
{
    CostInputs inputs = DefaultInputs();
    inputs.Students = std::string(1000, '0') + "450";
    const ScratchFolder folder;
    const std::string path = folder.file("report.pdf");
    ASSERT_EQ(WriteReportPdf(ReportOf(inputs), path), "");
    EXPECT_TRUE(IsOneA4Page(path));
    const std::string text = PdfText(path);
    for (const char* piece :
         {"Количество студентов, чел 000", "…", "5,836 руб", "Топливо: 27025,44 руб",
          "Стоимость проезда одного студента в день", "Себестоимость"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    EXPECT_EQ(text.find(std::string(100, '0')), std::string::npos);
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
        inputs.FuelPrice =
            std::to_string(tenths / 10) + (tenths % 10 ? "," + std::to_string(tenths % 10) : "");
        BusCountGuard guard;
        InitGuard(guard, inputs.BusCount);
        const CostReport report = Calculate(inputs, guard).report;
        data.Chart.push_back({inputs.FuelPrice, tenths / 10.0, report.Payment,
                              double(report.PaymentRecommendedA),
                              double(report.PaymentRecommendedC)});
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
    EXPECT_TRUE(ReadFile(path).starts_with("%PDF-"));
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"report.pdf"});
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
    rlimit saved{};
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
        EXPECT_EQ(ReadFile(path), "earlier");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReportPdfFailure, testing::ValuesIn(kFailureCases), RowName());
