// The results form: timetable grid, fonts and colours, and how a report is
// written into it and shown.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "form_builder.h"
#include "results_form.h"

namespace {

// A report whose every text is different, so a text in the wrong control shows.
CostReport DistinctReport(const std::string& tag)
{
    // Each text is the tag plus its own letter, and schedule row k gets "dep" and "arr" with k +
    // 1. With tag "x", PaymentText is "xP" and Schedule[0].DepartureText is "xdep1", which matches
    // grid row 1.
    CostReport report;
    report.PaymentText = tag + "P";
    report.PaymentRecommendedAText = tag + "A";
    report.PaymentRecommendedCText = tag + "C";
    report.TicketPriceText = tag + "T";
    report.MoneyDayText = tag + "D";
    report.MoneyMonthText = tag + "M";
    for (int k = 0; k < 4; ++k) {
        report.Schedule[k].DepartureText = tag + "dep" + std::to_string(k + 1);
        report.Schedule[k].ArrivalText = tag + "arr" + std::to_string(k + 1);
    }
    return report;
}

}  // namespace

class ResultsFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm2> form_;
    QTableWidget* grid() { return form_->findChild<QTableWidget*>("TimeGrid"); }
    QLabel* label(const char* name) { return form_->findChild<QLabel*>(name); }

