// The report page written into a PDF file, atomically.
#include "report_pdf.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>

#include "report_page.h"
#include "report_writer.h"

namespace {

QtMessageHandler gQtMessages = nullptr;

// Outside a desktop session Qt notes on every start that it has no runtime
// folder; the offscreen platform needs none, and the note would only
// clutter the batch command line's error stream.
void WithoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                              const QString& message)
{
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (gQtMessages)
        gQtMessages(type, context, message);
}

// Qt Charts needs a widget application. Without one (the batch command
// line), one lives for the duration of the write, on the offscreen
// platform, whatever QT_QPA_PLATFORM says.
class OffscreenApplication {
public:
    OffscreenApplication()
    {
        if (QCoreApplication::instance() != nullptr)
            return;
        gQtMessages = qInstallMessageHandler(WithoutRuntimeFolderNote);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    ~OffscreenApplication()
    {
        if (!app_)
            return;
        app_.reset();
        qInstallMessageHandler(gQtMessages);
    }
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    char name_[8] = "buscalc";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[4] = {name_, platformOption_, platform_, nullptr};
    int argc_ = 3;
    std::unique_ptr<QApplication> app_;
};

}  // namespace

std::string WriteReportPdf(const ReportData& data, const std::string& path)
{
    const QString name = QString::fromStdString(path);
    if (!EndsWithPdfSuffix(path))
        return "the report file name must end in .pdf: '" + path + "'";

    OffscreenApplication application;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return "the report needs a widget application to draw its charts";

    // Checked by its bits: a privileged user could write the file anyway.
    if (const QFileInfo old(name); old.exists() && !(old.permissions() & QFileDevice::WriteOwner))
        return "cannot write the report '" + path + "': the file is protected against writing";
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return "cannot write the report '" + path + "': " + file.errorString().toStdString();
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("buscalc"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return "cannot write the report '" + path + "': the PDF could not be started";
        }
        const QRect page = writer.pageLayout().fullRectPixels(writer.resolution());
        PaintReportPage(painter, QRectF(page), data);
        painter.end();
    }
    if (!file.commit())
        return "cannot write the report '" + path + "': " + file.errorString().toStdString();
    return {};
}
