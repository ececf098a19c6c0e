/*
 * Runs the variants window: a grid over VariantsModel with inputs and results as rows and one
 * column per variant, column 0 following the input form, and a bar chart of one chosen result
 * below it. Menu and toolbar actions call the variant set Set, and its changes come back through
 * the model's SetChanged signal into SetChange, which redraws the chart and title and re-enables
 * the actions. The model's dataChanged and columnsInserted signals re-span and refit just the
 * columns they name. File, sweep and name dialogs go through the Dialogs hooks, and closing asks
 * about unsaved work first.
 */
#include "variants_form.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "fields.h"
#include "form_builder.h"
#include "frozen_column_table.h"
#include "input_form.h"
#include "message_boxes.h"
#include "number_text.h"
#include "output_file.h"
#include "planning_town.h"
#include "route_mileage.h"
#include "routes_form.h"
#include "town_files.h"
#include "variant_field_delegate.h"
#include "variants_file.h"
#include "variants_model.h"
#include "variants_sweep_dialog.h"

namespace {

// FitColumn clamps each column's content width into this range; a longer message wraps.
constexpr int kLeastColumnWidth = 150;
constexpr int kMostColumnWidth = 240;
// Fixed width of the row captions, and also the width that row heights are measured against in the
// constructor.
constexpr int kCaptionWidth = 360;

// The size the window opens at where the screen has room, and what a
// window manager's frame and title bar take around it.
constexpr QSize kWantedSize(1500, 920);
// Taken off the screen's free room before the window is bounded, and used again when centring it.
constexpr QSize kFrameRoom(16, 48);

// The rename dialog is wide enough for its title beside a title bar's
// buttons.
constexpr int kTitleBarButtonsRoom = 160;
// Floor for the rename field's width, used when the title is short.
constexpr int kLeastRenameDialogWidth = 400;

// The grid: a key typed on a selected input cell starts it afresh.
class VariantsGrid : public FrozenColumnTable {
public:
    // The grid parents the delegate, so the delegate is deleted with the grid; the pointer is kept
    // so the grid can raise its flag before an edit.
    VariantsGrid(QAbstractItemModel* model, VariantFieldDelegate* delegate)
        : FrozenColumnTable(model)
        , Delegate(delegate)
    {
        delegate->setParent(this);
        setItemDelegate(delegate);
    }

protected:
    // Only a key that types text on an editable cell raises the flag. Arrows and modifier keys
    // carry no text. Without the flags check, a flag raised on a read-only cell would stay set and
    // blank the next editor opened by double-click. The base edit then opens the editor, whose
    // setEditorData sees the flag, and Qt passes the key on to that empty editor.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        const bool typed = trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress
            && !static_cast<QKeyEvent*>(event)->text().isEmpty();
        if (typed && (model()->flags(index) & Qt::ItemIsEditable))
            Delegate->StartNextEmpty();
        return FrozenColumnTable::edit(index, trigger, event);
    }

private:
    VariantFieldDelegate* Delegate;
};

// Why a variants file was not read, in the window's words; the key or
// value quoted as the file has it.
QString ReadingFaultText(const VariantsReading& reading)
{
    // Read before the switch for the cases that quote it; faults without a key ignore it.
    const QString key = Utf8(reading.Key);
    switch (reading.Fault) {
    case VariantsFileFault::None:
        break;
    case VariantsFileFault::Unreadable:
        return QString::fromUtf8("файл не удалось прочитать");
    case VariantsFileFault::NotUtf8:
        return QString::fromUtf8("текст не в кодировке UTF-8");
    case VariantsFileFault::NotJson:
        return QString::fromUtf8("текст не в формате JSON");
    case VariantsFileFault::NotAnObject:
        return QString::fromUtf8("ожидался объект в фигурных скобках");
    case VariantsFileFault::NoVariantsList:
        return QString::fromUtf8("нет списка вариантов");
    case VariantsFileFault::UnknownKey:
        return QString::fromUtf8("неизвестный ключ «%1»").arg(key);
    case VariantsFileFault::DuplicateKey:
        return QString::fromUtf8("ключ «%1» повторяется").arg(key);
    case VariantsFileFault::WrongType:
        return QString::fromUtf8("значение «%1» не того типа: у полей — текст в кавычках, у "
                                 "флажков — true или false")
            .arg(key);
    case VariantsFileFault::NoName:
        return QString::fromUtf8("у варианта нет названия");
    case VariantsFileFault::ControlInName:
        return QString::fromUtf8("в названии варианта управляющий символ %1").arg(key);
    case VariantsFileFault::OutOfRange:
        return QString::fromUtf8("число «%1» вне допустимых пределов").arg(key);
    case VariantsFileFault::NotSixRoutes:
        return QString::fromUtf8("«routes» — не список из %1 строк маршрутов")
            .arg(kVariantRouteLines);
    case VariantsFileFault::LineInRoute:
        return QString::fromUtf8("в строке маршрута перевод строки");
    case VariantsFileFault::RoutesAlone:
        return QString::fromUtf8("у маршрутов варианта «routes» нет автобусов «route-buses»");
    case VariantsFileFault::TooLarge:
        return QString::fromUtf8("файл слишком велик");
    }
    // Reached for None, which names no fault, and for any value that no case matches.
    return QString();
}

