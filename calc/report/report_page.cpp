// The report page: inputs, results, timetable and the two charts, laid out
// top to bottom on an A4 sheet measured in tenths of a millimetre.
#include "report_page.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "breakdown_parts.h"
#include "chart_layout.h"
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
constexpr double kSectionGap = 36;   // before a section heading
constexpr double kValueWidth = 400;  // the right-hand column of values
// Of the text's width, for a route's number and its length.
constexpr double kRouteNumberShare = 0.1;
constexpr double kRouteLengthShare = 0.1;
// Charts are laid out at this width in their own pixels, then scaled onto
// the sheet, so their fonts and lines keep screen-like proportions.
constexpr double kChartPixelWidth = 900;
// A value too long for its column is set down to this share of its size
// before it moves under its caption.
constexpr double kLeastTextScale = 0.7;
// Cells wrap between words, and inside a word only where one must.
constexpr int kCellWrap = Qt::TextWrapAnywhere;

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
    explicit SheetWriter(QPainter& painter)
        : painter_(painter)
    {
    }

    double top() const { return y_; }
    void skip(double height) { y_ += height; }

    void title(const QString& text)
    {
        y_ += block(QRectF(kMargin, y_, kContentWidth, 0), text, TitleFont(), Qt::AlignLeft);
        painter_.setPen(QPen(kRuleColour, 4));
        painter_.drawLine(QPointF(kMargin, y_ + 12), QPointF(kMargin + kContentWidth, y_ + 12));
        y_ += 12;
    }

    // A line of small text under the title.
    void note(const QString& text)
    {
        y_ += kGap;
        y_ += block(QRectF(kMargin, y_, kContentWidth, 0), text, BodyFont(), Qt::AlignLeft);
    }

    void heading(const QString& text)
    {
        y_ += kSectionGap;
        y_ += block(QRectF(kMargin, y_, kContentWidth, 0), text, HeadingFont(), Qt::AlignLeft);
        y_ += kGap;
    }

    // A caption on the left, wrapped, and its text on the right on one
    // line. No digit is ever left out: a text too long for the column is
    // set smaller, down to kLeastTextScale; longer still, it goes under
    // the caption across the whole width, wrapped wherever it must.
    void pair(const ReportInputLine& line, const QFont& textFont, const QColor& textColour)
    {
        const double captionWidth = kContentWidth - kValueWidth;
        const QString text = QString::fromStdString(line.Text);
        const QFont font = shrunkToFit(text, textFont, kValueWidth);
        const bool beside = QFontMetricsF(font).horizontalAdvance(text) <= kValueWidth;
        const double caption
            = block(QRectF(kMargin, y_, (beside ? captionWidth : kContentWidth) - kGap, 0),
                QString::fromStdString(line.Caption), BodyFont(), Qt::AlignLeft);
        if (beside) {
            const double value = block(QRectF(kMargin + captionWidth, y_, kValueWidth, 0), text,
                font, Qt::AlignRight, textColour);
            y_ += std::max(caption, value) + kGap;
            return;
        }
        y_ += caption;
        y_ += block(QRectF(kMargin, y_, kContentWidth, 0), text, textFont, Qt::AlignRight,
                  textColour, Qt::TextWrapAnywhere)
            + kGap;
    }

    // A second line of the row above, across the whole width, with the
    // row's gap after it rather than before: set smaller to stay on one
    // line, down to kLeastTextScale, and wrapped between words beyond that.
    void underRow(const QString& text)
    {
        y_ -= kGap;
        y_ += block(QRectF(kMargin, y_, kContentWidth, 0), text,
                  shrunkToFit(text, BodyFont(), kContentWidth), Qt::AlignLeft)
            + kGap;
    }

    // A line across the whole width, set smaller to stay on one line, down
    // to kLeastTextScale, and wrapped between words beyond that.
    void line(const QString& text)
    {
        y_ += block(QRectF(kMargin, y_, kContentWidth, 0), text,
                  shrunkToFit(text, BodyFont(), kContentWidth), Qt::AlignLeft)
            + kGap;
    }

    // A grid of cells with ruled borders; the first row and column are
    // headings on a grey fill, as in the results form.
    template <class Row> void grid(const std::vector<Row>& rows, const std::vector<double>& widths)
    {
        const double padding = 8;
        const std::size_t columns = widths.size();
        for (size_t r = 0; r < rows.size(); ++r) {
            double height = 0;
            for (std::size_t c = 0; c < columns; ++c)
                height = std::max(height,
                    measure(QString::fromStdString(rows[r][c]), BodyFont(), widths[c] - 2 * padding,
                        kCellWrap));
            height += 2 * padding;
            double x = kMargin;
            for (std::size_t c = 0; c < columns; ++c) {
                const QRectF cell(x, y_, widths[c], height);
                const bool header = r == 0 || c == 0;
                painter_.fillRect(cell, header ? kHeaderFill : QColor(Qt::white));
                painter_.setPen(QPen(kRuleColour, 2));
                painter_.drawRect(cell);
                const QFont font = header ? BodyFont() : ValueFont();
                block(cell.adjusted(padding, padding, -padding, -padding),
                    QString::fromStdString(rows[r][c]), font,
                    header ? Qt::AlignLeft : Qt::AlignHCenter,
                    header ? QColor(Qt::black) : kResultColour, kCellWrap);
                x += widths[c];
            }
            y_ += height;
        }
    }

