/*
 * Gives each widget an optional integer help context, kept as a dynamic property, and shows the
 * matching topic from a text help file in a popup. InstallHelp puts one event filter on a form and
 * its children, and the filter turns F1 or a What's This click into ShowHelpFor. ShowHelpFor finds
 * the nearest widget up the parent chain with a nonzero context. It then reads and parses the help
 * file on each request and places the popup on screen. The file's path is the override from
 * SetHelpFilePath when that is non-empty, otherwise the result of FindHelpFile.
 */
#include "help_popup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QVariant>
#include <algorithm>

#include "build_info.h"
#include "message_boxes.h"

namespace {

constexpr char kHelpContextProperty[] = "helpContext";

// The static lives for the whole program and starts empty, and an empty path means no override is
// in force.
QString& OverriddenHelpFilePath()
{
    static QString path;
    return path;
}

// A popup that goes away on the next key or click, like a help topic popup.
class HelpPopup : public QLabel {
public:
    HelpPopup(const QString& html, QWidget* parent)
        : QLabel(parent, Qt::Popup)
    {
        setObjectName(QStringLiteral("HelpPopup"));
        // Closing the popup also deletes it, so the object allocated with new in ShowHelpFor is
        // freed once the popup is dismissed.
        setAttribute(Qt::WA_DeleteOnClose);
        setTextFormat(Qt::RichText);
        setText(html);
        setWordWrap(true);
        setMargin(8);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setBackgroundRole(QPalette::ToolTipBase);
        setForegroundRole(QPalette::ToolTipText);
        setAutoFillBackground(true);
        setFixedWidth(360);
        adjustSize();
    }

protected:
    void keyPressEvent(QKeyEvent*) override { close(); }
};

QString TopicHtml(const HelpTopic& topic)
{
    // The title and paragraphs are escaped, so help text shows exactly as written; a paragraph
    // "a<b" appears literally and is not read as a tag.
    QString html = QStringLiteral("<b>%1</b>").arg(topic.title.toHtmlEscaped());
    for (const QString& paragraph : topic.paragraphs)
        html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    return html;
}

class HelpRequests : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            // Only F1 is consumed; every other key goes on to the widget untouched.
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
                return false;
            ShowHelpFor(widget);
            return true;
        // Accepting this query tells Qt the widget offers What's This help, so the help cursor
        // accepts a click on it, and that click then arrives as WhatsThis.
        case QEvent::QueryWhatsThis:
            event->accept();
            return true;
        case QEvent::WhatsThis:
            ShowHelpFor(widget);
            return true;
        default:
            return false;
        }
    }
};

// The widget itself or the nearest enclosing widget with a context of its own.
const QWidget* HelpContextOwner(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        // A missing property and a property of 0 both read as 0, so 0 means the widget has no
        // context of its own.
        if (widget->property(kHelpContextProperty).toInt() != 0)
            return widget;
    }
    return nullptr;
}

}  // namespace

std::map<int, HelpTopic> ParseHelpText(const QString& text)
{
    // Matched against the trimmed line, so "[12]" and "  [12]  " both start topic 12, while "[12]
    // x" or "[-1]" are ordinary lines.
    static const QRegularExpression header(QStringLiteral(R"(^\[(\d+)\]$)"));
    std::map<int, HelpTopic> topics;
    HelpTopic* current = nullptr;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch()) {
            // A repeated header clears the earlier topic with that number, so the last block in
            // the file wins.
            current = &topics[match.captured(1).toInt()];
            *current = HelpTopic {};
        } else if (!current || line.isEmpty()) {
            // Lines before the first header are skipped whatever they start with, and blank lines
            // never split paragraphs.
            continue;  // comments before the first topic, blank lines
        } else if (current->title.isEmpty()) {
            current->title = line;
        } else {
            current->paragraphs.append(line);
        }
    }
    return topics;
}

QString FindHelpFile(const QStringList& folders)
{
    QString path;
    for (const QString& folder : folders) {
        // If no folder holds the file, path keeps the last folder's candidate, and with an empty
        // list it stays empty.
        path = QDir(folder).filePath(QString::fromLatin1(kHelpFileName));
        if (QFileInfo(path).isFile())
            break;
    }
    return path;
}

QString HelpFilePath()
{
    if (!OverriddenHelpFilePath().isEmpty())
        return OverriddenHelpFilePath();
    return FindHelpFile(
        {QCoreApplication::applicationDirPath(), QString::fromUtf8(kBusesInstalledDataFolder)});
}

void SetHelpFilePath(const QString& path)
{
    OverriddenHelpFilePath() = path;
}

void SetHelpContext(QWidget* widget, int context)
{
    widget->setProperty(kHelpContextProperty, context);
}

int HelpContextOf(const QWidget* widget)
{
    const QWidget* owner = HelpContextOwner(widget);
    return owner ? owner->property(kHelpContextProperty).toInt() : 0;
}

void ShowHelpFor(QWidget* widget)
{
    // The popup is placed at the control whose context is used.
    const QWidget* anchor = HelpContextOwner(widget);
    if (!anchor)
        anchor = widget->window();
    // With no owner the window is used, and its context then comes out 0, so a topic "[0]" in the
    // file serves as the fallback.
    const int context = HelpContextOf(anchor);

    const QString path = HelpFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(widget->window(),
            QStringLiteral("Не удалось открыть файл справки %1. Справка недоступна; "
                           "переустановка программы, возможно, решит эту проблему")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The file is read anew on each request, so changes to it show on the next help request.
    const auto topics = ParseHelpText(QString::fromUtf8(file.readAll()));
    const auto found = topics.find(context);
    if (found == topics.end()) {
        ShowMessage(widget->window(),
            QStringLiteral("В файле справки %1 нет раздела %2")
                .arg(QDir::toNativeSeparators(path))
                .arg(context));
        return;
    }
    auto* popup = new HelpPopup(TopicHtml(found->second), widget->window());
    QRect placed(anchor->mapToGlobal(QPoint(0, 0)), popup->size());
    // A control near the screen's edge must not push the topic off screen.
    if (const QScreen* screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        // The right and bottom edges are pulled in first and the left and top last, so a popup
        // larger than the screen keeps its top-left corner visible. For example, with the screen
        // spanning x 0 to 1919, a popup 360 wide at left 1800 has its right edge at 2159 and moves
        // to left 1560.
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveTopLeft(QPoint(
            std::max(placed.left(), available.left()), std::max(placed.top(), available.top())));
    }
    popup->setGeometry(placed);
    popup->show();
}

void InstallHelp(QWidget* form)
{
    // The filter is a child of the form and is deleted with it; only widgets that already exist at
    // this moment get the filter.
    auto* requests = new HelpRequests(form);
    form->installEventFilter(requests);
    for (QWidget* child : form->findChildren<QWidget*>())
        child->installEventFilter(requests);
}
