#include "routes_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "fault_texts.h"
#include "fields.h"
#include "form_builder.h"
#include "input_file.h"
#include "input_form.h"
#include "message_boxes.h"
#include "number_text.h"
#include "road_graph.h"
#include "route_file.h"
#include "route_map_view.h"
#include "route_mileage.h"
#include "route_state.h"
#include "route_timetable.h"
#include "scene_layout.h"
#include "town_check.h"

namespace {

// The colour column shows each route's colour (the item's background) as
// the legend's bordered swatch, so a white route stays visible on white.
class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        const QVariant colour = index.data(Qt::BackgroundRole);
        if (colour.canConvert<QBrush>())
            PaintRouteSwatch(*painter, option.rect, colour.value<QBrush>().color());
    }
};

enum Column {
    ColourColumn,
    NumberColumn,
    RoadsColumn,
    LengthColumn,
    BusesColumn,
    StateColumn,
    ColumnCount
};

const char* const kColumnHeadings[ColumnCount]
    = {"", "Маршрут", "Дорог", "Длина, км", "Автобусов", "Состояние"};

constexpr int kMostBusesOnRoute = 999;

// The timetable of each route: its number and length, then its departure
// at each of the model's speeds.
enum TimetableColumn { TimetableRouteColumn, TimetableLengthColumn, TimetableFirstSpeedColumn };
constexpr int kTimetableColumnCount
    = TimetableFirstSpeedColumn + static_cast<int>(kScheduleSpeedsKmh.size());
// A speed's heading wraps in its narrow column: "При средней / скорости
// 40 / км/ч" takes four lines where the column is narrowest.
constexpr int kSpeedHeadingLines = 4;
// A timetable row is a line of text and this much room; all six rows stay
// in sight however many faults the panel above lists.
constexpr int kTimetableRowPadding = 6;
// The faults panel lists this many lines before it scrolls.
constexpr int kFaultLinesShown = 3;

// A route's state that is not "в порядке".
const QColor kFaultColour(190, 0, 0);

// The road field is as wide as a road number of this many digits, and
// keeps this many pixels from the window's right edge.
constexpr int kRoadBoxDigits = 5;
constexpr int kRoadFieldMargin = 6;

// Undo steps of the buses alone that merge: the user's changes of one
// route's buses, from kBusesOfRoute + route.
constexpr int kBusesOfRoute = 1;

// One step of the plan: one route's roads, the buses, or both together.
class PlanEditCommand : public QUndoCommand {
public:
    struct Plan {
        std::vector<int32_t> roads;  // of the route, when the step has one
        RouteBuses buses;
    };
    // `route` is -1 for a step of the buses alone.
    PlanEditCommand(
        TRoutesForm* form, int route, Plan before, Plan after, const QString& text, int mergeId)
        : QUndoCommand(text)
        , form_(form)
        , route_(route)
        , before_(std::move(before))
        , after_(std::move(after))
        , mergeId_(mergeId)
    {
    }
    void redo() override { Put(after_); }
    void undo() override { Put(before_); }
    int id() const override { return mergeId_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        after_.buses = static_cast<const PlanEditCommand*>(other)->after_.buses;
        return true;
    }

private:
    void Put(const Plan& plan)
    {
        if (route_ >= 0) {
            // The user sees the route that changes back or again.
            form_->SelectRoute(route_);
            form_->PutRoute(route_, plan.roads);
        }
        form_->PutBuses(plan.buses);
    }
    TRoutesForm* form_;
    int route_;
    Plan before_;
    Plan after_;
    int mergeId_;
};

// The state of a route in the planner's words: the fault tables' texts.
QString StateText(const RouteState& state)
{
    if (state.fault == RouteFault::empty)
        return QString::fromUtf8("пустой");
    if (state.fine())
        return QString::fromUtf8("в порядке");
    QStringList faults;
    for (const TownFault& fault : state.faults)
        faults << QString::fromStdString(russianText(fault));
    return faults.join(QStringLiteral("; "));
}

// The line under the table for the selected route. The fault tables' texts
// name their route already, so they stand as they are, capitalised.
QString StateLine(int route, const RouteState& state, const QString& stateText)
{
    if (state.faults.empty() || stateText.isEmpty())
        return QString::fromUtf8("Состояние маршрута %1: %2").arg(route).arg(stateText);
    return stateText.at(0).toUpper() + stateText.mid(1);
}

// Why a route's timetable row holds no times, in the cells of the times;
// empty when it has them or when the model refuses (its own words say why).
QString NoTimesReason(const RouteState& state, int32_t buses)
{
    if (state.fault == RouteFault::empty)
        return QString::fromUtf8("нет дорог");
    if (!state.fine())
        return QString::fromUtf8("маршрут не в порядке, времени нет");
    if (!state.lengthKm)
        return QString::fromUtf8("у чертежа нет масштаба, длины нет");
    if (buses <= 0)
        return QString::fromUtf8("нет автобусов");
    return {};
}

