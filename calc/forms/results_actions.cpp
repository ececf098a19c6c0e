// The results form's copy, save and print items.
#include "results_actions.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "message_boxes.h"
#include "report_page.h"
#include "report_pdf.h"
#include "report_texts.h"
#include "report_writer.h"

namespace {

// The file name both dialogs offer.
const char kReportFileName[] = "Отчет.pdf";

// Both dialogs start in the program's working folder, where the viewer
// writes its files too, whatever folder a dialog showed last.
QString AskPdfPath(QWidget* parent)
{
    QFileDialog dialog(parent, QString::fromUtf8("Сохранить отчёт"), QDir::currentPath(),
        QString::fromUtf8("Документ PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QString::fromUtf8(kReportFileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

const char kPrintFailed[] = "Отчёт не напечатан: принтер недоступен";

// The print dialog offers printing to a file in the home folder unless the
// working folder lies inside it; once the dialog has filled its fields, the
// file is offered in the working folder instead. Setting the printer's
// file name would choose printing to a file for the user.
bool AskPrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(QDir::current().filePath(QString::fromUtf8(kReportFileName)));
    });
    return dialog.exec() == QDialog::Accepted;
}

QString Unsaved(const QString& path, const QString& reason)
{
    return QString::fromUtf8("Отчёт не сохранён: %1 (%2)").arg(reason, path);
}

// The save error in the window's language; the batch command line keeps
// its own English line.
QString SaveFailure(const QString& path, const OutputError& error)
{
    return Unsaved(path, OutputFailureReason(error));
}

}  // namespace

ReportDialogs SystemReportDialogs()
{
    return {AskPdfPath, AskPrinter};
}

void AddShortcutItem(QWidget* form, const char* name, const char* text, const QKeySequence& key,
    std::function<void()> onClick)
{
    auto* item = new QAction(QString::fromUtf8(text), form);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(key);
    item->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(item, &QAction::triggered, form, std::move(onClick));
    form->addAction(item);
    form->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CopyResults(const ReportData& data)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(ResultsTabText(data)));
}

void SaveReport(QWidget* parent, const ReportDialogs& dialogs, const ReportData& data)
{
    const QString path = dialogs.PdfPath(parent);
    if (path.isEmpty())
        return;
    if (!EndsWithPdfSuffix(path.toStdString())) {
        ShowErrorBox(
            parent, Unsaved(path, QString::fromUtf8("имя файла должно оканчиваться на .pdf")));
        return;
    }
    if (const std::optional<OutputError> error = SaveReportPdf(data, path.toStdString()))
        ShowErrorBox(parent, SaveFailure(path, *error));
}

void PrintReport(QWidget* parent, const ReportDialogs& dialogs, const ReportData& data)
{
    // The page is laid out on a whole A4 sheet, margins included.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("buscalc"));
    if (!dialogs.SetUpPrinter(parent, printer))
        return;
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        PaintReportPage(painter, printer.paperRect(QPrinter::DevicePixel), data);
        printed = painter.end();
    }
    if (!printed)
        ShowErrorBox(parent, QString::fromUtf8(kPrintFailed));
}
