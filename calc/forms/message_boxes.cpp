/*
 * Wraps QMessageBox for the calculator's windows. ShowBox builds a modal box on the stack with the
 * application title and a single OK button, and shows the text as plain text. The file also turns
 * output-file faults into short Russian reasons, renames the buttons of the save question, and
 * reports a failed viewer launch. Each call blocks in exec until the user closes the box.
 */
#include "message_boxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <cerrno>
#include <utility>

#include "output_file.h"
#include "viewer_launch.h"

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    // The box is a stack object, and exec returns only after it closes.
    QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent);
    // Error texts quote what was pasted into a field: show it as typed,
    // never as markup.
    box.setTextFormat(Qt::PlainText);
    // The button keeps its one word whatever language Qt's own texts are in.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void ShowErrorBox(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, text);
}

QString OutputFailureReason(const OutputError& error)
{
    switch (error.Fault) {
    case OutputFault::Folder:
        return QString::fromUtf8("под этим именем папка");
    case OutputFault::ProtectedFile:
        return QString::fromUtf8("файл защищён от записи");
    case OutputFault::ProtectedFolder:
        return QString::fromUtf8("папка защищена от записи");
    case OutputFault::ForeignLink:
        // When Other is non-empty, the wording says the link lies along the path; otherwise the
        // link sits at the file's own name.
        return QString::fromUtf8(error.Other.empty()
                ? "под этим именем ссылка другого пользователя в общей папке"
                : "путь идёт через ссылку другого пользователя в общей папке");
    case OutputFault::ForeignFile:
        return QString::fromUtf8("под этим именем файл другого пользователя в общей папке");
    case OutputFault::System:
        // Only ENOENT and ENOTDIR get a reason of their own; other system errors and any fault not
        // listed fall through to the general text below.
        if (error.SystemError == ENOENT || error.SystemError == ENOTDIR)
            return QString::fromUtf8("папки нет");
        break;
    default:
        break;
    }
    return QString::fromUtf8("файл не удалось записать");
}

void LaunchViewerAndReport(QWidget* parent)
{
    const int code = LaunchViewer();
    if (LaunchSucceeded(code))
        return;
    const std::string message = LaunchFailureMessage(code);
    // An empty message shows nothing, even though the launch failed.
    if (!message.empty())
        ShowMessage(parent, QString::fromStdString(message));
}

void SayQuestionButtons(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Save, "Сохранить"},
        {QMessageBox::Discard, "Не сохранять"},
        {QMessageBox::Cancel, "Отмена"},
    };
    for (const auto& [button, text] : texts)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromUtf8(text));
}

UnsavedAnswer AskAboutUnsavedWork(QWidget* parent, const char* question)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle),
        QString::fromUtf8(question), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        parent);
    SayQuestionButtons(box);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    // Any result other than Save or Discard, including Cancel, is treated as Cancel.
    default:
        return UnsavedAnswer::Cancel;
    }
}
