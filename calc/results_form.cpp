/*
 * Builds the results window from a table of control entries, fills its labels and timetable grid
 * from a CostReport, and starts the route viewer from its button. The constructor creates the
 * controls from kResultsControls and then fetches each one by the same name, so a name changed in
 * the table must also change in the lookups. SetUpGrid creates every grid item that FormCreate and
 * ShowReport later write into, so it has to run first. ShowReport can be called again at any time;
 * it overwrites the texts and brings the window forward.
 */
#include "results_form.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "form_builder.h"
#include "help_popup.h"
#include "message_boxes.h"
#include "viewer_launch.h"

namespace {

using K = ControlKind;
using S = TextStyle;

// Positions and sizes are in pixels on the 697 by 490 form. The result labels start empty and get
// their text in ShowReport. The grid comes first in tab order and the button second.
const ControlEntry kResultsControls[] = {
    {.kind = K::Picture, .name = "Image1", .rect = {8, 16, 105, 105}, .text = kLogoResource},
    {.kind = K::Label, .name = "Label1", .rect = {128, 16, 321, 25},
     .text = "Себестоимость проезда одного студента:", .style = S::Caption},
    {.kind = K::Label, .name = "iresPayment", .rect = {568, 16, 113, 25}, .style = S::Result},
    {.kind = K::Label, .name = "Label3", .rect = {128, 56, 433, 33},
     .text = "Рекомендованная стоимость проезда одного студента из Автозаводского района",
     .style = S::Caption, .wrap = true},
    {.kind = K::Label, .name = "iresPaymentRecommendedA", .rect = {568, 64, 113, 25}, .style = S::Result},
    {.kind = K::Label, .name = "Label4", .rect = {128, 104, 433, 33},
     .text = "Рекомендованная стоимость проезда одного студента из Центрального района",
     .style = S::Caption, .wrap = true},
    {.kind = K::Label, .name = "iresPaymentRecommendedC", .rect = {568, 104, 113, 25}, .style = S::Result},
    {.kind = K::Label, .name = "Label6", .rect = {16, 152, 545, 33},
     .text = "Рекомендованная стоимость единого проездного билета на один месяц",
     .style = S::Caption, .wrap = true},
    {.kind = K::Label, .name = "iresTicketPrice", .rect = {568, 152, 113, 25}, .style = S::Result},
    {.kind = K::Label, .name = "Label7", .rect = {16, 208, 521, 33},
     .text = "Общие минимальные затраты университета, рублей в день, включая зарплату персонала",
     .style = S::Caption, .wrap = true},
    {.kind = K::Label, .name = "iresMoneyDay", .rect = {568, 208, 113, 25}, .style = S::Result},
    {.kind = K::Label, .name = "Label8", .rect = {16, 248, 521, 33},
     .text = "Общие минимальные затраты университета, рублей в месяц, включая зарплату персонала",
     .style = S::Caption, .wrap = true},
    {.kind = K::Label, .name = "iresMoneyMonth", .rect = {568, 248, 113, 25}, .style = S::Result},
    {.kind = K::Label, .name = "Label2", .rect = {8, 314, 673, 17},
     .text = "Примерное расписание движение автобусов", .style = S::Note, .centred = true,
     .wrap = true},
    {.kind = K::Grid, .name = "TimeGrid", .rect = {16, 338, 657, 113}, .tabOrder = 0},
    {.kind = K::Button, .name = "Button1", .rect = {216, 458, 233, 25},
     .text = "Визуализировать маршруты", .tabOrder = 1, .style = S::Bold},
};

// Five rows are the heading row plus the four speed rows that FormCreate labels. The column widths
// add up to 200 + 230 + 221 = 651, which fits within the grid's width of 657.
constexpr int kGridRows = 5;
constexpr int kGridColumns = 3;
constexpr int kGridRowHeight = 20;
constexpr int kGridColumnWidths[kGridColumns] = {200, 230, 221};

void SetUpGrid(QTableWidget* grid)
{
    grid->setRowCount(kGridRows);
    grid->setColumnCount(kGridColumns);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // A minimum section size of 1 lets the fixed 20-pixel row height hold even where the style's
    // default minimum is larger.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < kGridColumns; ++column)
        grid->setColumnWidth(column, kGridColumnWidths[column]);
    for (int row = 0; row < kGridRows; ++row)
        grid->setRowHeight(row, kGridRowHeight);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);

