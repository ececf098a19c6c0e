// The results form's copy, save and print items.
#include "results_actions.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "message_boxes.h"
#include "report_page.h"
#include "report_pdf.h"
#include "report_texts.h"

namespace {

// Returns an empty string when the dialog is cancelled or nothing is selected, and SaveReport then
// does nothing. The default suffix is added only to a name typed with no extension, so a name such
// as "x.txt" still reaches WriteReportPdf, which rejects it.
QString AskPdfPath(QWidget* parent)
{
    QFileDialog dialog(parent, QString::fromUtf8("Сохранить отчёт"), QString(),
                       QString::fromUtf8("Документ PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QString::fromUtf8("Отчет.pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

const char kPrintFailed[] = "Отчёт не напечатан: принтер недоступен";

// The dialog edits the given printer in place and returns false on cancel, in which case
// PrintReport does nothing.
bool AskPrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

ReportDialogs SystemReportDialogs()
{
    return {AskPdfPath, AskPrinter};
}

// The form owns the item. The shortcut works anywhere in the form's window, and the
// ActionsContextMenu policy also lists every item added this way in the form's right-click menu.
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

void CopyResults(const CostReport& report)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(ResultsTabText(report)));
}

// Success is silent. Any failure is shown in an error box, with WriteReportPdf's one-line reason
// after the fixed prefix.
void SaveReport(QWidget* parent, const ReportDialogs& dialogs, const ReportData& data)
{
    const QString path = dialogs.PdfPath(parent);
    if (path.isEmpty())
        return;
    const std::string error = WriteReportPdf(data, path.toStdString());
    if (!error.empty())
        ShowErrorBox(parent,
                     QString::fromUtf8("Отчёт не сохранён: ") + QString::fromStdString(error));
}

// printed becomes false when begin fails or when end fails, and both cases show the same message.
// With a full page, paperRect covers the whole sheet, so PaintReportPage scales and centres the A4
// layout on the entire paper.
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
