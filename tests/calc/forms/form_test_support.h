#pragma once
// The Qt-only helpers of the window tests: both forms as the program makes
// them, answering modal message boxes, typing text the way a keyboard or an
// input method delivers it, named rows for Qt Test data tables, executable
// files and child processes. What every test shares is in test_support.h.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <memory>
#include <span>
#include <vector>

#include "input_form.h"
#include "results_form.h"
#include "test_support.h"

struct SeenBox {
    QString title;
    QMessageBox::Icon icon;
    QString text;
    bool literal;         // the text is shown as its characters, not read as markup
    QString button;       // the text of its one button
    QStringList buttons;  // the texts of all its buttons
};

// Answers every modal message box while it lives, recording what each box
// showed: with the next of `answers` while there are any, then with OK.
// Boxes are found the way a user meets them: as the application's active
// modal widget.
class ModalAnswerer : public QObject {
public:
    ModalAnswerer();
    std::vector<SeenBox> seen;
    std::vector<QMessageBox::StandardButton> answers;

private:
    void answer();
    QTimer timer_;
};

// The input form and the results form, attached as at program start, with
// every message box answered. The answerer outlives both forms.
struct BothForms {
    std::unique_ptr<ModalAnswerer> boxes = std::make_unique<ModalAnswerer>();
    std::unique_ptr<TForm1> form1 = std::make_unique<TForm1>();
    std::unique_ptr<TForm2> form2 = std::make_unique<TForm2>();

    // Form 1 or form 2.
    QWidget* form(int number) const;
};

// One key press and release carrying `text`, as a keyboard layout makes it.
void TypeKey(QWidget* target, Qt::Key key, const QString& text,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Text committed by an input method in one go.
void CommitText(QWidget* target, const QString& text);

// A data table whose rows are the entries of `rows`, each named by its
// `name`; the test function gets its row back with CurrentRow.
template <class Row> void AddRows(std::span<const Row> rows)
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < rows.size(); ++i)
        QTest::newRow(rows[i].name) << static_cast<int>(i);
}

template <class Row> const Row& CurrentRow(std::span<const Row> rows)
{
    QFETCH(int, row);
    return rows[static_cast<std::size_t>(row)];
}

// Writes `content` to a new file, executable for everyone if asked.
bool WriteFile(const QString& path, const QByteArray& content, bool executable);

// True when this process has no child left, running or unreaped.
bool NoChildLeft();

// A shipped data file's path: "town.fig", "mars.dat".
QString Shipped(const char* name);

// A scratch folder holding copies of the shipped town.fig and mars.dat, the
// routes writable by their owner as a saved file is; nullptr when a copy
// fails.
std::unique_ptr<QTemporaryDir> ShippedTownCopy();

// The first of `texts` with Latin words left once key names (Ctrl+Shift+Z,
// Backspace) and the `allowed` words are taken out, as "WORDS in: TEXT";
// empty when there is none: a Russian window shows no other Latin.
QString FirstLatinText(const QStringList& texts, const QStringList& allowed = {});
