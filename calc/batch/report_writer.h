#pragma once
// The printable report as the batch command line asks for it: a seam, so
// the command line stays free of Qt and the program supplies the writer.

#include "file_suffix.h"
#include "report_data.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kPdfSuffix = ".pdf";

// Whether `path` ends in ".pdf", in any letter case: the one rule for the
// report's file name, checked by the command line and by the writer.
inline bool EndsWithPdfSuffix(std::string_view path)
{
    return EndsWithSuffix(path, kPdfSuffix);
}

// Writes the report as a one-page A4 PDF at `path`. Returns an empty string
// on success, or one line that says what failed; a failed write leaves no
// partial file and keeps any earlier file of that name.
using ReportWriter = std::string (*)(const ReportData& data, const std::string& path);
