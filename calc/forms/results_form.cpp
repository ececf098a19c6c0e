/*
 * Builds the results window from a table of control entries, shapes its timetable grid, and fills
 * it from the calculation it is given. ShowReport keeps that calculation's inputs and report in
 * Shown; the copy, save and print items, each also on a shortcut, rebuild the report data from
 * Shown and hand it to the results actions, with Dialogs deciding how saving and printing ask the
 * user. Until a report has been shown, those three items do nothing. The route and variants items
 * only emit signals for the owner to handle.
 */
#include "results_form.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

#include "fields.h"
#include "form_builder.h"
#include "help_popup.h"
#include "message_boxes.h"
#include "side_window_items.h"

namespace {

using K = ControlKind;
using S = TextStyle;

// Where each result stands: its caption's label and its own label, keyed by
// the result's control name. The texts come from the field table.
struct ResultPlace {
    // The result label's control name, also the key ResultFieldByControl looks up for the caption
    // text and that ShowReport writes into.
    const char* result;
    const char* caption;
    ControlRect captionRect;
    // Lets a caption too long for one line break onto a second.
    bool wrap;
    ControlRect resultRect;
};

const ResultPlace kResultPlaces[] = {
    {"iresPayment", "Label1", {128, 16, 321, 25}, false, {568, 16, 113, 25}},
    {"iresPaymentRecommendedA", "Label3", {128, 56, 433, 33}, true, {568, 64, 113, 25}},
    {"iresPaymentRecommendedC", "Label4", {128, 104, 433, 33}, true, {568, 104, 113, 25}},
    {"iresTicketPrice", "Label6", {16, 152, 545, 33}, true, {568, 152, 113, 25}},
    {"iresMoneyDay", "Label7", {16, 208, 521, 33}, true, {568, 208, 113, 25}},
    {"iresMoneyMonth", "Label8", {16, 248, 521, 33}, true, {568, 248, 113, 25}},
};

// The logo, each result with its caption, the timetable and the button, in
// the order they are created.
std::vector<ControlEntry> ResultsControls()
{
    std::vector<ControlEntry> controls {
        {.kind = K::Picture, .name = "Image1", .rect = {8, 16, 105, 105}, .text = kLogoResource}};
    for (const ResultPlace& place : kResultPlaces) {
        // The field lookup's result is dereferenced unchecked, so every result name in
        // kResultPlaces must be in the field table.
        controls.push_back({.kind = K::Label,
            .name = place.caption,
            .rect = place.captionRect,
            .text = ResultFieldByControl(place.result)->Caption,
            .style = S::Caption,
            .wrap = place.wrap});
        // The result label is built without text; ShowReport fills it.
        controls.push_back(
            {.kind = K::Label, .name = place.result, .rect = place.resultRect, .style = S::Result});
    }
    controls.push_back({.kind = K::Label,
        .name = "Label2",
        .rect = {8, 314, 673, 17},
        .text = kScheduleHeading,
        .style = S::Note,
        .centred = true,
        .wrap = true});
    controls.push_back(
        {.kind = K::Grid, .name = "TimeGrid", .rect = {16, 338, 657, 113}, .tabOrder = 0});
    controls.push_back({.kind = K::Button,
        .name = "Button1",
        .rect = {216, 458, 233, 25},
        .text = "Визуализировать маршруты",
        .tabOrder = 1,
        .style = S::Bold});
    return controls;
}

// One heading row plus one row per timetable speed; FormCreate and ShowReport index rows from 1 on
// that basis.
constexpr int kGridRows = 1 + static_cast<int>(kScheduleSpeedsKmh.size());
constexpr int kGridColumns = 3;
// The framework's cells: each keeps its full size, and the 1-pixel grid
// line comes after it. Qt counts the line inside a section, so every section
// is one pixel larger than its cell.
constexpr int kGridRowHeight = 20;
// With the line added, the columns span 201 + 231 + 222 = 654 pixels, inside the grid's 657.
constexpr int kGridColumnWidths[kGridColumns] = {200, 230, 221};
constexpr int kGridLineWidth = 1;

void SetUpGrid(QTableWidget* grid)
{
    grid->setRowCount(kGridRows);
    grid->setColumnCount(kGridColumns);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Without the lower minimum, the header could raise the 21-pixel rows to its own default
    // minimum.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < kGridColumns; ++column)
        grid->setColumnWidth(column, kGridColumnWidths[column] + kGridLineWidth);
    for (int row = 0; row < kGridRows; ++row)
        grid->setRowHeight(row, kGridRowHeight + kGridLineWidth);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets a rectangle of time cells be selected, for example to copy it.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid for the button instead of walking its cells.
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);