// "0 2 3 10", "нет" for a route without roads.
QString RoadsText(const std::vector<int32_t>& roads)
{
    QStringList numbers;
    for (const int32_t road : roads)
        numbers << QString::number(road);
    return roads.empty() ? QString::fromUtf8("нет") : numbers.join(QLatin1Char(' '));
}

const InputField& BusCountField()
{
    for (const InputField& field : InputFields())
        if (field.Member == &CostInputs::BusCount)
            return field;
    return InputFields().front();
}

// The window's own buttons in its language, whatever language Qt's are in.
// The checker's faults of the route file as it would be saved, read against
// the drawing of the folder (the same for the faults panel and the save).
std::vector<TownFault> RouteFileFaults(const std::string& folder, const RouteTable& routes)
{
    // Read as every input is: a drawing that cannot be read is checked as an empty one.
    std::vector<TownFault> unread;
    const std::string drawing
        = readFileText(fileInFolder(folder, drawingFileName), FaultFile::drawing, unread)
              .value_or(std::string());
    std::vector<TownFault> faults;
    // Notes name what the viewer ignores or reads as meant: nothing to confirm.
    for (TownFault& fault : checkTown(drawing, routeFileText(routes)).faults)
        if (fault.file == FaultFile::routes && !fault.note())
            faults.push_back(std::move(fault));
    return faults;
}

}  // namespace

