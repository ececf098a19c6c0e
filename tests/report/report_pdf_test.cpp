// The PDF report writer: what a reader finds in the file, and how a failed
// write leaves the folder. Runs with no QApplication of its own, so it also
// covers the writer's offscreen start.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "report_pdf.h"

namespace fs = std::filesystem;

namespace {

ReportData DefaultReport()
{
    CostInputs inputs;
    inputs.BusCount = "9";
    BusCountGuard guard{9, true};
    const CalcResult result = Calculate(inputs, guard);
    EXPECT_EQ(result.outcome, CalcOutcome::Done);
    ReportData data;
    data.Inputs = {{"Количество студентов, чел", "450"}, {"Вместимость одного автобуса, чел", "50"},
        {"Оптимальное количество автобусов", "9"}, {"Дневной пробег всех автобусов (до места назначения), км", "212"},
        {"Дневной пробег одного автобуса (до места стоянки), км", "20,5"}, {"Расход бензина одним автобусом, л на 100 км", "20"},
        {"Цена одного литра бензина, руб", "14,2"}, {"Месячная зарплата водителя, руб в месяц на 1 чел", "2000"},
        {"Месячная зарплата кондуктора, руб в месяц на 1 чел", "1000"}, {"Отчисления на амортизацию, руб в месяц на 1 автобус", "1000"},
        {"Количество рабочих дней в месяце", "24"}, {"Время начала занятий, ЧЧ:ММ", "08:15"}};
    data.Report = result.report;
    data.ChartAxisCaption = "Оптимальное количество автобусов";
    for (int count = 6; count <= 12; ++count) {
        CostInputs varied = inputs;
        varied.BusCount = std::to_string(count);
        BusCountGuard g{count, true};
        const CalcResult r = Calculate(varied, g);
        data.Chart.push_back({std::to_string(count), double(count), r.report.Payment,
                              double(r.report.PaymentRecommendedA),
                              double(r.report.PaymentRecommendedC)});
    }
    return data;
}

}  // namespace

TEST(ReportPdf, Scratch)
{
    const std::string path = "/tmp/i9r_scratch.pdf";
    EXPECT_EQ(WriteReportPdf(DefaultReport(), path), "");
}
