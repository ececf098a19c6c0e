#pragma once
// The printable report as the batch command line asks for it: a seam, so
// the command line stays free of Qt and the program supplies the renderer.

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

// Makes the report as a one-page A4 PDF into `pdf`. Returns an empty string
// on success, or what failed. The batch writes the bytes through its run's
// output file.
using ReportRenderer = std::string (*)(const ReportData& data, std::string& pdf);

// The one line of a report that cannot be written.
inline std::string ReportWriteFault(const std::string& path, const std::string& reason)
{
    return "cannot write the report '" + path + "': " + reason;
}