TRoutesForm::TRoutesForm(std::string folder, QWidget* parent)
    : QMainWindow(parent)
    , Folder(std::move(folder))
{
    setWindowTitle(QString::fromUtf8("Планирование маршрутов[*]"));
    setObjectName(QStringLiteral("RoutesForm"));
    setFont(VerdanaFont());
    Undo = new QUndoStack(this);

    MapView = new RouteMapView;
    MapView->setObjectName(QStringLiteral("RouteMap"));
    MapView->setMinimumSize(420, 360);

    RouteGrid = new QTableWidget(routeCountInTable, ColumnCount);
    RouteGrid->setObjectName(QStringLiteral("RouteGrid"));
    for (int column = 0; column < ColumnCount; ++column)
        RouteGrid->setHorizontalHeaderItem(
            column, new QTableWidgetItem(QString::fromUtf8(kColumnHeadings[column])));
    RouteGrid->verticalHeader()->hide();
    RouteGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RouteGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RouteGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RouteGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    RouteGrid->horizontalHeader()->setStretchLastSection(true);
    RouteGrid->setColumnWidth(ColourColumn, 24);
    RouteGrid->setItemDelegateForColumn(ColourColumn, new SwatchDelegate(RouteGrid));
    for (int route = 0; route < routeCountInTable; ++route) {
        for (int column = 0; column < ColumnCount; ++column)
            RouteGrid->setItem(route, column, new QTableWidgetItem);
        // Not selectable, so the selected row still shows its colour.
        QTableWidgetItem* colour = RouteGrid->item(route, ColourColumn);
        colour->setBackground(RouteColour(route));
        colour->setFlags(Qt::ItemIsEnabled);
        RouteGrid->item(route, NumberColumn)->setText(QString::number(route));
        auto* buses = new QSpinBox;
        buses->setObjectName(QStringLiteral("Buses%1").arg(route));
        buses->setRange(0, kMostBusesOnRoute);
        buses->setFrame(false);
        buses->setToolTip(QString::fromUtf8("Автобусов на маршруте %1").arg(route));
        // Its undo keys and Enter are the window's (eventFilter).
        buses->installEventFilter(this);
        RouteGrid->setCellWidget(route, BusesColumn, buses);
        BusBoxes[static_cast<std::size_t>(route)] = buses;
        connect(buses, &QSpinBox::valueChanged, this, [this, route] { BusBoxChange(route); });
    }
    RouteGrid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // All six routes stay in sight, whatever the panels below need.
    RouteGrid->setMinimumHeight(RouteGrid->sizeHint().height());

    // The selected route's whole state, which its cell may cut short.
    StateLabel = new QLabel;
    StateLabel->setObjectName(QStringLiteral("StateLabel"));
    StateLabel->setWordWrap(true);
    StateLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BusesLabel = new QLabel;
    BusesLabel->setObjectName(QStringLiteral("BusesLabel"));
    MileageLabel = new QLabel;
    MileageLabel->setObjectName(QStringLiteral("MileageLabel"));
    MileageLabel->setWordWrap(true);
    MileageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FaultsText = new QPlainTextEdit;
    FaultsText->setObjectName(QStringLiteral("FaultsText"));
    FaultsText->setReadOnly(true);
    FaultsText->setMaximumHeight(kFaultLinesShown * fontMetrics().lineSpacing()
        + 2
            * (FaultsText->frameWidth()
                + static_cast<int>(FaultsText->document()->documentMargin())));

    // Sizes below are measured in the window's font, which the widgets take
    // on once they are laid out in it.
    TimetableGrid = new QTableWidget(routeCountInTable, kTimetableColumnCount);
    TimetableGrid->setObjectName(QStringLiteral("TimetableGrid"));
    const std::vector<std::string> headings = RouteTimetableHeadings();
    for (int column = 0; column < kTimetableColumnCount; ++column)
        TimetableGrid->setHorizontalHeaderItem(
            column, new QTableWidgetItem(Utf8(headings[static_cast<std::size_t>(column)])));
    TimetableGrid->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    TimetableGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (const int column : {TimetableRouteColumn, TimetableLengthColumn})
        TimetableGrid->horizontalHeader()->setSectionResizeMode(
            column, QHeaderView::ResizeToContents);
    TimetableGrid->horizontalHeader()->setMinimumHeight(
        kSpeedHeadingLines * fontMetrics().lineSpacing() + fontMetrics().height() / 2);
    TimetableGrid->verticalHeader()->hide();
    TimetableGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TimetableGrid->verticalHeader()->setDefaultSectionSize(
        fontMetrics().height() + kTimetableRowPadding);
    TimetableGrid->setMinimumHeight(TimetableGrid->horizontalHeader()->minimumHeight()
        + routeCountInTable * TimetableGrid->verticalHeader()->defaultSectionSize()
        + 2 * TimetableGrid->frameWidth());
    TimetableGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TimetableGrid->setSelectionMode(QAbstractItemView::NoSelection);
    TimetableGrid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // It takes the room left under the widgets above, never theirs.
    TimetableGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TimetableGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    for (int route = 0; route < routeCountInTable; ++route) {
        for (int column = 0; column < kTimetableColumnCount; ++column)
            TimetableGrid->setItem(route, column, new QTableWidgetItem);
        TimetableGrid->item(route, TimetableRouteColumn)->setText(QString::number(route));
    }
    auto* timetable = new QGroupBox(QString::fromUtf8(kRouteTimetableTitle));
    timetable->setObjectName(QStringLiteral("TimetableBox"));
    auto* timetableLayout = new QVBoxLayout(timetable);
    // The results form's heading of the times its timetable gives.
    auto* departures = new QLabel(QString::fromUtf8(kDepartureHeading));
    departures->setObjectName(QStringLiteral("TimetableLabel"));
    timetableLayout->addWidget(departures);
    timetableLayout->addWidget(TimetableGrid, 1);

    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(RouteGrid);
    sideLayout->addWidget(StateLabel);
    sideLayout->addWidget(BusesLabel);
    sideLayout->addWidget(MileageLabel);
    sideLayout->addWidget(FaultsText);
    // The timetable takes the room below the rest.
    sideLayout->addWidget(timetable, 1);

    auto* split = new QSplitter;
    split->addWidget(MapView);
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({660, 580});
    setCentralWidget(split);

    auto* tools = addToolBar(QString::fromUtf8("Маршрут"));
    tools->setObjectName(QStringLiteral("RouteTools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addAction
        = [this, tools](const char* name, const char* text, const QKeySequence& key, auto onClick) {
              auto* action = new QAction(QString::fromUtf8(text), this);
              action->setObjectName(QString::fromLatin1(name));
              action->setShortcut(key);
              action->setShortcutContext(Qt::WindowShortcut);
              if (!key.isEmpty())
                  action->setToolTip(QStringLiteral("%1 (%2)").arg(
                      action->iconText(), key.toString(QKeySequence::NativeText)));
              connect(action, &QAction::triggered, this, onClick);
              tools->addAction(action);
              return action;
          };
    addAction("ShortestAction", "&Кратчайший маршрут", QKeySequence(), [this] { ShortestClick(); });
    addAction("BackspaceAction", "&Убрать последнюю дорогу", QKeySequence(Qt::Key_Backspace),
        [this] { BackspaceClick(); });
    addAction("ClearAction", "&Очистить маршрут", QKeySequence(), [this] { ClearClick(); });
    tools->addSeparator();
    // Fixed texts, so the buttons after them stay in place; the step they
    // take back or again is in their tooltip.
    QAction* undo = addAction(
        "UndoAction", "&Отменить", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Undo->undo(); });
    QAction* redo = addAction("RedoAction", "&Повторить",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { Undo->redo(); });
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(Undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(Undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(Undo, &QUndoStack::undoTextChanged, undo, [undo](const QString& step) {
        undo->setToolTip(QString::fromUtf8("Отменить: %1 (%2)")
                             .arg(step, undo->shortcut().toString(QKeySequence::NativeText)));
    });
    connect(Undo, &QUndoStack::redoTextChanged, redo, [redo](const QString& step) {
        redo->setToolTip(QString::fromUtf8("Повторить: %1 (%2)")
                             .arg(step, redo->shortcut().toString(QKeySequence::NativeText)));
    });
    tools->addSeparator();
    addAction(
        "SaveAction", "&Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveClick(); });
    addAction("ShowIn3DAction", "Показать в &объёме", QKeySequence(), [this] { ShowIn3DClick(); });
    SpreadBusesAction = addAction("SpreadBusesAction", "&Распределить автобусы", QKeySequence(),
        [this] { SpreadBusesClick(); });
    SpreadBusesAction->setToolTip(
        QString::fromUtf8("Распределить автобусы из формы по маршрутам, у которых есть дороги"));
    SpreadBusesAction->setEnabled(false);
    ToFormAction = addAction("ToFormAction", "В &форму", QKeySequence(), [this] { ToFormClick(); });
    ToFormAction->setToolTip(
        QString::fromUtf8("Перенести дневной пробег и число автобусов в форму расчёта"));
    ToFormAction->setEnabled(false);

    // A road by its number, or stepped to among those that go on from the
    // route's end: the map's click by keyboard. Beside the menus, where the
    // toolbar's overflow never hides it and it costs the tables no height.
    auto* roadTools = new QWidget;
    roadTools->setObjectName(QStringLiteral("RoadTools"));
    auto* roadLayout = new QHBoxLayout(roadTools);
    roadLayout->setContentsMargins(0, 0, kRoadFieldMargin, 0);
    RoadBox = new QComboBox;
    RoadBox->setObjectName(QStringLiteral("RoadBox"));
    RoadBox->setEditable(true);
    RoadBox->setInsertPolicy(QComboBox::NoInsert);
    RoadBox->setMinimumContentsLength(kRoadBoxDigits);
    RoadBox->lineEdit()->setValidator(new QIntValidator(0, INT_MAX, RoadBox));
    RoadBox->setToolTip(QString::fromUtf8("Номер дороги, до которой продлить маршрут (клавиша "
                                          "ввода); стрелки вверх и вниз перебирают "
                                          "дороги, продолжающие маршрут"));
    auto* roadLabel = new QLabel(QString::fromUtf8("&Дорога:"));
    roadLabel->setBuddy(RoadBox);
    roadLayout->addWidget(roadLabel);
    roadLayout->addWidget(RoadBox);
    menuBar()->setCornerWidget(roadTools);
    connect(RoadBox->lineEdit(), &QLineEdit::returnPressed, this, &TRoutesForm::AddTypedRoad);
    BuildMenus();

    auto* hint = new QLabel(QString::fromUtf8(kEditingHint));
    hint->setObjectName(QStringLiteral("HintLabel"));
    hint->setWordWrap(true);
    statusBar()->addWidget(hint, 1);
    statusBar()->setSizeGripEnabled(false);

    // Which click it was, read before the map reports the road.
    MapView->viewport()->installEventFilter(this);
    connect(MapView, &RouteMapView::RoadClicked, this,
        [this](int road) { RoadClick(road, ExtendClick ? ClickMode::extend : ClickMode::edit); });
    connect(RouteGrid, &QTableWidget::itemSelectionChanged, this,
        &TRoutesForm::RouteGridSelectionChange);

    resize(1240, 760);
    FormCreate();
}

void TRoutesForm::BuildMenus()
{
    const auto named
        = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    const auto item = [this](QMenu* menu, const char* name, const QString& text,
                          const QKeySequence& key, auto onClick) {
        auto* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, onClick);
        addAction(action);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QString::fromUtf8("&Файл"));
    file->addActions({named("SaveAction"), named("ShowIn3DAction")});
    file->addSeparator();
    file->addAction(named("ToFormAction"));
    file->addSeparator();
    item(file, "CloseAction", QString::fromUtf8("&Закрыть"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QString::fromUtf8("&Правка"));
    edit->addActions({named("UndoAction"), named("RedoAction")});
    QMenu* route = menuBar()->addMenu(QString::fromUtf8("&Маршрут"));
    for (int number = 0; number < routeCountInTable; ++number)
        item(route, qPrintable(QStringLiteral("SelectRoute%1Action").arg(number)),
            QString::fromUtf8("Маршрут &%1").arg(number),
            QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number)),
            [this, number] { SelectRoute(number); });
    route->addSeparator();
    item(route, "AddRoadAction", QString::fromUtf8("&Добавить дорогу…"),
        QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
            RoadBox->setFocus();
            RoadBox->lineEdit()->selectAll();
        });
    route->addActions({named("BackspaceAction"), named("ShortestAction"), named("ClearAction")});
    QMenu* buses = menuBar()->addMenu(QString::fromUtf8("&Автобусы"));
    item(buses, "EditBusesAction", QString::fromUtf8("&Число автобусов маршрута"),
        QKeySequence(Qt::CTRL | Qt::Key_B), [this] {
            QSpinBox* box = BusBoxes[static_cast<std::size_t>(SelectedRoute())];
            box->setFocus();
            box->selectAll();
        });
    buses->addAction(named("SpreadBusesAction"));
}

void TRoutesForm::FormCreate()
{
    Town = loadPlanningTown(Folder);
    SavedRoutes = Town.routes;
    // From here on the routes and their buses live in the plan.
    Plan = PlannedRoutes(Town.scene, Town.routes);
    std::vector<double> roadKm;
    if (Town.scale)
        for (int32_t road = 0; road < Town.scene.segmentCount; ++road)
            roadKm.push_back(routeLength(Town.scene, {road}, *Town.scale) / 1000);
    MapView->SetTown(Town.scene, std::move(roadKm));
    // A drawing that cannot be read leaves no town to plan on: the map says
    // why, and the actions on the town stay off. They are held in a disabled
    // group, which no later enabling (the undo stack's, the input form's)
    // overrides.
    if (const std::optional<QString> why = NoTownLine(Town)) {
        TownShown = false;
        MapView->ShowNoTown(*why);
        auto* onTown = new QActionGroup(this);
        onTown->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        RoadBox->setEnabled(false);
        for (const char* name :
            {"AddRoadAction", "ShortestAction", "BackspaceAction", "ClearAction", "UndoAction",
                "RedoAction", "SaveAction", "ShowIn3DAction", "SpreadBusesAction", "ToFormAction"})
            onTown->addAction(findChild<QAction*>(QString::fromLatin1(name)));
        onTown->setEnabled(false);
    }
    ShowFaults();
    SelectRoute(0);
    ShowRoutes();
    ShowMileage();
}

void TRoutesForm::AttachInputForm(TForm1* form)
{
    Form1 = form;
    ToFormAction->setEnabled(Form1 != nullptr);
    SpreadBusesAction->setEnabled(Form1 != nullptr);
    if (!Form1)
        return;
    // The timetable follows every input of the form.
    for (const InputField& field : InputFields())
        connect(Control<QLineEdit>(Form1, field.Control), &QLineEdit::textChanged, this,
            &TRoutesForm::ShowTimetable);
    for (const CheckField& box : CheckFields())
        connect(Control<QCheckBox>(Form1, box.Control), &QCheckBox::toggled, this,
            &TRoutesForm::ShowTimetable);
    // The buses start from the form's bus count, spread over the routes
    // that have roads: where the window starts, not a step to undo.
    PutBuses(spreadBuses(FormBusCount().value_or(0), Plan.routes()));
}

std::optional<int32_t> TRoutesForm::FormBusCount() const
{
    if (!Form1)
        return std::nullopt;
    const Reading<int32_t> count = ReadInteger(Form1->GatherInputs().BusCount);
    return count.Ok() ? std::optional<int32_t>(count.Value) : std::nullopt;
}

int TRoutesForm::UnassignedBuses() const
{
    const int64_t rest = Plan.unassignedBuses(FormBusCount().value_or(0));
    return static_cast<int>(std::min<int64_t>(rest, kMostBusesOnRoute));
}

int TRoutesForm::SelectedRoute() const
{
    return Selected;
}

void TRoutesForm::RouteGridSelectionChange()
{
    const QList<QTableWidgetSelectionRange> ranges = RouteGrid->selectedRanges();
    // A click beside the rows (or on a colour cell) clears the selection;
    // the route being edited stays the one it was.
    if (ranges.isEmpty()) {
        RouteGrid->selectRow(Selected);
        return;
    }
    Selected = ranges.constFirst().topRow();
    ShowRoutes();
}

void TRoutesForm::SelectRoute(int route)
{
    RouteGrid->selectRow(route);
}

const std::vector<int32_t>& TRoutesForm::Route(int route) const
{
    return Plan.roads(route);
}

RouteBuses TRoutesForm::AssignedBuses() const
{
    return Plan.buses();
}

int TRoutesForm::Buses(int route) const
{
    return Plan.busesOn(route);
}

void TRoutesForm::SetBuses(int route, int buses)
{
    BusBoxes[static_cast<std::size_t>(route)]->setValue(buses);
}

void TRoutesForm::BusBoxChange(int route)
{
    if (PuttingBuses) {
        ShowMileage();
        return;
    }
    // The box shows the new count already, the plan still the count as it
    // was: the step goes from the plan to the box.
    const RouteBuses before = AssignedBuses();
    RouteBuses after = before;
    after[static_cast<std::size_t>(route)] = BusBoxes[static_cast<std::size_t>(route)]->value();
    Undo->push(new PlanEditCommand(this, -1, {{}, before}, {{}, after},
        QString::fromUtf8("автобусы маршрута %1").arg(route), kBusesOfRoute + route));
}

void TRoutesForm::PutBuses(const RouteBuses& buses)
{
    Plan.setAllBuses(buses);
    PuttingBuses = true;
    for (int route = 0; route < routeCountInTable; ++route)
        BusBoxes[static_cast<std::size_t>(route)]->setValue(buses[static_cast<std::size_t>(route)]);
    PuttingBuses = false;
    ShowMileage();
}

void TRoutesForm::PutRoute(int route, const std::vector<int32_t>& roads)
{
    Plan.setRoads(route, roads);
    setWindowModified(RoutesChanged());
    ShowRoutes();
    ShowMileage();
    ShowFaults();
}

bool TRoutesForm::RoutesChanged() const
{
    return Plan.routes().routeSegments != SavedRoutes.routeSegments;
}

void TRoutesForm::Edit(int route, std::vector<int32_t> roads, const QString& what)
{
    if (roads == Route(route))
        return;  // nothing changes, so there is nothing to undo either
    PlannedRoutes after = Plan;
    after.setRoadsWithBuses(route, roads, UnassignedBuses());
    Undo->push(new PlanEditCommand(this, route, {Route(route), AssignedBuses()},
        {std::move(roads), after.buses()}, QString::fromUtf8("маршрут %1, %2").arg(route).arg(what),
        -1));
}

void TRoutesForm::EditBuses(const RouteBuses& buses, const QString& what, int mergeId)
{
    if (buses == AssignedBuses())
        return;
    Undo->push(new PlanEditCommand(this, -1, {{}, AssignedBuses()}, {{}, buses}, what, mergeId));
}

void TRoutesForm::RoadClick(int road, ClickMode mode)
{
    const int route = SelectedRoute();
    const std::vector<int32_t>& before = Route(route);
    std::vector<int32_t> after = clickRoad(Town.scene, before, road, mode);
    QString what = QString::fromUtf8("дорога %1").arg(road);
    if (after.size() + 1 == before.size() && before.back() == road)
        what = QString::fromUtf8("дорога %1 снята").arg(road);
    else if (after.size() < before.size())
        what = QString::fromUtf8("обрезан до дороги %1").arg(road);
    Edit(route, std::move(after), what);
}

bool TRoutesForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QSpinBox*>(watched);
    if (box && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Undo and redo are the window's, whose steps hold the buses too:
        // a box that took the keys would undo its digits alone.
        if (event->type() == QEvent::ShortcutOverride
            && (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
                || key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z))) {
            event->ignore();
            return true;
        }
        // Enter puts the count and hands the keys back to the routes, so
        // the next Backspace edits the route again.
        if (event->type() == QEvent::KeyPress
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            box->interpretText();
            RouteGrid->setFocus();
            return true;
        }
    }
    if (watched == MapView->viewport()
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonRelease))
        ExtendClick = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
    return QMainWindow::eventFilter(watched, event);
}