// The same filter serves both the open dialog and the save dialog.
QString VariantsFileFilter()
{
    return QString::fromUtf8("Варианты (*.json);;Все файлы (*)");
}

QString FileNameOf(const std::string& path)
{
    // Decodes the path from the file system's 8-bit encoding, pairing the encodeName used when a
    // file is opened or saved, and keeps only the last component, as the title shows it.
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
}

// The window's own buttons in its language, whatever language Qt's are in.
std::optional<QString> AskNewName(QWidget* parent, const QString& name)
{
    // Returns nullopt when the dialog is cancelled; accepted text comes back as typed, and
    // RenameVariant trims it.
    QInputDialog dialog(parent);
    const QString title = QString::fromUtf8("Переименовать вариант");
    dialog.setWindowTitle(title);
    dialog.setLabelText(QString::fromUtf8("&Название:"));
    dialog.setTextValue(name);
    dialog.setOkButtonText(QString::fromUtf8("ОК"));
    dialog.setCancelButtonText(QString::fromUtf8("Отмена"));
    // The title whole, not cut to "Переи…риант" by the title bar's buttons.
    // The dialog's layout sets its least size from the boxes in it: the
    // field is made as wide.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMinimumWidth(std::max(kLeastRenameDialogWidth,
            dialog.fontMetrics().horizontalAdvance(title) + kTitleBarButtonsRoom));
    // By now the field is the larger of 400 and the title's width plus 160 pixels wide: a title
    // 300 pixels wide gives 460, and one 200 pixels wide gives 400.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}  // namespace

// Positional, so the order must match VariantsDialogs: open path, save path, sweep text, new name.
// A cancelled file dialog gives an empty path, which OpenClick and SaveAsClick treat as nothing
// chosen.
VariantsDialogs SystemVariantsDialogs()
{
    return {
        [](QWidget* parent) {
            return QFileDialog::getOpenFileName(
                parent, QString::fromUtf8("Открыть варианты"), QString(), VariantsFileFilter());
        },
        [](QWidget* parent) {
            return QFileDialog::getSaveFileName(parent, QString::fromUtf8("Сохранить варианты"),
                QStringLiteral("variants.json"), VariantsFileFilter());
        },
        AskSweep,
        AskNewName,
    };
}

// The row layout is the model's own, so these forwarders and the grid agree on which row holds
// what.
int TVariantsForm::InputRow(std::string CostInputs::*member)
{
    return VariantsModel::InputRow(member);
}

int TVariantsForm::ResultRow(int result)
{
    return VariantsModel::ResultRow(result);
}

int TVariantsForm::DepartureRow(int speed)
{
    return VariantsModel::DepartureRow(speed);
}

int TVariantsForm::RowCount()
{
    return VariantsModel::RowCount();
}