private:
    // The font at the size that fits the text into `width` on one line,
    // but no smaller than kLeastTextScale of its own size.
    static QFont shrunkToFit(const QString& text, const QFont& font, double width)
    {
        const double advance = QFontMetricsF(font).horizontalAdvance(text);
        if (advance <= width)
            return font;
        QFont smaller = font;
        const double scale = std::max(kLeastTextScale, width / advance);
        smaller.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
        return smaller;
    }

    double measure(
        const QString& text, const QFont& font, double width, int wrap = Qt::TextWordWrap)
    {
        painter_.setFont(font);
        return painter_.boundingRect(QRectF(0, 0, width, 1e6), wrap | Qt::AlignLeft, text).height();
    }

    // Paints wrapped text into the rectangle's width and returns its height.
    double block(const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment align,
        const QColor& colour = Qt::black, int wrap = Qt::TextWordWrap)
    {
        const double height = measure(text, font, rect.width(), wrap);
        painter_.setPen(colour);
        painter_.drawText(QRectF(rect.x(), rect.y(), rect.width(), height), wrap | align, text);
        return height;
    }

    QPainter& painter_;
    double y_ = kMargin;
};

// The chart's own size in pixels for a place on the sheet.
QSizeF ChartPixelSize(const QRectF& target)
{
    return {kChartPixelWidth, kChartPixelWidth * target.height() / target.width()};
}

// Lays the chart out at its own pixel size in `scene`, which owns it from
// here on.
void LayOut(QGraphicsScene& scene, QChart* chart, const QSizeF& size)
{
    scene.addItem(chart);
    chart->resize(size);
    chart->layout()->activate();
}

// Lays the chart out at its own pixel size and paints it into `target`.
void PaintChart(QPainter& painter, QChart* chart, const QRectF& target)
{
    QGraphicsScene scene;
    const QSizeF size = ChartPixelSize(target);
    LayOut(scene, chart, size);
    scene.render(&painter, target, QRectF(QPointF(), size), Qt::KeepAspectRatio);
}

// True when Qt Charts had to cut a text of the laid-out scene short: it
// ends such a text in three dots.
bool SomeTextCut(const QGraphicsScene& scene)
{
    const QList<QGraphicsItem*> items = scene.items();
    return std::any_of(items.begin(), items.end(), [](const QGraphicsItem* item) {
        const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
        return text != nullptr && text->toPlainText().endsWith(QStringLiteral("..."));
    });
}

