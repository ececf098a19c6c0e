#pragma once
// Reads a PDF back the way a reader's tools do: its text through pdftotext
// and its page facts through pdfinfo (both from poppler-utils).

#include <string>

// Runs of blanks and line breaks become one blank, so a text can be looked
// for whatever the PDF's line layout.
std::string SingleSpaced(const std::string& text);

// The PDF's text, single-spaced; empty if the file cannot be read.
std::string PdfText(const std::string& path);

// What pdfinfo says of the file: "Pages:", "Page size:" and so on.
std::string PdfInfo(const std::string& path);
