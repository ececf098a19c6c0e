#pragma once
// What the printable report shows: plain data, no Qt, so the batch command
// line fills it and the Qt report page draws it.

#include "cost_model.h"

#include <string>
#include <vector>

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
    std::vector<ReportInputLine> Inputs;  // in the input form's order
    CostReport Report;                    // a Done report, with its breakdown
    std::string ChartAxisCaption;         // the varied field's caption
    std::vector<ReportChartPoint> Chart;  // Done scenarios only, in order
};

// The report of one Done calculation as the windows and a single batch run
// show it: the inputs with their captions, and the cost per student against
// the bus count, from the proposal - 3 to the proposal + 3 (counts below 1
// left out).
ReportData ReportForInputs(const CostInputs& inputs, const CostReport& report);

// A chart point: the varied field's text, the number it reads as, and the
// fares of its Done report.
ReportChartPoint ChartPointOf(std::string xText, double x, const CostReport& report);
