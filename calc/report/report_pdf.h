#pragma once
// The printable report as a PDF file. No Qt in this header, so the batch
// command line can hand the writer on without knowing about Qt.

#include "output_file.h"
#include "report_data.h"

#include <optional>
#include <string>

// Makes the report as a one-page A4 PDF into `pdf`. Returns an empty string
// on success, or what failed. Works inside a running QApplication, and
// without one: then it starts its own on the offscreen platform, needing no
// display. Matches ReportRenderer.
std::string RenderReportPdf(const ReportData& data, std::string& pdf);

// Makes the report and saves it at `path` through the one output file;
// the error, if any.
std::optional<OutputError> SaveReportPdf(const ReportData& data, const std::string& path);

// SaveReportPdf for a name ending in ".pdf", as one line: empty on success.
std::string WriteReportPdf(const ReportData& data, const std::string& path);