private slots:
    // Every case works on a new form, so earlier reports or closes do not carry over.
    void init() { form_ = std::make_unique<TForm2>(); }
    void cleanup() { form_.reset(); }

    void gridShape()
    {
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QTableWidget* g = grid();
        // One header row plus four speeds, and one caption column plus departure and arrival.
        QCOMPARE(g->rowCount(), 5);
        QCOMPARE(g->columnCount(), 3);
        // Every cell keeps the framework's full 200, 230 or 221 x 20 pixels;
        // the 1-pixel grid line lies after it, so five rows take 105 pixels.
        const int cellWidths[] = {200, 230, 221};
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QRect cell = g->visualRect(g->model()->index(row, column));
                QCOMPARE(cell.size(), QSize(cellWidths[column], 20));
                // Each row is 20 pixels plus a 1-pixel line, so row r starts at 21 × r: row 4
                // starts at 84.
                QCOMPARE(cell.topLeft(), QPoint(g->columnViewportPosition(column), 21 * row));
            }
        }
        // 84 + rowHeight 21, the cell plus its line, gives 105.
        QCOMPARE(g->rowViewportPosition(4) + g->rowHeight(4), 105);
        // The column widths plus one line each: 201 + 231 + 222 = 654.
        QCOMPARE(g->columnViewportPosition(2) + g->columnWidth(2), 201 + 231 + 222);
        QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(g->font().pixelSize(), 11);
        // All the cells fit: no scrolling inside the 657 x 113 box.
        QVERIFY(g->viewport()->width() >= 201 + 231 + 222);
        QVERIFY(g->viewport()->height() >= 105);
    }

    void headerCellsAreFixedAndOthersSelectable()
    {
        QTableWidget* g = grid();
        const QColor buttonFace = g->palette().color(QPalette::Button);
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                QTableWidgetItem* cell = g->item(row, column);
                // The first row and the first column are headers: not selectable, with a
                // button-face background. Other cells are selectable, and no cell is editable.
                const bool header = row == 0 || column == 0;
                QCOMPARE(bool(cell->flags() & Qt::ItemIsSelectable), !header);
                QVERIFY(!(cell->flags() & Qt::ItemIsEditable));
                if (header)
                    QCOMPARE(cell->background().color(), buttonFace);
            }
        }
        // The corner cell is empty; the other first-column captions name the speeds 20 to 50 km/h.
        const QStringList rowCaptions {"", "При средней скорости 20 км/ч",
            "При средней скорости 30 км/ч", "При средней скорости 40 км/ч",
            "При средней скорости 50 км/ч"};
        for (int row = 0; row < 5; ++row)
            QCOMPARE(g->item(row, 0)->text(), rowCaptions[row]);
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Время отъезда с депо"));
        QCOMPARE(g->item(0, 2)->text(), QStringLiteral("Время приезда в университет"));
    }

    void fontsAndColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("centred");
        // Each row gives a label's name, its expected text colour and whether it is centred.
        QTest::newRow("caption") << "Label1" << QColor(Qt::black) << false;
        QTest::newRow("wrapping caption") << "Label7" << QColor(Qt::black) << false;
        QTest::newRow("result") << "iresMoneyMonth" << QColor(Qt::blue) << false;
        // The framework's grey, darker than Qt::gray (#A0A0A4).
        QTest::newRow("timetable title") << "Label2" << QColor(0x80, 0x80, 0x80) << true;
    }

    void fontsAndColours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(bool, centred);
        QLabel* l = label(qPrintable(name));
        // All four labels share DejaVu Sans, bold, 13 pixels; only colour and centring vary.
        // Button1's bold font is checked in every row as well.
        QCOMPARE(l->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(l->font().pixelSize(), 13);
        QVERIFY(l->font().bold());
        QCOMPARE(l->palette().color(QPalette::WindowText), colour);
        QCOMPARE(bool(l->alignment() & Qt::AlignHCenter), centred);
        auto* button = form_->findChild<QPushButton*>("Button1");
        QVERIFY(button->font().bold());
    }

    void logoIsTheStoredPictureStretched()
    {
        QLabel* logo = label("Image1");
        // The stored picture is 182 × 182, and the label stretches it to its own size.
        QCOMPARE(logo->pixmap().size(), QSize(182, 182));
        QVERIFY(logo->hasScaledContents());
    }

    void iconIsThirtyTwoSquareInSixteenColours()
    {
        const QImage icon(QString::fromLatin1(kIconResource));
        QCOMPARE(icon.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                colours.insert(icon.pixel(x, y));
        // At most 16 distinct pixel values, and more than 2, so the picture is not plain or
        // two-colour.
        QVERIFY(colours.size() <= 16);
        QVERIFY(colours.size() > 2);
    }

    void reportGoesIntoItsControls()
    {
        // ShowReport also shows the form; default inputs are enough here.
        form_->ShowReport(CostInputs(), DistinctReport("x"));
        QVERIFY(form_->isVisible());
        const char* const where[][2] = {
            {"iresPayment", "xP"},
            {"iresPaymentRecommendedA", "xA"},
            {"iresPaymentRecommendedC", "xC"},
            {"iresTicketPrice", "xT"},
            {"iresMoneyDay", "xD"},
            {"iresMoneyMonth", "xM"},
        };
        // Each label must hold the text tagged with its own letter, so a swapped control fails.
        for (const auto& [name, text] : where)
            QCOMPARE(label(name)->text(), QString::fromLatin1(text));
        // Grid rows 1 to 4 hold Schedule[0] to Schedule[3], departure in column 1 and arrival in
        // column 2.
        for (int row = 1; row <= 4; ++row) {
            QCOMPARE(grid()->item(row, 1)->text(), QStringLiteral("xdep%1").arg(row));
            QCOMPARE(grid()->item(row, 2)->text(), QStringLiteral("xarr%1").arg(row));
        }
        // The report must not overwrite the captions.
        QCOMPARE(grid()->item(0, 0)->text(), QString());
        QCOMPARE(grid()->item(1, 0)->text(), QStringLiteral("При средней скорости 20 км/ч"));
    }

    void closingOnlyHidesAndNextReportReplaces()
    {
        form_->ShowReport(CostInputs(), DistinctReport("first"));
        // close returns true but only hides the form; the first report's texts stay in the labels.
        QVERIFY(form_->close());
        QVERIFY(!form_->isVisible());
        QCOMPARE(label("iresPayment")->text(), QStringLiteral("firstP"));
        form_->ShowReport(CostInputs(), DistinctReport("second"));
        QVERIFY(form_->isVisible());
        QCOMPARE(label("iresPayment")->text(), QStringLiteral("secondP"));
        // Cell (4, 2) is Schedule[3]'s arrival, the last one the second report writes.
        QCOMPARE(grid()->item(4, 2)->text(), QStringLiteral("secondarr4"));
    }
};

QTEST_MAIN(ResultsFormTest)
#include "results_form_test.moc"
