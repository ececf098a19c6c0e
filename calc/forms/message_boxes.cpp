#include "message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "viewer_launch.h"

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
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

void LaunchViewerAndReport(QWidget* parent)
{
    const int code = LaunchViewer();
    if (LaunchSucceeded(code))
        return;
    const std::string message = LaunchFailureMessage(code);
    if (!message.empty())
        ShowMessage(parent, QString::fromStdString(message));
}
