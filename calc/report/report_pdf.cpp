// The report page made into a PDF in memory, and written through the one
// output file.
#include "report_pdf.h"

#include <QApplication>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <pwd.h>
#include <unistd.h>

#include "report_page.h"
#include "report_writer.h"

namespace {

QtMessageHandler gQtMessages = nullptr;

// Outside a desktop session Qt notes on every start that it has no runtime
// folder; the offscreen platform needs none, and the note would only
// clutter the batch command line's error stream.
void WithoutRuntimeFolderNote(
    QtMsgType type, const QMessageLogContext& context, const QString& message)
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

// Who made the report: the account's full name, or its login name.
QString ReportAuthor()
{
    const passwd* account = getpwuid(getuid());
    if (account == nullptr)
        return QStringLiteral("buscalc");
    const QString fullName
        = QString::fromLocal8Bit(account->pw_gecos).section(QLatin1Char(','), 0, 0);
    return fullName.trimmed().isEmpty() ? QString::fromLocal8Bit(account->pw_name)
                                        : fullName.trimmed();
}

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray PdfTextString(const QString& text)
{
    QByteArray utf16("\xfe\xff", 2);
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xff));
    }
    return "<" + utf16.toHex() + ">";
}

// The writer has no author of its own: the document information is given
// again, with the author, as an update appended to the finished file, the
// way PDF lets a file be amended. False when the file's trailer is not
// there to build on.
bool WithAuthor(QByteArray& pdf, const QString& author)
{
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (startAt < 0 || trailerAt < 0 || trailerAt > startAt)
        return false;
    const QByteArray trailer = pdf.mid(trailerAt, startAt - trailerAt);
    const QByteArray previous = pdf.mid(startAt + 9).trimmed().split('\n').value(0).trimmed();
    const auto entry = [&](const char* key) {
        const qsizetype at = trailer.indexOf(key);
        if (at < 0)
            return QByteArray();
        QByteArray rest = trailer.mid(at + qsizetype(std::strlen(key))).trimmed();
        const qsizetype end = rest.indexOf('/') >= 0
            ? std::min(rest.indexOf('/'), rest.indexOf('>'))
            : rest.indexOf('>');
        return rest.left(end).trimmed();
    };
    const QByteArray size = entry("/Size");
    const QByteArray root = entry("/Root");
    bool numbers = false;
    const int object = size.toInt(&numbers);
    if (!numbers || root.isEmpty() || previous.isEmpty())
        return false;

    if (!pdf.endsWith('\n'))
        pdf.append('\n');
    const qsizetype infoAt = pdf.size();
    pdf += QByteArray::number(object) + " 0 obj\n<<\n/Title "
        + PdfTextString(QString::fromUtf8(kReportTitle)) + "\n/Author " + PdfTextString(author)
        + "\n/Creator (buscalc)\n/Producer (Qt " QT_VERSION_STR ")\n>>\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    pdf += "xref\n" + QByteArray::number(object) + " 1\n"
        + QByteArray::number(infoAt).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root + "\n/Info "
        + QByteArray::number(object) + " 0 R\n/Prev " + previous + "\n>>\n";
    pdf += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return true;
}

}  // namespace

std::string RenderReportPdf(const ReportData& data, std::string& pdf)
{
    OffscreenApplication application;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return "the report needs a widget application to draw its charts";

    // The whole document is made in memory first, so that the file gets
    // one write that is checked to its end.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&document);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("buscalc"));
        writer.setTitle(QString::fromUtf8(kReportTitle));
        QPainter painter;
        if (!painter.begin(&writer))
            return "the PDF could not be started";
        const QRect page = writer.pageLayout().fullRectPixels(writer.resolution());
        PaintReportPage(painter, QRectF(page), data);
        if (!painter.end())
            return "the PDF could not be finished";
    }
    QByteArray bytes = document.data();
    if (!WithAuthor(bytes, ReportAuthor()))
        return "the PDF has no trailer";
    pdf.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return {};
}

std::optional<OutputError> SaveReportPdf(const ReportData& data, const std::string& path)
{
    std::string pdf;
    if (std::string fault = RenderReportPdf(data, pdf); !fault.empty())
        return OutputError {OutputFault::Content, path, std::move(fault), 0};
    return SaveFile(path, pdf);
}

std::string WriteReportPdf(const ReportData& data, const std::string& path)
{
    if (!EndsWithPdfSuffix(path))
        return "the report file name must end in .pdf: '" + path + "'";
    if (const std::optional<OutputError> error = SaveReportPdf(data, path))
        return ReportWriteFault(path, OutputReason(*error));
    return {};
}