void TRoutesForm::BackspaceClick()
{
    const int route = SelectedRoute();
    std::vector<int32_t> roads = Route(route);
    if (roads.empty())
        return;
    roads.pop_back();
    Edit(route, std::move(roads), QString::fromUtf8("последняя дорога снята"));
}

void TRoutesForm::ClearClick()
{
    Edit(SelectedRoute(), {}, QString::fromUtf8("очищен"));
}

void TRoutesForm::AddTypedRoad()
{
    bool number = false;
    const int road = RoadBox->currentText().toInt(&number);
    if (!number)
        return;
    if (road >= Town.scene.segmentCount) {
        ShowMessage(this,
            QString::fromUtf8("На чертеже нет дороги %1: дороги с номерами от 0 до %2")
                .arg(road)
                .arg(Town.scene.segmentCount - 1));
        return;
    }
    RoadClick(road);
}

void TRoutesForm::ShowContinuingRoads()
{
    const QSignalBlocker quiet(RoadBox);
    RoadBox->clear();
    for (const int32_t road : continuingRoads(Town.scene, Route(SelectedRoute())))
        RoadBox->addItem(QString::number(road));
    RoadBox->setCurrentIndex(-1);
    RoadBox->clearEditText();
}

void TRoutesForm::ShortestClick()
{
    const std::optional<std::vector<int32_t>> way = shortestRoute(Town.scene);
    if (!way) {
        ShowMessage(this, QString::fromUtf8("От депо до университета нет пути по дорогам"));
        return;
    }
    Edit(SelectedRoute(), *way, QString::fromUtf8("кратчайший маршрут"));
}

