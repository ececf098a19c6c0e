#pragma once
// Reads a PDF back the way a reader's tools do: its text through pdftotext
// and its page facts through pdfinfo (both from poppler-utils).

#include <cstdio>
#include <string>

// Standard output of a shell command, or an empty string if it failed.
inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        if (pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

// Runs of blanks and line breaks become one blank, so a text can be looked
// for whatever the PDF's line layout.
inline std::string SingleSpaced(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// The PDF's text, single-spaced; empty if the file cannot be read.
inline std::string PdfText(const std::string& path)
{
    return SingleSpaced(CommandOutput("pdftotext '" + path + "' -"));
}

inline std::string PdfInfo(const std::string& path)
{
    return CommandOutput("pdfinfo '" + path + "'");
}