    // Row 0 and column 0 are fixed header cells: button-face colour, not
    // selectable. The others can be selected but never edited.
    const QBrush headerBrush = grid->palette().brush(QPalette::Button);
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
    // Starts on the first time cell, because the heading cells cannot be selected.
    grid->setCurrentCell(1, 1);
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent)
{
    SetUpFixedForm(this, QStringLiteral("Результаты расчета"), QSize(697, 490), 1);
    SetFormBackground(this, Qt::white);
    setFont(MsSansSerifFont());
    // Closing it only hides it; the program ends with the input form.
    setAttribute(Qt::WA_QuitOnClose, false);

    RegisterPictures();
    BuildControls(this, ResultsControls());
    // Looked up by the names ResultsControls gives them, so the two must be renamed together.
    TimeGrid = Control<QTableWidget>(this, "TimeGrid");
    Button1 = Control<QPushButton>(this, "Button1");

    // Must come before FormCreate, which writes into the cell items created here.
    SetUpGrid(TimeGrid);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    AddShortcutItem(this, "CopyItem", "Копировать", QKeySequence(Qt::CTRL | Qt::Key_C),
        [this] { CopyItemClick(); });
    AddShortcutItem(this, "SaveReportItem", "Сохранить отчёт…", QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { SaveReportItemClick(); });
    AddShortcutItem(this, "PrintItem", "Печать…", QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { PrintItemClick(); });
    AddRoutesItem(this, [this] { emit RoutesRequested(); });
    AddVariantsItem(this, [this] { emit VariantsRequested(); });
    InstallHelp(this);
    // Writes the fixed headings and speed captions; the time cells stay empty until ShowReport.
    FormCreate();
}

void TForm2::FormCreate()
{
    TimeGrid->item(0, 1)->setText(QString::fromUtf8(kDepartureHeading));
    TimeGrid->item(0, 2)->setText(QString::fromUtf8(kArrivalHeading));
    for (int row = 1; row < kGridRows; ++row)
        TimeGrid->item(row, 0)->setText(
            FromUtf8(SpeedCaption(kScheduleSpeedsKmh[static_cast<size_t>(row - 1)])));
}

void TForm2::ShowReport(const CostInputs& inputs, const CostReport& report)
{
    // Stored first, so the menu items work from the moment the form is shown.
    Shown = ShownCalculation {inputs, report};
    // Each field's Text is a member pointer into CostReport, so a label's text always comes from
    // the field paired with it.
    for (const ResultField& field : ResultFields())
        Control<QLabel>(this, field.Control)->setText(FromUtf8(report.*field.Text));
    // Schedule must have no more rows than the grid has below its heading; a longer one would
    // reach a row with no item.
    for (int row = 1; row <= static_cast<int>(report.Schedule.size()); ++row) {
        const ScheduleRow& times = report.Schedule[static_cast<size_t>(row - 1)];
        TimeGrid->item(row, 1)->setText(FromUtf8(times.DepartureText));
        TimeGrid->item(row, 2)->setText(FromUtf8(times.ArrivalText));
    }
    // Raising and activating bring an already open form to the front instead of leaving it behind
    // the input form.
    show();
    raise();
    activateWindow();
}

void TForm2::Button1Click()
{
    LaunchViewerAndReport(this);
}

void TForm2::CopyItemClick()
{
    // The report data is rebuilt from the kept inputs and report each time, so the copy always
    // matches the calculation on show.
    if (Shown)
        CopyResults(ReportForInputs(Shown->Inputs, Shown->Report));
}

void TForm2::SaveReportItemClick()
{
    if (Shown)
        SaveReport(this, Dialogs, ReportForInputs(Shown->Inputs, Shown->Report));
}

void TForm2::PrintItemClick()
{
    if (Shown)
        PrintReport(this, Dialogs, ReportForInputs(Shown->Inputs, Shown->Report));
}
