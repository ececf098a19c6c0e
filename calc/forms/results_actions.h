#pragma once
// What the results form's context menu and shortcuts do: copy the results
// as tab-separated text, save the printable report as PDF, print it.

#include <QKeySequence>
#include <QString>
#include <functional>

#include "report_data.h"

class QPrinter;
class QWidget;

// How the save and print items ask the user. The program asks with the
// system's file and print dialogs; tests answer without a modal dialog.
struct ReportDialogs {
    // The PDF file to write, or an empty string when the user cancels.
    std::function<QString(QWidget* parent)> PdfPath;
    // Lets the user choose and set up the printer; false when cancelled.
    std::function<bool(QWidget* parent, QPrinter& printer)> SetUpPrinter;
};

ReportDialogs SystemReportDialogs();

// Adds an item to the form's context menu, with a shortcut that works
// anywhere in the form's window.
void AddShortcutItem(QWidget* form, const char* name, const char* text, const QKeySequence& key,
    std::function<void()> onClick);

// The inputs, the six results, the timetable and the month's cost by part
// onto the clipboard (ResultsTabText).
void CopyResults(const ReportData& data);

// Asks for a file name and writes the report there; a failure is shown in
// an error box.
void SaveReport(QWidget* parent, const ReportDialogs& dialogs, const ReportData& data);

// Asks for a printer and prints the report's page on it; a failure is shown
// in an error box.
void PrintReport(QWidget* parent, const ReportDialogs& dialogs, const ReportData& data);