void TRoutesForm::ShowRoutes()
{
    const int selected = SelectedRoute();
    std::optional<std::pair<int32_t, int32_t>> gap;
    for (int route = 0; route < routeCountInTable; ++route) {
        const RouteState& state = Plan.state(route);
        RouteGrid->item(route, RoadsColumn)->setText(QString::number(Route(route).size()));
        // A route that cannot be driven has no length a bus drives.
        RouteGrid->item(route, LengthColumn)
            ->setText(state.fine() && state.lengthKm
                    ? QString::fromStdString(lengthKmText(*state.lengthKm))
                    : QString::fromUtf8(kNoRouteLength));
        QTableWidgetItem* stateItem = RouteGrid->item(route, StateColumn);
        // Without a town every road is unknown; the map alone says why.
        const QString stateText = TownShown ? StateText(state) : QString();
        stateItem->setText(stateText);
        stateItem->setForeground(state.fine() ? palette().color(QPalette::Text) : kFaultColour);
        // The row's roads by number, and its whole state where the cell
        // cuts it short.
        QString tip
            = QString::fromUtf8("Маршрут %1. Дороги: %2").arg(route).arg(RoadsText(Route(route)));
        if (TownShown)
            tip += QString::fromUtf8("\nСостояние: %1").arg(stateText);
        for (int column = NumberColumn; column < ColumnCount; ++column)
            if (column != BusesColumn)
                RouteGrid->item(route, column)->setToolTip(tip);
        if (route == selected) {
            StateLabel->setVisible(TownShown);
            StateLabel->setText(StateLine(route, state, stateText));
            QPalette colours = StateLabel->palette();
            colours.setColor(QPalette::WindowText,
                state.fine() ? palette().color(QPalette::WindowText) : kFaultColour);
            StateLabel->setPalette(colours);
        }
        if (route == selected && state.fault == RouteFault::gap)
            gap = {state.roadA, state.roadB};
    }
    MapView->SetRoutes(Town.scene, Plan.routes(), selected, gap);
    ShowContinuingRoads();
}

