#pragma once
// The calculator's modal message windows: caption "Kelvara", one OK button.

#include <QString>

class QMessageBox;
class QWidget;
struct OutputError;

inline constexpr char kApplicationTitle[] = "Kelvara";

// A message to the user: no icon.
void ShowMessage(QWidget* parent, const QString& text);
// A failed conversion or an arithmetic range fault: the error icon.
void ShowErrorBox(QWidget* parent, const QString& text);

// Why a file was not written, in the windows' language, from the output
// file's own reason ("файл защищён от записи"); the command line keeps its
// English line.
QString OutputFailureReason(const OutputError& error);

// Russian texts for a question's "Сохранить", "Не сохранять" and
// "Отмена" buttons, whichever the box has.
void SayQuestionButtons(QMessageBox& box);

// A window's question before its unsaved work is lost, "Сохранить" the
// default answer.
enum class UnsavedAnswer { Save, Discard, Cancel };
UnsavedAnswer AskAboutUnsavedWork(QWidget* parent, const char* question);

// Starts the route viewer; a failure to start is shown as its message.
void LaunchViewerAndReport(QWidget* parent);
