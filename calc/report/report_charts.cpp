#include "report_charts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "breakdown_parts.h"
#include "chart_layout.h"
#include "substitute_fonts.h"

namespace {

// The three lines of the fares chart.
struct FareLine {
    const char* name;
    double ReportChartPoint::*value;
    QColor colour;
    Qt::PenStyle style;
};

const FareLine kFareLines[] = {
    {"Себестоимость", &ReportChartPoint::Payment, QColor(0x1f, 0x4e, 0x9a), Qt::SolidLine},
    {"Рекомендованная, Автозаводский район", &ReportChartPoint::PaymentRecommendedA,
        QColor(0xc0, 0x39, 0x2b), Qt::SolidLine},
    {"Рекомендованная, Центральный район", &ReportChartPoint::PaymentRecommendedC,
        QColor(0x1e, 0x84, 0x49), Qt::DashLine},
};

// The size of the axes' texts, in the chart's pixels.
constexpr int kAxisTextPixels = 12;

// Markers on the points only while they stay apart.
constexpr size_t kMaxMarkedPoints = 25;

// At most this many ticks on a value axis, across the page and up it.
constexpr int kMostTicksAcross = 6;
constexpr int kMostTicksUp = 5;
// The share of the varied field's span left free at either end.
constexpr double kCategoryMargin = 0.04;

// Numbers on the axes as the program writes them: decimal comma, no grouping.
QLocale ChartLocale()
{
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QChart* NewChart(const char* title)
{
    auto* chart = new QChart;
    chart->setTitle(QString::fromUtf8(title));
    chart->setTitleFont(ReportFont(15, true));
    chart->setLocale(ChartLocale());
    chart->setLocalizeNumbers(true);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundPen(Qt::NoPen);
    // Room on the right for half of the last axis text, which is centred
    // on the plot's edge.
    chart->setMargins(QMargins(2, 2, 28, 2));
    chart->legend()->setFont(ReportFont(12));
    return chart;
}

void StyleAxis(QAbstractAxis* axis, const QString& title)
{
    axis->setLabelsFont(ReportFont(kAxisTextPixels));
    axis->setTitleFont(ReportFont(12, true));
    axis->setTitleText(title);
}

// A value axis over [low, high] widened by a margin to round tick values,
// so that no marker sits on the frame and no label is cut; a side at 0
// stays at 0 (the bars start there). Amounts of any size: the labels are
// written in powers of ten beyond seven digits, so that they never run
// into each other.
QValueAxis* ValueAxis(double low, double high, int mostTicks, const QString& title)
{
    long double from = low, to = high;
    if (!(to > from)) {
        const long double pad = from == 0 ? 1 : std::fabs(from) / 10;
        from -= pad;
        to += pad;
    }
    const long double margin = (to - from) / 20;
    if (from != 0)
        from -= margin;
    if (to != 0)
        to += margin;
    const long double rough = (to - from) / (mostTicks - 1);
    const long double magnitude = std::pow(10.0L, std::floor(std::log10(rough)));
    const long double fraction = rough / magnitude;
    const long double step = magnitude
        * (fraction <= 1        ? 1
                : fraction <= 2 ? 2
                : fraction <= 5 ? 5
                                : 10);
    from = std::floor(from / step) * step;
    to = std::ceil(to / step) * step;
    // Kept inside the range of double, where the chart works.
    const long double largest = std::numeric_limits<double>::max();
    from = std::max(from, -largest);
    to = std::min(to, largest);

    auto* axis = new QValueAxis;
    axis->setRange(static_cast<double>(from), static_cast<double>(to));
    axis->setTickCount(static_cast<int>(std::lround(static_cast<double>((to - from) / step))) + 1);
    const long double widest = std::max(std::fabs(from), std::fabs(to));
    if (widest >= 1e7L) {
        const int digits
            = static_cast<int>(std::floor(std::log10(widest)) - std::floor(std::log10(step))) + 1;
        axis->setLabelFormat(QStringLiteral("%.") + QString::number(std::clamp(digits, 1, 15))
            + QStringLiteral("g"));
    } else {
        const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
        axis->setLabelFormat(
            QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"));
    }
    StyleAxis(axis, title);
    return axis;
}

}  // namespace

QFont ReportFont(int pixelSize, bool bold)
{
    QFont font(QString::fromLatin1(kVerdanaSubstitute));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Laid out once and scaled onto paper: no snapping to screen pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QChart* CostByPartChart(const ReportData& data)
{
    // Nothing to draw when no part is there or every part is 0.
    double low = 0;
    double high = 0;
    for (const BreakdownPart& part : kBreakdownParts) {
        const double amount = (data.Report.Breakdown.*part.Member).value_or(0);
        low = std::min(low, amount);
        high = std::max(high, amount);
    }
    if (low == 0 && high == 0)
        return nullptr;

    QChart* chart = NewChart("Затраты университета в месяц по статьям");
    auto* amounts = new QBarSet(QString::fromUtf8("Затраты в месяц"));
    QStringList categories;
    // Horizontal bars stack upwards: the parts go in backwards so that the
    // first one is read on top. A part beyond double range has no bar; the
    // amounts are written out in full in the table above.
    for (auto part = kBreakdownParts.rbegin(); part != kBreakdownParts.rend(); ++part) {
        amounts->append((data.Report.Breakdown.*part->Member).value_or(0));
        categories << QString::fromUtf8(part->Caption);
    }
    amounts->setColor(QColor(0x1f, 0x4e, 0x9a));
    amounts->setBorderColor(QColor(0x1f, 0x4e, 0x9a));

    auto* series = new QHorizontalBarSeries;
    series->append(amounts);
    chart->addSeries(series);
    chart->legend()->hide();

    auto* parts = new QBarCategoryAxis;
    parts->append(categories);
    StyleAxis(parts, QString());
    chart->addAxis(parts, Qt::AlignLeft);
    series->attachAxis(parts);

    QValueAxis* roubles = ValueAxis(low, high, kMostTicksAcross, QString::fromUtf8("руб в месяц"));
    chart->addAxis(roubles, Qt::AlignBottom);
    series->attachAxis(roubles);
    return chart;
}

QChart* FaresChart(const ReportData& data)
{
    return FaresChart(data, WholeFaresAxis(data.Chart, data.ChartAxisCaption));
}

FaresAxisLayout FaresAxisFor(const ReportData& data, double plotWidth, bool cutWhole)
{
    const QFontMetricsF metrics(ReportFont(kAxisTextPixels));
    return LayOutFaresAxis(
        data.Chart, data.ChartAxisCaption, plotWidth,
        [&](std::string_view text) {
            return metrics.horizontalAdvance(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        },
        cutWhole);
}

QChart* FaresChart(const ReportData& data, const FaresAxisLayout& axis)
{
    if (data.Chart.empty())
        return nullptr;
    QChart* chart = NewChart("Стоимость проезда одного студента в день");
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
    std::vector<QLineSeries*> lines;
    for (const FareLine& fare : kFareLines) {
        auto* line = new QLineSeries;
        line->setName(QString::fromUtf8(fare.name));
        QPen pen(fare.colour, 2.5, fare.style);
        line->setPen(pen);
        line->setPointsVisible(data.Chart.size() <= kMaxMarkedPoints);
        for (const ReportChartPoint& point : data.Chart) {
            const double value = point.*fare.value;
            line->append(point.X, value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        chart->addSeries(line);
        lines.push_back(line);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);

    // The varied field's own texts under their points, as the layout
    // gives them.
    auto* field = new QCategoryAxis;
    field->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    double first = data.Chart.front().X;
    double last = data.Chart.back().X;
    if (last <= first) {
        first -= 1;
        last += 1;
    }
    // A margin on both sides, so that the end points' markers and texts
    // are not cut by the frame.
    const double margin = (last - first) * kCategoryMargin;
    field->setRange(first - margin, last + margin);
    field->setStartValue(first - margin);
    double previous = -HUGE_VAL;
    for (std::size_t k = 0; k < axis.Labelled.size(); ++k) {
        const ReportChartPoint& point = data.Chart[axis.Labelled[k]];
        const QString text = QString::fromStdString(axis.Texts[k]);
        // Category axes need rising values and distinct texts.
        if (point.X <= previous || field->categoriesLabels().contains(text))
            continue;
        field->append(text, point.X);
        previous = point.X;
    }
    StyleAxis(field, QString::fromStdString(axis.Caption));
    field->setTitleFont(ReportFont(12));
    chart->addAxis(field, Qt::AlignBottom);

    QValueAxis* roubles = ValueAxis(low, high, kMostTicksUp, QString::fromUtf8("руб в день"));
    chart->addAxis(roubles, Qt::AlignLeft);
    for (QLineSeries* line : lines) {
        line->attachAxis(field);
        line->attachAxis(roubles);
    }
    return chart;
}