    // Row 0 and column 0 are fixed header cells: button-face colour, not
    // selectable. The others can be selected but never edited.
    const QBrush headerBrush = grid->palette().brush(QPalette::Button);
    // An item is created for every one of the 15 cells, so later code only sets text and item(row,
    // column) is never null within the grid.
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            auto* cell = new QTableWidgetItem;
            if (row == 0 || column == 0) {
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(headerBrush);
            } else {
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            grid->setItem(row, column, cell);
        }
    }
    // The current cell starts on the first cell that can be selected, not on a heading.
    grid->setCurrentCell(1, 1);
}

// QString::fromStdString decodes the bytes as UTF-8, which is how the report texts are passed.
QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// The order matters. The controls are built before they are looked up by name, and the grid is
// given its items before FormCreate writes the heading texts into them.
TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    SetUpFixedForm(this, QStringLiteral("Результаты расчета"), QSize(697, 490), 1);
    SetFormBackground(this, Qt::white);
    setFont(MsSansSerifFont());
    // Closing it only hides it; the program ends with the input form.
    setAttribute(Qt::WA_QuitOnClose, false);

    RegisterPictures();
    BuildControls(this, kResultsControls);
    iresPayment = Control<QLabel>(this, "iresPayment");
    iresPaymentRecommendedA = Control<QLabel>(this, "iresPaymentRecommendedA");
    iresPaymentRecommendedC = Control<QLabel>(this, "iresPaymentRecommendedC");
    iresTicketPrice = Control<QLabel>(this, "iresTicketPrice");
    iresMoneyDay = Control<QLabel>(this, "iresMoneyDay");
    iresMoneyMonth = Control<QLabel>(this, "iresMoneyMonth");
    TimeGrid = Control<QTableWidget>(this, "TimeGrid");
    Button1 = Control<QPushButton>(this, "Button1");

    SetUpGrid(TimeGrid);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    InstallHelp(this);
    FormCreate();
}

// The speed captions are fixed here and are not taken from the report. Grid rows 1 to 4 are
// matched to Schedule entries by position alone.
void TForm2::FormCreate()
{
    TimeGrid->item(0, 1)->setText(QStringLiteral("Время отъезда с депо"));
    TimeGrid->item(0, 2)->setText(QStringLiteral("Время приезда в университет"));
    TimeGrid->item(1, 0)->setText(QStringLiteral("При средней скорости 20 км/ч"));
    TimeGrid->item(2, 0)->setText(QStringLiteral("При средней скорости 30 км/ч"));
    TimeGrid->item(3, 0)->setText(QStringLiteral("При средней скорости 40 км/ч"));
    TimeGrid->item(4, 0)->setText(QStringLiteral("При средней скорости 50 км/ч"));
}

// Schedule entry k goes to grid row k + 1, and rows past the Schedule's size keep their earlier
// text. Calling show, raise and activateWindow brings the window to the front whether it was
// hidden or covered.
void TForm2::ShowReport(const CostReport& report)
{
    iresPayment->setText(FromUtf8(report.PaymentText));
    iresPaymentRecommendedA->setText(FromUtf8(report.PaymentRecommendedAText));
    iresPaymentRecommendedC->setText(FromUtf8(report.PaymentRecommendedCText));
    iresTicketPrice->setText(FromUtf8(report.TicketPriceText));
    iresMoneyDay->setText(FromUtf8(report.MoneyDayText));
    iresMoneyMonth->setText(FromUtf8(report.MoneyMonthText));
    for (int row = 1; row <= static_cast<int>(report.Schedule.size()); ++row) {
        const ScheduleRow& times = report.Schedule[static_cast<size_t>(row - 1)];
        TimeGrid->item(row, 1)->setText(FromUtf8(times.DepartureText));
        TimeGrid->item(row, 2)->setText(FromUtf8(times.ArrivalText));
    }
    show();
    raise();
    activateWindow();
}

// A failed launch can return an empty message, and then nothing is shown.
void TForm2::Button1Click()
{
    const int code = LaunchViewer();
    if (LaunchSucceeded(code))
        return;
    const std::string message = LaunchFailureMessage(code);
    if (!message.empty())
        ShowMessage(this, FromUtf8(message));
}
