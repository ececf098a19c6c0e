#pragma once
// Context help: F1 (or the title-bar help button, then a click) shows the
// topic of the control's help context from "buscalc.hlp" in a small popup at
// the control's top-left corner.
//
// The help file is UTF-8 text: a line "[N]" starts the topic of context N,
// its first line is the title and the following lines are paragraphs.
// Lines starting with ';' before the first topic are comments.

#include <QString>
#include <QStringList>
#include <map>

class QWidget;

inline constexpr char kHelpFileName[] = "buscalc.hlp";

struct HelpTopic {
    QString title;
    QStringList paragraphs;
};

std::map<int, HelpTopic> ParseHelpText(const QString& text);

// The help file in the first of `folders` that holds one; when none does,
// the one the last folder would hold (named in the message).
QString FindHelpFile(const QStringList& folders);
// The help file beside the program file, else the installed one; tests
// point it elsewhere.
QString HelpFilePath();
void SetHelpFilePath(const QString& path);

void SetHelpContext(QWidget* widget, int context);
// The widget's own context, else the nearest enclosing widget's, else 0.
int HelpContextOf(const QWidget* widget);

// Shows the topic for the widget's context, or a message when the help file
// or the topic is missing.
void ShowHelpFor(QWidget* widget);

// Answers help requests for the form and every control it holds.
void InstallHelp(QWidget* form);
