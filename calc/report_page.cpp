// The report page: inputs, results, timetable and the two charts, laid out
// top to bottom on an A4 sheet measured in tenths of a millimetre.
#include "report_page.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsLayout>
#include <QPainter>
#include <algorithm>

#include "fields.h"
#include "report_charts.h"
#include "report_texts.h"

namespace {

// The sheet in tenths of a millimetre.
constexpr double kSheetWidth = 2100;
constexpr double kSheetHeight = 2970;
constexpr double kMargin = 150;
constexpr double kContentWidth = kSheetWidth - 2 * kMargin;
constexpr double kGap = 12;          // between the lines of a table
constexpr double kSectionGap = 45;   // before a section heading
constexpr double kValueWidth = 300;  // the right-hand column of values
constexpr double kChartGap = 40;     // between the two charts
// Charts are laid out at this width in their own pixels, then scaled onto
// the sheet, so their fonts and lines keep screen-like proportions.
constexpr double kChartPixelWidth = 720;

const QColor kResultColour(Qt::blue);
const QColor kHeaderFill(0xe8, 0xe8, 0xe8);
const QColor kRuleColour(0x80, 0x80, 0x80);

// Sizes in tenths of a millimetre: 5 mm title, body text near 8 points.
QFont TitleFont()
{
    return ReportFont(50, true);
}
QFont HeadingFont()
{
    return ReportFont(34, true);
}
QFont BodyFont()
{
    return ReportFont(28);
}
QFont ValueFont()
{
    return ReportFont(28, true);
}

// Paints one section top-down and keeps the pen's vertical position.
class SheetWriter {
public:
    explicit SheetWriter(QPainter& painter) : painter_(painter) {}

    double top() const { return y_; }
    void skip(double height) { y_ += height; }

    void title(const QString& text)
    {
        y_ += block(QRectF(kMargin, y_, kContentWidth, 0), text, TitleFont(), Qt::AlignLeft);
        painter_.setPen(QPen(kRuleColour, 4));
        painter_.drawLine(QPointF(kMargin, y_ + 12), QPointF(kMargin + kContentWidth, y_ + 12));
        y_ += 12;
    }

    void heading(const QString& text)
    {
        y_ += kSectionGap;
        y_ += block(QRectF(kMargin, y_, kContentWidth, 0), text, HeadingFont(), Qt::AlignLeft);
        y_ += kGap;
    }

    // A caption on the left, wrapped, and its text on the right on one
    // line: a text too long for the column (a pasted one) is shortened in
    // the middle, visibly, so that the page keeps its shape.
    void pair(const ReportInputLine& line, const QFont& textFont, const QColor& textColour)
    {
        const double captionWidth = kContentWidth - kValueWidth;
        const double caption =
            block(QRectF(kMargin, y_, captionWidth - kGap, 0), QString::fromStdString(line.Caption),
                  BodyFont(), Qt::AlignLeft);
        const double text =
            block(QRectF(kMargin + captionWidth, y_, kValueWidth, 0),
                  fitted(line.Text, textFont, kValueWidth), textFont, Qt::AlignRight, textColour);
        y_ += std::max(caption, text) + kGap;
    }

    // A grid of cells with ruled borders; the first row and column are
    // headings on a grey fill, as in the results form.
    void grid(const std::vector<TimetableRow>& rows, const double (&widths)[3])
    {
        const double padding = 8;
        for (size_t r = 0; r < rows.size(); ++r) {
            double height = 0;
            for (int c = 0; c < 3; ++c)
                height = std::max(height,
                                  measure(fitted(rows[r][c], BodyFont(), widths[c] - 2 * padding),
                                          BodyFont(), widths[c] - 2 * padding));
            height += 2 * padding;
            double x = kMargin;
            for (int c = 0; c < 3; ++c) {
                const QRectF cell(x, y_, widths[c], height);
                const bool header = r == 0 || c == 0;
                painter_.fillRect(cell, header ? kHeaderFill : QColor(Qt::white));
                painter_.setPen(QPen(kRuleColour, 2));
                painter_.drawRect(cell);
                const QFont font = header ? BodyFont() : ValueFont();
                block(cell.adjusted(padding, padding, -padding, -padding),
                      fitted(rows[r][c], font, widths[c] - 2 * padding), font,
                      header ? Qt::AlignLeft : Qt::AlignHCenter,
                      header ? QColor(Qt::black) : kResultColour);
                x += widths[c];
            }
            y_ += height;
        }
    }

private:
    static QString fitted(const std::string& text, const QFont& font, double width)
    {
        return QFontMetricsF(font).elidedText(QString::fromStdString(text), Qt::ElideMiddle, width);
    }

    double measure(const QString& text, const QFont& font, double width)
    {
        painter_.setFont(font);
        return painter_
            .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text)
            .height();
    }

    // Paints wrapped text into the rectangle's width and returns its height.
    double block(const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment align,
                 const QColor& colour = Qt::black)
    {
        const double height = measure(text, font, rect.width());
        painter_.setPen(colour);
        painter_.drawText(QRectF(rect.x(), rect.y(), rect.width(), height),
                          Qt::TextWordWrap | align, text);
        return height;
    }

    QPainter& painter_;
    double y_ = kMargin;
};

// Lays the chart out at its own pixel size and paints it into `target`.
void PaintChart(QPainter& painter, QChart* chart, const QRectF& target)
{
    QGraphicsScene scene;
    scene.addItem(chart);  // the scene owns the chart from here on
    const QSizeF size(kChartPixelWidth, kChartPixelWidth * target.height() / target.width());
    chart->resize(size);
    chart->layout()->activate();
    scene.render(&painter, target, QRectF(QPointF(), size), Qt::KeepAspectRatio);
}

}  // namespace

void PaintReportPage(QPainter& painter, const QRectF& page, const ReportData& data)
{
    painter.save();
    const double scale = std::min(page.width() / kSheetWidth, page.height() / kSheetHeight);
    painter.translate(page.center());
    painter.scale(scale, scale);
    painter.translate(-kSheetWidth / 2, -kSheetHeight / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    SheetWriter sheet(painter);
    sheet.title(QString::fromUtf8("Расчет затрат на перевозку студентов"));

    sheet.heading(QString::fromUtf8("Исходные данные"));
    for (const ReportInputLine& line : data.Inputs)
        sheet.pair(line, BodyFont(), Qt::black);

    sheet.heading(QString::fromUtf8("Результаты"));
    for (const ReportInputLine& line : ResultLines(data.Report))
        sheet.pair(line, ValueFont(), kResultColour);

    sheet.heading(QString::fromUtf8(kScheduleHeading));
    const double widths[3] = {kContentWidth * 0.36, kContentWidth * 0.32, kContentWidth * 0.32};
    sheet.grid(TimetableRows(data.Report), widths);

    // The charts share what is left of the sheet, one above the other, each
    // as wide as the text.
    sheet.skip(kSectionGap);
    const double chartTop = sheet.top();
    const double chartHeight = (kSheetHeight - kMargin - chartTop - kChartGap) / 2;
    PaintChart(painter, CostByPartChart(data),
               QRectF(kMargin, chartTop, kContentWidth, chartHeight));
    PaintChart(painter, FaresChart(data),
               QRectF(kMargin, chartTop + chartHeight + kChartGap, kContentWidth, chartHeight));
    painter.restore();
}