void TRoutesForm::ShowMileage()
{
    const RouteMileage mileage = Plan.mileage();
    BusesLabel->setText(QString::fromUtf8("Автобусов на маршрутах: %1")
                            .arg(static_cast<qlonglong>(Plan.busCount())));
    // The buses of routes that cannot be driven are left out of the sum,
    // and the line says whose.
    QStringList leftOut;
    for (int route = 0; route < routeCountInTable; ++route)
        if (Buses(route) > 0 && !Plan.state(route).fine())
            leftOut << QString::number(route);
    QString mileageText
        = QString::fromUtf8("Дневной пробег всех автобусов: ") + Utf8(mileage.formula);
    if (!leftOut.isEmpty())
        mileageText += QString::fromUtf8("\nНе учтены автобусы маршрутов не в порядке: %1")
                           .arg(leftOut.join(QStringLiteral(", ")));
    MileageLabel->setText(mileageText);
    // No town, no lengths: a sum of zeros would only mislead.
    MileageLabel->setVisible(TownShown);
    ShowTimetable();
}

void TRoutesForm::ShowTimetable()
{
    // Without an input form, the inputs a new form starts with.
    const CostInputs inputs = Form1 ? Form1->GatherInputs() : CostInputs();
    for (int route = 0; route < routeCountInTable; ++route) {
        const RouteState& state = Plan.state(route);
        // Only a route that can be driven has a length to drive.
        const std::optional<double> km
            = TownShown && state.fine() ? state.lengthKm : std::optional<double>();
        const RouteTimetable timetable = TimetableOfRoute(inputs, route, km, Buses(route));
        TimetableGrid->item(route, TimetableLengthColumn)
            ->setText(km ? Utf8(lengthKmText(*km)) : QString());
        if (TimetableGrid->columnSpan(route, TimetableFirstSpeedColumn) > 1)
            TimetableGrid->setSpan(route, TimetableFirstSpeedColumn, 1, 1);
        for (std::size_t k = 0; k < kScheduleSpeedsKmh.size(); ++k) {
            QTableWidgetItem* item
                = TimetableGrid->item(route, TimetableFirstSpeedColumn + static_cast<int>(k));
            item->setText(
                timetable.Schedule ? Utf8((*timetable.Schedule)[k].DepartureText) : QString());
            item->setToolTip(timetable.Schedule
                    ? QString::fromUtf8("%1: %2").arg(QString::fromUtf8(kArrivalHeading),
                        Utf8((*timetable.Schedule)[k].ArrivalText))
                    : QString());
            item->setForeground(palette().color(QPalette::Text));
            item->setTextAlignment(Qt::AlignCenter);
        }
        // Why there are no times, across the times: the model's own word
        // for inputs it refuses, else the route's.
        const QString reason = !timetable.Message.empty() ? Utf8(timetable.Message)
            : TownShown && !timetable.Schedule            ? NoTimesReason(state, Buses(route))
                                                          : QString();
        if (!reason.isEmpty()) {
            TimetableGrid->setSpan(
                route, TimetableFirstSpeedColumn, 1, static_cast<int>(kScheduleSpeedsKmh.size()));
            QTableWidgetItem* item = TimetableGrid->item(route, TimetableFirstSpeedColumn);
            item->setText(reason);
            item->setToolTip(
                state.fine() || !timetable.Message.empty() ? reason : StateText(state));
            item->setForeground(state.fine() && timetable.Message.empty()
                    ? palette().color(QPalette::Text)
                    : kFaultColour);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
}

void TRoutesForm::ShowFaults()
{
    // The files as last read or saved; routes changed since are held
    // against the drawing as they would be saved.
    const bool changed = RoutesChanged();
    QStringList lines;
    for (const TownFault& fault : Town.faults)
        if (!changed || fault.file == FaultFile::drawing)
            lines << Utf8(russianLine(fault));
    if (changed)
        for (const TownFault& fault : RouteFileFaults(Folder, Plan.routes()))
            lines << Utf8(russianLine(fault));
    if (!Town.routesFound)
        lines << (changed ? QString::fromUtf8("Файл %1 не найден: маршруты ещё не сохранены")
                          : QString::fromUtf8("Файл %1 не найден: все маршруты пусты"))
                     .arg(QString::fromLatin1(routeFileName));
    FaultsText->setPlainText(lines.join(QLatin1Char('\n')));
    FaultsText->setVisible(!lines.isEmpty());
}

bool TRoutesForm::SaveClick()
{
    const std::vector<TownFault> faults = RouteFileFaults(Folder, Plan.routes());
    if (!faults.empty()) {
        QStringList lines;
        for (const TownFault& fault : faults)
            lines << Utf8(russianLine(fault));
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle),
            QString::fromUtf8("Программа просмотра прочтёт маршруты не так, как они "
                              "заданы:\n%1\n\nВсё равно сохранить?")
                .arg(lines.join(QLatin1Char('\n'))),
            QMessageBox::Save | QMessageBox::Cancel, this);
        box.setTextFormat(Qt::PlainText);
        SayQuestionButtons(box);
        box.setDefaultButton(QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Save)
            return false;
    }
    // The drawing is read beside the routes: no link may lead the save onto it.
    if (const std::optional<OutputError> error = saveRouteFile(fileInFolder(Folder, routeFileName),
            Plan.routes(), {fileInFolder(Folder, drawingFileName)})) {
        ShowErrorBox(this,
            QString::fromUtf8("Маршруты не сохранены: %1 (%2)")
                .arg(OutputFailureReason(*error), QString::fromLatin1(routeFileName)));
        return false;
    }
    Undo->setClean();
    SavedRoutes = Plan.routes();
    setWindowModified(false);
    // The checker's faults now speak of the file as saved.
    const PlanningTown saved = loadPlanningTown(Folder);
    Town.faults = saved.faults;
    Town.routesFound = saved.routesFound;
    Town.routesRead = saved.routesRead;
    ShowFaults();
    return true;
}