TVariantsForm::TVariantsForm(std::string folder, QWidget* parent)
    : QMainWindow(parent)
    , Folder(std::move(folder))
{
    setObjectName(QStringLiteral("VariantsForm"));
    setFont(VerdanaFont());
    // The font is set first so the model receives the Verdana font rather than the default.
    Model = new VariantsModel(Set, Folder, font(), this);

    auto* grid = new VariantsGrid(Model, new VariantFieldDelegate);
    // FitColumn later casts Table back to FrozenColumnTable, which holds because Table is this
    // grid.
    Table = grid;
    Table->setObjectName(QStringLiteral("VariantsGrid"));
    // One cell at a time, so the selected column is the current cell's column.
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets VariantsGrid::edit blank a cell that a key is typed on; F2 and
    // double-click open the cell with its text.
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    Table->setWordWrap(true);
    // The captions stay in view when the variants scroll.
    QHeaderView* rows = Table->verticalHeader();
    rows->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    rows->setFixedWidth(kCaptionWidth);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Each row as high as its caption wrapped in the captions' width.
    for (int row = 0; row < RowCount(); ++row) {
        // Rows may use different caption fonts, so each is measured with its own. The text is
        // wrapped in the caption width less 12 pixels, inside a box 1000 pixels tall. The row
        // takes that height, at least one line, plus 10: a caption wrapping to two 16-pixel lines
        // gets 42 pixels.
        const QFont captionFont = Model->headerData(row, Qt::Vertical, Qt::FontRole).value<QFont>();
        const QRect wrapped
            = QFontMetrics(captionFont)
                  .boundingRect(QRect(0, 0, kCaptionWidth - 12, 1000), Qt::TextWordWrap,
                      Model->headerData(row, Qt::Vertical, Qt::DisplayRole).toString());
        rows->resizeSection(row, std::max(wrapped.height(), fontMetrics().height()) + 10);
    }
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Table->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Room for a variant name wrapped over two lines, plus 8 pixels.
    Table->horizontalHeader()->setMinimumHeight(2 * fontMetrics().lineSpacing() + 8);
    // A variant is renamed where its name stands (F2 edits the cell).
    connect(
        Table->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int column) {
            SelectColumn(column);
            RenameVariantClick();
        });
    // Delete, rename and the other per-variant actions are re-enabled whenever the current column
    // moves.
    connect(Table->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { ActionsFollowSelection(); });
    // Only the columns named by the change are re-spanned and refitted.
    connect(Model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to) {
            ShowColumns(from.column(), to.column());
        });
    connect(Model, &QAbstractItemModel::columnsInserted, this,
        [this](const QModelIndex&, int first, int last) { ShowColumns(first, last); });
    // Every change the model reports for the set refreshes the chart, title and actions.
    connect(Model, &VariantsModel::SetChanged, this, [this] { SetChange(); });

    auto* chartBox = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartBox);
    auto* chartTop = new QHBoxLayout;
    auto* chartLabel = new QLabel(QString::fromUtf8("На &диаграмме:"));
    ChartResult = new QComboBox;
    ChartResult->setObjectName(QStringLiteral("ChartResult"));
    chartLabel->setBuddy(ChartResult);
    // Items follow the order of ResultFields, so the combo's index is the index ShowChart takes
    // into it.
    for (const ResultField& field : ResultFields())
        ChartResult->addItem(QString::fromUtf8(field.Caption));
    chartTop->addWidget(chartLabel);
    chartTop->addWidget(ChartResult, 1);
    chartLayout->addLayout(chartTop);
    Chart = new QChartView;
    Chart->setObjectName(QStringLiteral("VariantsChart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setMinimumHeight(200);
    chartLayout->addWidget(Chart, 1);
    connect(ChartResult, &QComboBox::currentIndexChanged, this, [this] { ShowChart(); });

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(Table);
    split->addWidget(chartBox);
    // The grid takes three parts of any extra height to the chart's one.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({700, 220});
    setCentralWidget(split);

    // Every action is in a menu with its letter, the usual ones with their
    // keys too; the toolbar shows them without the letters.
    auto* tools = addToolBar(QString::fromUtf8("Варианты"));
    tools->setObjectName(QStringLiteral("VariantsTools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QMenu* fileMenu = menuBar()->addMenu(QString::fromUtf8("&Файл"));
    QMenu* editMenu = menuBar()->addMenu(QString::fromUtf8("&Правка"));
    QMenu* variantMenu = menuBar()->addMenu(QString::fromUtf8("&Вариант"));
    // Each shortcut works anywhere in this window. The tooltip gets the first key in the
    // platform's spelling, for example " (Ctrl+N)" where the platform writes it so. A null bar
    // leaves the action in its menu only. The returned action is kept by the actions that are
    // enabled or retitled later.
    auto addAction = [this](QMenu* menu, QToolBar* bar, const char* name, const char* text,
                         const char* tip, const QList<QKeySequence>& keys, auto onClick) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QString toolTip = QString::fromUtf8(tip);
        if (!keys.isEmpty())
            toolTip += QStringLiteral(" (%1)").arg(keys.front().toString(QKeySequence::NativeText));
        action->setToolTip(toolTip);
        connect(action, &QAction::triggered, this, onClick);
        menu->addAction(action);
        if (bar)
            bar->addAction(action);
        return action;
    };
    using Keys = QList<QKeySequence>;
    addAction(variantMenu, tools, "AddVariantAction", "&Добавить вариант",
        "Копия выбранного столбца", Keys {QKeySequence(Qt::CTRL | Qt::Key_N)},
        [this] { AddVariantClick(); });
    // Kept so ActionsFollowSelection can enable or disable it.
    DeleteAction = addAction(variantMenu, tools, "DeleteVariantAction", "&Удалить",
        "Удалить выбранный вариант", Keys {}, [this] { DeleteVariantClick(); });
    RenameAction = addAction(variantMenu, tools, "RenameVariantAction", "Пере&именовать…",
        "Переименовать выбранный вариант", Keys {}, [this] { RenameVariantClick(); });
    addAction(variantMenu, tools, "SweepAction", "Пе&ребор…",
        "Добавить варианты выбранного столбца с перебором поля", Keys {}, [this] { SweepClick(); });
    tools->addSeparator();
    variantMenu->addSeparator();
    ToFormAction = addAction(variantMenu, tools, "ToFormAction", "В &форму",
        "Перенести исходные данные выбранного варианта в форму расчёта", Keys {},
        [this] { ToFormClick(); });
    FromRoutesAction = addAction(variantMenu, tools, "FromRoutesAction", "Из &маршрутов",
        "Пробег и число автобусов выбранного варианта — по маршрутам", Keys {},
        [this] { FromRoutesClick(); });
    tools->addSeparator();
    // Kept so SetChange can enable it from the set's undo state and put the step into its tooltip.
    UndoAction = addAction(editMenu, tools, "UndoAction", "&Отменить", "Отменить",
        Keys {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { UndoClick(); });
    // Two keys; QAction::shortcut() returns the first, Ctrl+Shift+Z, and that is the one the
    // tooltips show.
    RedoAction = addAction(editMenu, tools, "RedoAction", "&Повторить", "Повторить",
        Keys {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [this] { RedoClick(); });
    tools->addSeparator();
    addAction(fileMenu, tools, "OpenAction", "&Открыть…", "Открыть файл вариантов",
        Keys {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { OpenClick(); });
    addAction(fileMenu, tools, "SaveAction", "&Сохранить", "Сохранить варианты в их файл",
        Keys {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { SaveClick(); });
    addAction(fileMenu, nullptr, "SaveAsAction", "Сохранить &как…",
        "Сохранить варианты в другой файл", Keys {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        [this] { SaveAsClick(); });
    fileMenu->addSeparator();
    // Goes through close(), so closeEvent asks about unsaved variants.
    addAction(fileMenu, nullptr, "CloseAction", "&Закрыть", "Закрыть окно вариантов",
        Keys {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });

    // Within the screen's room: nothing needed lies off a small screen.
    QSize size = kWantedSize;
    // With a screen, the size is bounded to the screen's free room less the frame and then centred
    // in that room. On a 1366×728 free area this gives 1350×680 at offset ((1366−1350−16)/2,
    // (728−680−48)/2) = (0, 0). With no screen the window keeps 1500×920 wherever it opens.
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        size = size.boundedTo(room.size() - kFrameRoom);
        move(room.topLeft()
            + QPoint((room.width() - size.width() - kFrameRoom.width()) / 2,
                (room.height() - size.height() - kFrameRoom.height()) / 2));
    }
    resize(size);
    // Column 0 is fitted here because no signal has named it yet; then the chart, title and
    // actions are drawn for the starting state and the form's column is made current.
    ShowColumns(0, 0);
    SetChange();
    SelectColumn(0);
}

// Signals are cut first, so the editor's commit reaches no slot of a window being torn down. The
// grid is deleted while the model it shows still exists, and the set is given null change hooks
// before the model itself is deleted.
TVariantsForm::~TVariantsForm()
{
    // An editor still open commits as the window goes: into the set, which
    // outlives the grid and its model, with nothing shown any more.
    disconnect(Model, nullptr, this, nullptr);
    delete Table;
    Set.OnChange(nullptr, nullptr);
    delete Model;
}

const VariantScenario& TVariantsForm::ScenarioAt(int column) const
{
    return Model->ScenarioAt(column);
}

// ReadBase runs at once even for a null form, so column 0 gets default inputs; only a real form is
// connected, so that column 0 is refreshed on each InputsChanged.
void TVariantsForm::AttachInputForm(TForm1* form)
{
    Form1 = form;
    ReadBase();
    // The first column follows the form's document.
    if (Form1)
        connect(Form1, &TForm1::InputsChanged, this, &TVariantsForm::ReadBase);
}

// The second argument tells the set whether a form supplies the inputs; with no form, default
// CostInputs are used.
void TVariantsForm::ReadBase()
{
    // The form's bus count is used as it stands: the form proposes it itself.
    Set.SetBase(Form1 ? Form1->Document().Inputs() : CostInputs(), Form1 != nullptr);
}

// Redraws everything shown that follows from the set as a whole; called on SetChanged, at
// construction and after a file is opened.
void TVariantsForm::SetChange()
{
    ShowChart();
    ShowTitle();
    UndoAction->setEnabled(Set.CanUndo());
    RedoAction->setEnabled(Set.CanRedo());
    // The step each takes, in its tooltip.
    UndoAction->setToolTip(
        QString::fromUtf8("Отменить: %1 (%2)")
            .arg(Utf8(Set.UndoText()), UndoAction->shortcut().toString(QKeySequence::NativeText)));
    RedoAction->setToolTip(
        QString::fromUtf8("Повторить: %1 (%2)")
            .arg(Utf8(Set.RedoText()), RedoAction->shortcut().toString(QKeySequence::NativeText)));
    ActionsFollowSelection();
}

// Qt replaces "[*]" with the modified sign while setWindowModified is true and drops it otherwise;
// a set with a path adds only the file name, as "… — a.json" for a path ending in a.json.
void TVariantsForm::ShowTitle()
{
    QString title = QString::fromUtf8(kVariantsTitle);
    if (!Set.Path().empty())
        title += QString::fromUtf8(" — ") + FileNameOf(Set.Path());
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(Set.Modified());
}

// first is clamped at 0 and last at the final column. For a refused column, the result rows merge
// into one cell from the first result row to the last row: with 30 rows and results from row 20,
// that is a span of 10. A computed column has any such span undone. The current span is checked
// first, so an unchanged column is not re-spanned.
void TVariantsForm::ShowColumns(int first, int last)
{
    // A column the model refuses says why across its results.
    const int firstResult = ResultRow(0);
    const int resultRows = RowCount() - firstResult;
    for (int column = std::max(0, first); column <= last && column < ColumnCount(); ++column) {
        const bool refused = !Model->Computed(column);
        if (refused && Table->rowSpan(firstResult, column) != resultRows)
            Table->setSpan(firstResult, column, resultRows, 1);
        if (!refused && Table->rowSpan(firstResult, column) > 1)
            Table->setSpan(firstResult, column, 1, 1);
        FitColumn(column);
    }
}

void TVariantsForm::FitColumn(int column)
{
    // Wide enough for a result and its difference; a message wraps.
    Table->resizeColumnToContents(column);
    // A content width of 90 becomes 150, and one of 400 becomes 240, where the table's word wrap
    // takes over.
    Table->setColumnWidth(
        column, std::clamp(Table->columnWidth(column), kLeastColumnWidth, kMostColumnWidth));
    // Column 0 also calls the table's own Fit after its width is set.
    if (column == 0)
        static_cast<FrozenColumnTable*>(Table)->Fit();
}

void TVariantsForm::ShowChart()
{
    // An empty combo reports -1, which is taken as the first result field.
    const int chosen = std::max(0, ChartResult->currentIndex());
    const ResultField& field = ResultFields()[static_cast<std::size_t>(chosen)];
    auto* values = new QBarSet(QString::fromUtf8(field.Caption));
    std::vector<std::string> names;
    QStringList texts;
    double lowest = 0;
    double highest = 0;
    // Bars, names and texts are pushed together, so index i of each names the same variant;
    // skipped columns leave no gap.
    for (int column = 0; column < ColumnCount(); ++column) {
        const VariantScenario& scenario = ScenarioAt(column);
        // A refused variant has no value to draw.
        if (!Model->Computed(column))
            continue;
        const double value = static_cast<double>(ValueOf(field, scenario.Result.Report));
        // A non-finite value gets no bar and stays out of the range.
        if (!std::isfinite(value))
            continue;
        *values << value;
        names.push_back(VariantAt(column).Name);
        texts << QStringLiteral("%1: %2").arg(
            Utf8(names.back()), Utf8(scenario.Result.Report.*field.Text));
        // Both bounds start at 0, so the range always includes zero even when every value is
        // positive.
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    auto* series = new QBarSeries;
    series->append(values);
    // The model's own text of a bar's value, on pointing at it.
    connect(series, &QBarSeries::hovered, this, [texts](bool over, int index, QBarSet*) {
        if (over && index >= 0 && index < texts.size())
            QToolTip::showText(QCursor::pos(), texts[index]);
        else
            QToolTip::hideText();
    });
    auto* chart = new QChart;
    // The numbers with a decimal comma, as everywhere in the windows.
    chart->setLocalizeNumbers(true);
    chart->addSeries(series);
    chart->legend()->hide();
    // A sweep's bars by their values, its field under them: whole names
    // would all be cut to the field's first words.
    std::string swept;
    QStringList labels;
    for (const std::string& label : ShortVariantLabels(names, &swept))
        labels << Utf8(label);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setTitleText(Utf8(swept));
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* axis = new QValueAxis;
    // The top gets ten percent of headroom above the highest bar. When nothing rises above the
    // lowest value, as with no bars or all zeros, the range is lowest to lowest + 1. Values 50 and
    // 80 give 0 to 88, and -20 and 30 give -20 to 33, before applyNiceNumbers rounds them.
    axis->setRange(lowest, highest > lowest ? highest * 1.1 : lowest + 1);
    axis->applyNiceNumbers();
    chart->addAxis(axis, Qt::AlignLeft);
    series->attachAxis(axis);
    chart->setTitle(QString::fromUtf8(field.Caption));
    // setChart leaves the old chart to the caller, so it is deleted here once the view holds the
    // new one.
    QChart* old = Chart->chart();
    Chart->setChart(chart);
    delete old;
}

int TVariantsForm::SelectedColumn() const
{
    // With no current cell the column is -1, which the clamp turns into 0.
    return std::clamp(Table->currentIndex().column(), 0, ColumnCount() - 1);
}

void TVariantsForm::SelectColumn(int column)
{
    // Row 0 of the column becomes current; the actions are updated directly because currentChanged
    // does not fire when the index stays the same.
    Table->setCurrentIndex(Model->index(0, column));
    ActionsFollowSelection();
}

void TVariantsForm::ActionsFollowSelection()
{
    // The form's column is edited in the form.
    const bool variant = SelectedColumn() > 0;
    DeleteAction->setEnabled(variant);
    RenameAction->setEnabled(variant);
    ToFormAction->setEnabled(variant && Form1 != nullptr);
    FromRoutesAction->setEnabled(variant);
}

void TVariantsForm::AddVariantClick()
{
    // The copy takes the inputs the model holds for the selected column; AddCopy returns the new
    // column, which is made current.
    const int from = SelectedColumn();
    SelectColumn(Set.AddCopy(from, ScenarioAt(from).Inputs));
}

void TVariantsForm::DeleteVariantClick()
{
    const int column = SelectedColumn();
    // Set.Delete reports whether a column went. The same index stays selected, or the last column
    // if the deleted one was last: deleting column 3 of columns 0 to 3 selects column 2.
    if (Set.Delete(column))
        SelectColumn(std::min(column, ColumnCount() - 1));
}

void TVariantsForm::RenameVariantClick()
{
    const int column = SelectedColumn();
    // Column 0 is the form's and has no name to change.
    if (column == 0)
        return;
    // The dialog starts from the current name; a cancelled dialog changes nothing.
    if (const std::optional<QString> name = Dialogs.NewName(this, Utf8(VariantAt(column).Name)))
        RenameVariant(column, *name);
}

void TVariantsForm::RenameVariant(int column, const QString& name)
{
    // Surrounding spaces are dropped and the name is passed on as UTF-8.
    Set.Rename(column, name.trimmed().toStdString());
}

void TVariantsForm::UndoClick()
{
    Set.Undo();
}

void TVariantsForm::RedoClick()
{
    Set.Redo();
}

void TVariantsForm::ToFormClick()
{
    const int column = SelectedColumn();
    if (column == 0 || !Form1)
        return;
    // As the planner's "В форму": what the model or the route checker
    // refuses stays out of the form, and the user is told why.
    if (!Model->Computed(column)) {
        ShowMessage(this,
            QString::fromUtf8("Вариант «%1» не перенесён в форму.\n\n%2")
                .arg(Utf8(VariantAt(column).Name), Model->RefusalText(column)));
        return;
    }
    // The inputs the model got, into the form's document; a mileage of
    // routes as the planner's, so the guard knows it fits the bus count.
    const VariantScenario& scenario = ScenarioAt(column);
    Form1->PutInputs(scenario.Inputs, scenario.BusCountGiven);
    if (scenario.Plan)
        Form1->PutRouteMileage(scenario.Plan->MileageText, scenario.Plan->BusCount);
    Form1->show();
    Form1->raise();
    Form1->activateWindow();
}

void TVariantsForm::FromRoutesClick()
{
    const int column = SelectedColumn();
    if (column == 0)
        return;
    // The planner's buses as they stand when it is open; else the routes of
    // the folder's route file with the variant's bus count spread over those
    // that have roads, as the planner starts.
    RouteBuses buses {};
    // RoutesForm may be empty or may return null; either way the planner is treated as closed.
    if (TRoutesForm* planner = RoutesForm ? RoutesForm() : nullptr) {
        buses = planner->AssignedBuses();
    } else {
        // A bus count that doesn't read as an integer spreads 0 buses.
        const Reading<int32_t> count = ReadInteger(ScenarioAt(column).Inputs.BusCount);
        buses = spreadBuses(count.Ok() ? count.Value : 0, loadPlanningTown(Folder).routes);
    }
    if (std::all_of(buses.begin(), buses.end(), [](int32_t count) { return count == 0; })) {
        ShowMessage(this,
            QString::fromUtf8("Пробег не взят из маршрутов: ни на одном маршруте нет автобусов"));
        return;
    }
    QStringList counts;
    for (const int32_t count : buses)
        counts << QString::number(count);
    // Counts are joined with commas: 3, 0 and 2 buses give "3,0,2".
    SetRouteBuses(column, counts.join(QLatin1Char(',')).toStdString());
}

void TVariantsForm::SetRouteBuses(int column, const std::string& buses)
{
    Set.SetRouteBuses(column, buses);
}

void TVariantsForm::SweepClick()
{
    if (const std::optional<std::string> text = Dialogs.SweepText(this))
        AddSweep(*text);
}

bool TVariantsForm::AddSweep(const std::string& sweepText)
{
    // A text that doesn't parse, or that yields more than kMostSweepVariants values, adds nothing;
    // the user is told why and the method returns false.
    const SweepAxisResult sweep = ParseSweepAxis(sweepText);
    if (!sweep.Ok()) {
        ShowMessage(this,
            QString::fromUtf8("Перебор не задан: значения пишутся «от..до» или «от..до/шаг» в "
                              "записи поля (время — ЧЧ:ММ, шаг в минутах)"));
        return false;
    }
    if (sweep.Axis.Range.Count > kMostSweepVariants) {
        ShowMessage(this,
            QString::fromUtf8("Перебор даёт %1 вариантов, а добавляется не больше %2: сузьте "
                              "диапазон или увеличьте шаг")
                .arg(static_cast<qlonglong>(sweep.Axis.Range.Count))
                .arg(kMostSweepVariants));
        return false;
    }
    std::vector<std::string> texts;
    // The axis is expanded into one text per value, all handed to the set together with the
    // selected column's inputs and the swept field.
    ForEachAxisText(sweep.Axis, [&texts](const std::string& text) { texts.push_back(text); });
    const int from = SelectedColumn();
    Set.AddSweep(from, ScenarioAt(from).Inputs, *sweep.Axis.Field, texts);
    SelectColumn(ColumnCount() - 1);
    return true;
}

void TVariantsForm::OpenClick()
{
    // What is on show is not lost unasked.
    if (!SettleUnsaved())
        return;
    // An empty path means the dialog was cancelled.
    const QString path = Dialogs.OpenPath(this);
    if (!path.isEmpty())
        OpenFile(path);
}

bool TVariantsForm::SaveClick()
{
    // A set never saved goes through Save As.
    if (Set.Path().empty())
        return SaveAsClick();
    // The stored path is in the file system's 8-bit encoding; it is decoded here, and SaveFile
    // encodes it again.
    return SaveFile(QFile::decodeName(QByteArray::fromStdString(Set.Path())));
}

bool TVariantsForm::SaveAsClick()
{
    const QString path = Dialogs.SavePath(this);
    // A cancelled dialog returns false, which SettleUnsaved passes on, so a close or an open is
    // called off.
    return !path.isEmpty() && SaveFile(path);
}

bool TVariantsForm::OpenFile(const QString& path)
{
    // The cap also goes to Set.Open; a file holding more variants is reported below and the method
    // returns false.
    const VariantsReading reading
        = Set.Open(QFile::encodeName(path).toStdString(), kMostOpenedVariants);
    if (!reading.Ok()) {
        // Line and column are added only when the reading located the fault, that is when Line is
        // above 0.
        const QString where = reading.Line > 0
            ? QString::fromUtf8(", строка %1, столбец %2").arg(reading.Line).arg(reading.Column)
            : QString();
        ShowErrorBox(this,
            QString::fromUtf8("Варианты не прочитаны: %1 (%2%3)")
                .arg(ReadingFaultText(reading), path, where));
        return false;
    }
    if (reading.Variants.size() > static_cast<std::size_t>(kMostOpenedVariants)) {
        ShowMessage(this,
            QString::fromUtf8("В файле %1 вариантов, а окно показывает не больше %2 (%3)")
                .arg(static_cast<qulonglong>(reading.Variants.size()))
                .arg(kMostOpenedVariants)
                .arg(path));
        return false;
    }
    SetChange();
    // The first variant is made current, or the form's column when the file held none.
    SelectColumn(ColumnCount() > 1 ? 1 : 0);
    return true;
}

bool TVariantsForm::SaveFile(const QString& path)
{
    // The form's column is the form's: the file holds the variants.
    if (ColumnCount() == 1) {
        ShowMessage(this,
            QString::fromUtf8("Сохранять нечего: добавьте вариант кнопкой «Добавить вариант»"));
        return false;
    }
    // A variant of routes reads the town's files: the save never lands on them.
    if (const std::optional<OutputError> error
        = Set.Save(QFile::encodeName(path).toStdString(), townInputs())) {
        ShowErrorBox(this,
            QString::fromUtf8("Варианты не сохранены: %1 (%2)")
                .arg(OutputFailureReason(*error), path));
        return false;
    }
    // The title is redrawn for the path and the modified state that the save leaves.
    ShowTitle();
    return true;
}

// Returns true when the caller may go on: nothing to lose, a save that succeeded, or Discard. A
// failed or cancelled save, and Cancel, return false.
bool TVariantsForm::SettleUnsaved()
{
    // Nothing of the user's to lose: no variant and no file.
    if (!Set.Modified() || (ColumnCount() == 1 && Set.Path().empty()))
        return true;
    switch (AskAboutUnsavedWork(this, "Варианты изменены. Сохранить изменения?")) {
    case UnsavedAnswer::Save:
        return SaveClick();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TVariantsForm::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open when the user cancels or the save fails.
    if (SettleUnsaved())
        event->accept();
    else
        event->ignore();
}

// A closed window is only hidden, so it is replaced: assigning the unique_ptr deletes the old
// window and runs its destructor. The new window works on the current directory. A window that is
// still visible is only brought forward.
TVariantsForm* ShowVariantsForm(
    std::unique_ptr<TVariantsForm>& window, TForm1* inputForm, std::function<TRoutesForm*()> routes)
{
    if (!window || !window->isVisible()) {
        // A closed window is done with: the next one starts from the form.
        window = std::make_unique<TVariantsForm>(".");
        window->AttachInputForm(inputForm);
        window->AttachRoutesForm(std::move(routes));
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window.get();
}

bool CloseVariantsForm(std::unique_ptr<TVariantsForm>& window)
{
    // True when no window is open or the open one accepted closing; false when the user called the
    // close off at the unsaved-work question.
    return !window || !window->isVisible() || window->close();
}
