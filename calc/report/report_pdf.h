#pragma once
// The printable report as a PDF file. No Qt in this header, so the batch
// command line can hand the writer on without knowing about Qt.

#include "report_data.h"

#include <string>

// Writes the report as a one-page A4 PDF at `path` (a name ending in
// ".pdf"). Returns an empty string on success, or one line that says what
// failed. The file is written under a temporary name and renamed when
// complete, so a failed write leaves no partial file and keeps any earlier
// file of that name. Works inside a running QApplication, and without one:
// then it starts its own on the offscreen platform, needing no display.
// Matches ReportWriter.
std::string WriteReportPdf(const ReportData& data, const std::string& path);
