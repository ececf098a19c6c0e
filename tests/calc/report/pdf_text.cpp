/*
 * Runs pdftotext and pdfinfo on a file and returns what they print, with pdftotext's blanks folded
 * so texts can be found whatever the page's line layout.
 */
#include "pdf_text.h"

#include "test_support.h"

std::string SingleSpaced(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        // A blank is added only after a non-blank, so leading blanks are dropped and each run
        // becomes one blank; a trailing run still leaves one, as "a  b\n" gives "a b ".
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

std::string PdfText(const std::string& path)
{
    // The "-" makes pdftotext print to standard output instead of a file.
    return SingleSpaced(runProgram(PDFTOTEXT_PROGRAM, {path, "-"}).out);
}

std::string PdfInfo(const std::string& path)
{
    return runProgram(PDFINFO_PROGRAM, {path}).out;
}