// The fares chart with its axis texts as they fit the plot once laid out:
// as always while the chart cuts none of them, else fewer or cut in the
// middle, and not painted at all when they cannot tell the points apart.
// Why it is left out, if it is.
ChartOmission PaintFaresChart(QPainter& painter, const ReportData& data, const QRectF& target)
{
    QGraphicsScene scene;
    const QSizeF size = ChartPixelSize(target);
    QChart* chart = FaresChart(data);
    LayOut(scene, chart, size);
    const FaresAxisLayout axis = FaresAxisFor(data, chart->plotArea().width(), SomeTextCut(scene));
    if (axis.Fit == ChartFit::LeftOut)
        return axis.Omission;
    if (axis.Fit != ChartFit::Whole || axis.Caption != data.ChartAxisCaption) {
        scene.removeItem(chart);
        delete chart;
        LayOut(scene, FaresChart(data, axis), size);
    }
    scene.render(&painter, target, QRectF(QPointF(), size), Qt::KeepAspectRatio);
    return ChartOmission::None;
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
    sheet.title(QString::fromUtf8(kReportTitle));
    sheet.note(QString::fromUtf8("Составлен ") + QString::fromStdString(data.Date));

    sheet.heading(QString::fromUtf8("Исходные данные"));
    for (std::size_t k = 0; k < data.Inputs.size(); ++k) {
        sheet.pair(data.Inputs[k], BodyFont(), Qt::black);
        // The inputs come in the field table's order.
        if (InputFields()[k].Member == &CostInputs::MileageAll && !data.MileageFormula.empty())
            sheet.underRow(QString::fromUtf8(kMileageFormulaCaption) + QStringLiteral(": ")
                + QString::fromStdString(data.MileageFormula));
    }

    sheet.heading(QString::fromUtf8("Результаты"));
    for (const ReportInputLine& line : ResultLines(data.Report))
        sheet.pair(line, ValueFont(), kResultColour);

    // The month by part, in full: the chart's bars have no room for long
    // amounts. Shares only where they mean something.
    sheet.heading(QString::fromUtf8("Затраты университета в месяц по статьям"));
    const bool shares = SharesAreMeaningful(data.Report);
    for (const BreakdownPart& part : kBreakdownParts) {
        const BreakdownAmount& amount = data.Report.Breakdown.*part.Member;
        std::string text = PartMoneyText(amount);
        if (shares)
            text += " (" + PartShareText(data.Report, amount) + ")";
        sheet.pair({part.Caption, text}, ValueFont(), kResultColour);
    }

    sheet.heading(QString::fromUtf8(kScheduleHeading));
    sheet.grid(TimetableRows(data.Report),
        {kContentWidth * 0.36, kContentWidth * 0.32, kContentWidth * 0.32});

    // Each route's departures when the routes gave the mileage: the number
    // and length narrow, the speeds sharing the rest.
    if (!data.RouteTimetables.empty()) {
        sheet.heading(QString::fromUtf8(kRouteTimetableTitle));
        std::vector<std::vector<std::string>> rows {RouteTimetableHeadings()};
        for (const RouteTimetable& timetable : data.RouteTimetables)
            rows.push_back(RouteTimetableCells(timetable));
        std::vector<double> widths {
            kContentWidth * kRouteNumberShare, kContentWidth * kRouteLengthShare};
        const double speedWidth = kContentWidth * (1 - kRouteNumberShare - kRouteLengthShare)
            / static_cast<double>(kScheduleSpeedsKmh.size());
        widths.resize(rows.front().size(), speedWidth);
        sheet.grid(rows, widths);
    }

    // The charts share what is left of the sheet, one above the other, each
    // as wide as the text; a chart with nothing to draw is left out, and
    // one that cannot be drawn readably gives way to a line that says so.
    sheet.skip(kSectionGap);
    const double chartTop = sheet.top();
    QChart* bars = CostByPartChart(data);
    const ChartsOnSheet place
        = PlaceCharts(kSheetHeight - kMargin - chartTop, bars != nullptr, !data.Chart.empty());
    double y = chartTop;
    if (place.BarsHeight > 0) {
        PaintChart(painter, bars, QRectF(kMargin, y, kContentWidth, place.BarsHeight));
        y += place.BarsHeight + kChartGap;
    } else {
        delete bars;
    }
    ChartOmission fares = place.Fares;
    if (place.FaresHeight > 0)
        fares
            = PaintFaresChart(painter, data, QRectF(kMargin, y, kContentWidth, place.FaresHeight));
    if (fares != ChartOmission::None) {
        sheet.skip(y - sheet.top());
        sheet.line(QString::fromStdString(LeftOutChartNote(fares)));
    }
    painter.restore();
}
