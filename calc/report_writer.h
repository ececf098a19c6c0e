#pragma once
// The printable report as the batch command line asks for it: a seam, so
// the command line stays free of Qt and the program supplies the writer.

#include "report_data.h"

#include <string>
#include <string_view>

inline constexpr std::string_view PdfSuffix = ".pdf";

// Whether `path` ends in `suffix` (written in small letters), in any letter
// case: the one rule for the names of the files the batch writes.
inline bool EndsWithSuffix(std::string_view path, std::string_view suffix)
{
    if (path.size() < suffix.size())
        return false;
    const std::string_view end = path.substr(path.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = end[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != suffix[i])
            return false;
    }
    return true;
}

// The report's file name, checked by the command line and by the writer.
inline bool EndsWithPdfSuffix(std::string_view path)
{
    return EndsWithSuffix(path, PdfSuffix);
}

// Writes the report as a one-page A4 PDF at `path`. Returns an empty string
// on success, or one line that says what failed; a failed write leaves no
// partial file and keeps any earlier file of that name.
using ReportWriter = std::string (*)(const ReportData& data, const std::string& path);
