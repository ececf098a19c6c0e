#pragma once
// The two charts of the printable report, built with Qt Charts from the
// report's data: the month's cost by part, and the cost per student with
// the two fares against the varied field.

#include <QFont>

#include "chart_layout.h"
#include "report_data.h"

class QChart;

// The report's typeface (the forms' Verdana substitute) at a size in the
// pixels of whatever the report is laid out in.
QFont ReportFont(int pixelSize, bool bold = false);

// The month's cost by part: one bar per part, each part's name on the
// category axis. nullptr when there is nothing to draw (every part 0 or
// absent); the caller owns the chart.
QChart* CostByPartChart(const ReportData& data);

// The cost per student and the two recommended fares, one line each, over
// the chart points; the varied field's texts mark the horizontal axis, as
// many as kMaxAxisTexts of them, whole. nullptr when there is no point.
QChart* FaresChart(const ReportData& data);
// The same with the axis texts and caption that `axis` gives.
QChart* FaresChart(const ReportData& data, const FaresAxisLayout& axis);

// The fares chart's axis laid out under a plot `plotWidth` of the chart's
// pixels wide, the texts measured in the axis's own font; `cutWhole` as for
// LayOutFaresAxis.
FaresAxisLayout FaresAxisFor(const ReportData& data, double plotWidth, bool cutWhole);