bool TRoutesForm::SettleUnsaved()
{
    if (!RoutesChanged())
        return true;
    switch (AskAboutUnsavedWork(this, "Маршруты изменены. Сохранить изменения?")) {
    case UnsavedAnswer::Save:
        return SaveClick();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TRoutesForm::ShowIn3DClick()
{
    if (SettleUnsaved())
        LaunchViewerAndReport(this);
}

void TRoutesForm::SpreadBusesClick()
{
    if (!Form1)
        return;
    const std::optional<int32_t> count = FormBusCount();
    if (!count || *count < 1) {
        ShowMessage(this,
            QString::fromUtf8("Автобусы не распределены: в поле «%1» формы нет числа автобусов")
                .arg(QString::fromUtf8(BusCountField().Caption)));
        return;
    }
    if (!Plan.anyRoads()) {
        ShowMessage(
            this, QString::fromUtf8("Автобусы не распределены: ни у одного маршрута нет дорог"));
        return;
    }
    PlannedRoutes spread = Plan;
    spread.spreadBuses(*count);
    EditBuses(spread.buses(), QString::fromUtf8("автобусы распределены"), -1);
}

void TRoutesForm::ToFormClick()
{
    if (!Form1)
        return;
    const PlanReadiness readiness = Plan.readiness();
    switch (readiness.refusal) {
    case PlanRefusal::withoutScale:
        ShowMessage(this,
            QString::fromUtf8("Пробег не перенесён в форму: ")
                + Utf8(russianText({.kind = FaultKind::busRoutesWithoutScale})));
        return;
    case PlanRefusal::brokenRoutes: {
        // Only routes that can be driven carry buses into the form.
        QStringList broken;
        for (const int route : readiness.brokenRoutes)
            broken << QString::fromUtf8("Маршрут %1 (автобусов: %2): %3")
                          .arg(route)
                          .arg(Buses(route))
                          .arg(StateText(Plan.state(route)));
        ShowMessage(this,
            QString::fromUtf8("Пробег не перенесён в форму: маршруты с автобусами должны быть в "
                              "порядке.\n\n%1")
                .arg(broken.join(QLatin1Char('\n'))));
        return;
    }
    case PlanRefusal::noBuses:
        ShowMessage(this,
            QString::fromUtf8("Пробег не перенесён в форму: ни на одном маршруте нет автобусов.\n\n"
                              "Задайте их в столбце «%1» или нажмите «Распределить автобусы».")
                .arg(QString::fromUtf8(kColumnHeadings[BusesColumn])));
        return;
    case PlanRefusal::none:
        break;
    }
    Form1->PutRouteMileage(readiness.mileage.fieldText, readiness.mileage.busCount);
    Form1->show();
    Form1->raise();
    Form1->activateWindow();
}

void TRoutesForm::closeEvent(QCloseEvent* event)
{
    if (SettleUnsaved())
        event->accept();
    else
        event->ignore();
}

bool CloseRoutesForm(const std::unique_ptr<TRoutesForm>& window)
{
    return !window || !window->isVisible() || window->close();
}

TRoutesForm* ShowRoutesForm(std::unique_ptr<TRoutesForm>& window, TForm1* inputForm)
{
    if (!window || !window->isVisible()) {
        // A closed window is done with: the next one reads the files afresh.
        window = std::make_unique<TRoutesForm>(".");
        window->AttachInputForm(inputForm);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window.get();
}
