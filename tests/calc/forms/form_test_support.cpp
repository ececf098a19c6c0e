// Helpers shared by the window tests.

#include "form_test_support.h"

#include <QAbstractButton>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextDocument>
#include <cerrno>
#include <sys/wait.h>

// A 5 ms repeating timer is used because a box opened with exec() runs its own event loop, which
// still delivers timer ticks, so the box is answered while the test code is blocked inside it.
ModalAnswerer::ModalAnswerer()
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
}

void ModalAnswerer::answer()
{
    // Only a visible box that is the active modal widget is handled; other ticks return at once.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // Plain text, or automatic format whose text Qt would not treat as rich text.
    const bool literal = box->textFormat() == Qt::PlainText
        || (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(box->text()));
    QStringList buttons;
    for (const QAbstractButton* button : box->buttons())
        buttons << button->text();
    seen.push_back({box->windowTitle(), box->icon(), box->text(), literal,
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString(), buttons});
    QMessageBox::StandardButton choice = QMessageBox::Ok;
    // Queued answers are used first in, first out; once they run out, every box gets OK.
    if (!answers.empty()) {
        choice = answers.front();
        answers.erase(answers.begin());
    }
    QAbstractButton* button = box->button(choice);
    // When the wanted button is missing, the test fails and the box is closed with result 0, so
    // its event loop ends instead of hanging.
    if (!button) {
        QTest::qFail("the box has no such button", __FILE__, __LINE__);
        box->done(0);
        return;
    }
    button->click();
}

QWidget* BothForms::form(int number) const
{
    // 1 gives the input form; any other number gives the results form.
    return number == 1 ? static_cast<QWidget*>(form1.get()) : form2.get();
}

void TypeKey(QWidget* target, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // Both events go straight to `target`, bypassing keyboard focus.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void CommitText(QWidget* target, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    // One commit with no preedit text, so the target receives the whole string at once.
    QApplication::sendEvent(target, &event);
}

bool WriteFile(const QString& path, const QByteArray& content, bool executable)
{
    QFile file(path);
    // Fails when the file cannot be opened or is written only in part.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return file.setPermissions(permissions);
}

bool NoChildLeft()
{
    // With WNOHANG, waitpid returns 0 while a child is still running and reaps a finished one;
    // only -1 with ECHILD means there is none at all.
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

QString FirstLatinText(const QStringList& texts, const QStringList& allowed)
{
    // The first pattern removes whole combinations, so "Undo Ctrl+Z" loses "Ctrl+Z" and returns
    // "Undo in: Undo Ctrl+Z"; the second removes the bare key names.
    QStringList names {QStringLiteral("\\b(?:(?:Ctrl|Shift|Alt)\\+)+[A-Z]\\b"),
        QStringLiteral("Ctrl|Shift|Backspace")};
    for (const QString& word : allowed)
        names << QRegularExpression::escape(word);
    const QRegularExpression named(names.join(QLatin1Char('|')));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    for (const QString& text : texts) {
        QString left = text;
        left.remove(named);
        QStringList words;
        for (const QRegularExpressionMatch& word : latin.globalMatch(left))
            words << word.captured();
        if (!words.isEmpty())
            return words.join(QLatin1Char(' ')) + QStringLiteral(" in: ") + text;
    }
    return {};
}

QString Shipped(const char* name)
{
    // BUSES_DATA_DIR is a string literal, joined to "/" at compile time.
    return QStringLiteral(BUSES_DATA_DIR "/") + QString::fromLatin1(name);
}

std::unique_ptr<QTemporaryDir> ShippedTownCopy()
{
    auto folder = std::make_unique<QTemporaryDir>();
    // On the first failed copy, the returned nullptr drops the folder, and QTemporaryDir removes
    // it along with anything already copied.
    for (const char* name : {"town.fig", "mars.dat"})
        if (!QFile::copy(Shipped(name), folder->filePath(QString::fromLatin1(name))))
            return nullptr;
    QFile::setPermissions(
        folder->filePath(QStringLiteral("mars.dat")), QFile::ReadOwner | QFile::WriteOwner);
    return folder;
}
