#pragma once
// The printable report's one page, painted with QPainter, so the PDF file
// and the printer show the same page.

#include "report_data.h"

class QPainter;

// The report's title, on the page and in the PDF's properties.
inline constexpr char kReportTitle[] = "Расчет затрат на перевозку студентов";

class QRectF;

// Paints the report into `page` (device coordinates of `painter`), an A4
// sheet or the printer's paper: the page keeps A4 proportions, scaled to
// fit and centred.
void PaintReportPage(QPainter& painter, const QRectF& page, const ReportData& data);
