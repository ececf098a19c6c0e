#pragma once
// What the printable report shows: plain data, no Qt, so the batch command
// line fills it and the Qt report page draws it.

#include "cost_model.h"
#include "route_timetable.h"
#include "sweep.h"

#include <string>
#include <string_view>
#include <vector>

// The caption of the sum that gave the mileage of all buses from the routes.
inline constexpr char kMileageFormulaCaption[] = "Дневной пробег всех автобусов по маршрутам";

// One input caption with the text it had.
struct ReportInputLine {
    std::string Caption;
    std::string Text;
};

// One point of the cost-per-student chart: the value of the varied field
// (its text as typed, and the number it reads as) and the three results.
struct ReportChartPoint {
    std::string XText;
    double X = 0;
    double Payment = 0;
    double PaymentRecommendedA = 0;
    double PaymentRecommendedC = 0;
};

struct ReportData {
    std::string Date;                     // the day it was made, "17.12.2026"
    std::vector<ReportInputLine> Inputs;  // in the input form's order
    // The sum the routes gave the mileage by ("2 × 8,50 + … = 79,5 км"),
    // shown under the mileage; empty when the mileage was typed.
    std::string MileageFormula;
    // Each route's timetable when the routes gave the mileage.
    std::vector<RouteTimetable> RouteTimetables;
    CostReport Report;                    // a Done report, with its breakdown
    std::string ChartAxisCaption;         // the varied field's caption and range
    std::vector<ReportChartPoint> Chart;  // Done scenarios only, in order
};

// The inputs with their captions, as the report's table shows them: the
// bus count's marked as the proposal, or naming it; a text too long for a
// page in words; a field whose check box is cleared as not counted.
std::vector<ReportInputLine> ReportInputLines(const CostInputs& inputs);

// The report of one Done calculation without a chart of fares: today's
// date, the inputs' lines and the report.
ReportData ReportWithoutFares(const CostInputs& inputs, const CostReport& report);

// The report of one Done calculation as the windows and a single batch run
// show it: ReportWithoutFares, and the cost per student against the fuel
// price from -30 % to +30 % of the price typed, every other input as
// given, so that the points stay valid calculations.
ReportData ReportForInputs(const CostInputs& inputs, const CostReport& report);

// A chart point: the varied field's text, the number it reads as, and the
// fares of its Done report.
ReportChartPoint ChartPointOf(std::string xText, double x, const CostReport& report);

// The axis caption of a sweep's chart: the field's caption and the range
// its scenarios cover ("…, руб: от 12 до 18, шаг 1").
std::string SweepChartCaption(const SweepAxis& axis);

// A swept field's text in a table of the inputs: its sweep's range
// ("FROM..TO[/STEP]"), marked as such.
std::string SweptInputText(std::string_view range);

// An input's text as the report's table shows it: as typed, or for a text
// too long for the page (a pasted one) a short form in words that cannot
// be taken for a number, "(число из 60 000 цифр)".
std::string InputTableText(const std::string& text);
