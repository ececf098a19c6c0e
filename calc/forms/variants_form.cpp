#include "variants_form.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "display_text.h"
#include "fault_texts.h"
#include "fields.h"
#include "form_builder.h"
#include "input_form.h"
#include "key_filters.h"
#include "message_boxes.h"
#include "number_text.h"
#include "output_file.h"
#include "planning_town.h"
#include "results_actions.h"
#include "route_mileage.h"
#include "routes_form.h"
#include "town_files.h"
#include "variants_file.h"

namespace {

// The grid's rows, top to bottom.
const int kInputRows = static_cast<int>(InputFields().size());
const int kResultsHeadingRow = kInputRows;
const int kFirstResultRow = kResultsHeadingRow + 1;
const int kDeparturesHeadingRow = kFirstResultRow + static_cast<int>(ResultFields().size());
const int kFirstDepartureRow = kDeparturesHeadingRow + 1;
const int kRowCount = kFirstDepartureRow + static_cast<int>(kScheduleSpeedsKmh.size());

// The results form's name for what it shows.
constexpr char kResultsHeading[] = "Результаты расчета";

// A cell that differs from the form's, and a message of the model.
const QColor kDifferentBackground(255, 240, 170);
const QColor kRefusalColour(190, 0, 0);
constexpr int kLeastColumnWidth = 150;
constexpr int kMostColumnWidth = 240;
constexpr int kCaptionWidth = 360;

// The check box that decides on a field, if one does.
const CheckField* BoxDeciding(std::string CostInputs::*member)
{
    for (const CheckField& box : CheckFields())
        if (box.Decides == member)
            return &box;
    return nullptr;
}

const InputField& FieldOfRow(int row)
{
    return InputFields()[static_cast<std::size_t>(row)];
}

// What a variant's cell of an input holds, once computed: the text the
// model got, so a proposed bus count and the routes' mileage show.
std::string ShownText(const VariantScenario& scenario, const InputField& field)
{
    return scenario.Inputs.*field.Member;
}

// Edits a variant's field with the input form's key filter for it.
class FieldDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && index.row() < kInputRows)
            InstallKeyFilter(edit, FieldOfRow(index.row()).Filter);
        return editor;
    }
};

// The grid with the form's column kept in view beside the captions while
// the variants scroll: a second view of the same cells lies over the first
// column, as high as the grid and scrolled with it.
class VariantsGrid : public QTableWidget {
public:
    VariantsGrid(int rows, int columns)
        : QTableWidget(rows, columns)
        , Frozen(new QTableView(this))
    {
        Frozen->setObjectName(QStringLiteral("FormColumn"));
        Frozen->setModel(model());
        Frozen->setSelectionModel(selectionModel());
        Frozen->setFocusPolicy(Qt::NoFocus);
        Frozen->verticalHeader()->hide();
        Frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        Frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Frozen->setVerticalScrollMode(ScrollPerPixel);
        Frozen->setEditTriggers(NoEditTriggers);
        Frozen->setWordWrap(true);
        Frozen->setFrameShape(QFrame::NoFrame);
        // A line between the form's column and the variants.
        Frozen->setStyleSheet(
            QStringLiteral("QTableView { border-right: 2px solid palette(mid); }"));
        viewport()->stackUnder(Frozen);
        setHorizontalScrollMode(ScrollPerPixel);
        setVerticalScrollMode(ScrollPerPixel);
        connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { Fit(); });
        connect(model(), &QAbstractItemModel::columnsRemoved, this, [this] { Fit(); });
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { Fit(); });
        connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { Frozen->setRowHeight(row, height); });
        connect(Frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, Frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    }

    // After the form's column changed its spans or size.
    void Fit()
    {
        if (columnCount() == 0)
            return;
        for (int column = 1; column < columnCount(); ++column)
            Frozen->setColumnHidden(column, true);
        Frozen->setColumnHidden(0, false);
        Frozen->setColumnWidth(0, columnWidth(0));
        Frozen->clearSpans();
        for (int row = 0; row < rowCount(); ++row)
            Frozen->setRowHeight(row, rowHeight(row));
        // A span answers for every row it covers: set each once, from its top.
        for (int row = 0; row < rowCount(); row += std::max(1, rowSpan(row, 0)))
            if (rowSpan(row, 0) > 1)
                Frozen->setSpan(row, 0, rowSpan(row, 0), 1);
        Frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
        Frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
            viewport()->height() + horizontalHeader()->height());
        Frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTableWidget::resizeEvent(event);
        Fit();
    }
    // A variant brought into view comes out from under the form's column.
    void scrollTo(const QModelIndex& index, ScrollHint hint) override
    {
        QTableWidget::scrollTo(index, hint);
        if (index.column() == 0)
            return;
        const int hidden = Frozen->width() - visualRect(index).left();
        if (hidden > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }

private:
    QTableView* Frozen;
};

// The variant's name as a sweep gives it: the field's caption up to its
// unit, and the value ("Количество студентов: 400").
std::string SweepVariantName(const InputField& field, const std::string& text)
{
    const std::string caption = field.Caption;
    return caption.substr(0, caption.find(',')) + ": " + text;
}

// Why a variant's inputs do not reach the model, in the window's words.
QString RefusalText(const Variant& variant, const VariantScenario& scenario)
{
    switch (scenario.Refusal) {
    case VariantRefusal::None:
        break;
    case VariantRefusal::RouteBusesUnread: {
        QString why = QString::fromUtf8("нужно шесть чисел через запятую, например 2,2,2,1,1,1");
        if (scenario.BusesFault == RouteBusesFault::NoBuses)
            why = QString::fromUtf8("ни на одном маршруте нет автобусов");
        if (scenario.BusesFault == RouteBusesFault::TooManyBuses)
            why = QString::fromUtf8("вместе больше %1 автобусов").arg(kMostBuses);
        return QString::fromUtf8("Автобусы по маршрутам «%1» не прочитаны: %2")
            .arg(Utf8(variant.RouteBuses.value_or("")), why);
    }
    case VariantRefusal::MileageAndRoutes:
        return QString::fromUtf8("Пробег задан и числом, и автобусами по маршрутам");
    case VariantRefusal::BusCountDiffers:
        return QString::fromUtf8(
            "Количество автобусов (%1) не равно числу автобусов на маршрутах (%2)")
            .arg(Utf8(variant.Inputs.BusCount))
            .arg(static_cast<qlonglong>(scenario.RouteBusTotal));
    case VariantRefusal::RoutesUndrivable: {
        QStringList lines;
        for (const TownFault& fault : scenario.TownFaults)
            lines << Utf8(russianLine(fault));
        return QString::fromUtf8("Маршруты не годятся для расчёта: %1")
            .arg(lines.join(QLatin1Char('\n')));
    }
    }
    return Utf8(scenario.Result.Message);
}

bool Computed(const VariantScenario& scenario)
{
    return scenario.Refusal == VariantRefusal::None && scenario.Result.Outcome == CalcOutcome::Done;
}

// The dialog of a sweep: the field by its caption, the range as the
// command line types it after "=".
std::optional<std::string> AskSweep(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8("Перебор значений"));
    auto* fields = new QComboBox;
    fields->setObjectName(QStringLiteral("SweepField"));
    for (const InputField& field : InputFields())
        fields->addItem(QString::fromUtf8(field.Caption), QString::fromLatin1(field.Option));
    auto* range = new QLineEdit;
    range->setObjectName(QStringLiteral("SweepRange"));
    range->setPlaceholderText(QString::fromUtf8("от..до/шаг"));
    auto* hint = new QLabel(QString::fromUtf8(
        "Значения от..до или от..до/шаг, как в поле: 400..500/50, 14,2..16/0,2; время — "
        "07:30..08:30/15 (шаг в минутах). Без шага — шаг 1."));
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("Добавить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QString::fromUtf8("Поле:"), fields);
    layout->addRow(QString::fromUtf8("Значения:"), range);
    layout->addRow(hint);
    layout->addRow(buttons);
    dialog.resize(620, dialog.sizeHint().height());
    // The field is most often the one on top; the range is typed first.
    range->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return (fields->currentData().toString() + QLatin1Char('=') + range->text()).toStdString();
}

// Why a variants file was not read, in the window's words; the key or
// value quoted as the file has it.
QString ReadingFaultText(const VariantsReading& reading)
{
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
    case VariantsFileFault::TooLarge:
        return QString::fromUtf8("файл слишком велик");
    }
    return QString();
}

QString VariantsFileFilter()
{
    return QString::fromUtf8("Варианты (*.json);;Все файлы (*)");
}

}  // namespace

VariantsDialogs SystemVariantsDialogs()
{
    return {
        [](QWidget* parent) {
            return QFileDialog::getOpenFileName(
                parent, QString::fromUtf8("Открыть варианты"), QString(), VariantsFileFilter());
        },
        [](QWidget* parent) {
            QString path
                = QFileDialog::getSaveFileName(parent, QString::fromUtf8("Сохранить варианты"),
                    QStringLiteral("variants.json"), VariantsFileFilter());
            return path;
        },
        AskSweep,
        [](QWidget* parent, const QString& name) -> std::optional<QString> {
            bool ok = false;
            const QString given
                = QInputDialog::getText(parent, QString::fromUtf8("Переименовать вариант"),
                    QString::fromUtf8("Название:"), QLineEdit::Normal, name, &ok);
            return ok ? std::optional<QString>(given) : std::nullopt;
        },
    };
}

std::string ResultDifferenceText(
    const ResultField& field, const CostReport& report, const CostReport& base)
{
    const long double difference = ValueOf(field, report) - ValueOf(field, base);
    // The pattern of the model's own text for the result: whole roubles for
    // a count kept as an integer, one decimal for the extended one, two or
    // three for the rest.
    const std::string text = std::visit(
        [difference](auto member) -> std::string {
            using Member = decltype(member);
            // Two counts far apart may differ by more than a count holds.
            constexpr long double kCountLimit = 9.2e18L;
            if constexpr (std::is_same_v<Member, int64_t CostReport::*>)
                return difference > -kCountLimit && difference < kCountLimit
                    ? IntegerText(static_cast<int64_t>(difference))
                    : TextUpToOneDecimal(difference);
            else if constexpr (std::is_same_v<Member, long double CostReport::*>)
                return TextUpToOneDecimal(difference);
            else
                return TextTwoToThreeDecimals(difference);
        },
        field.Value);
    return difference > 0 ? "+" + text : text;
}

std::string DepartureDifferenceText(int32_t minutes, int32_t baseMinutes)
{
    const int64_t difference = int64_t {minutes} - baseMinutes;
    const std::string text = HoursMinutesText(difference);
    return difference > 0 ? "+" + text : text;
}

int TVariantsForm::InputRow(std::string CostInputs::*member)
{
    for (int row = 0; row < kInputRows; ++row)
        if (FieldOfRow(row).Member == member)
            return row;
    return -1;
}

int TVariantsForm::ResultRow(int result)
{
    return kFirstResultRow + result;
}

int TVariantsForm::DepartureRow(int speed)
{
    return kFirstDepartureRow + speed;
}

int TVariantsForm::RowCount()
{
    return kRowCount;
}

TVariantsForm::TVariantsForm(std::string folder, QWidget* parent)
    : QMainWindow(parent)
    , Folder(std::move(folder))
{
    setWindowTitle(QString::fromUtf8("Варианты"));
    setObjectName(QStringLiteral("VariantsForm"));
    setFont(VerdanaFont());

    auto* grid = new VariantsGrid(kRowCount, 0);
    Table = grid;
    Table->setObjectName(QStringLiteral("VariantsGrid"));
    Table->setItemDelegate(new FieldDelegate(Table));
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    Table->setWordWrap(true);
    // The captions stay in view when the variants scroll.
    QStringList captions;
    for (const InputField& field : InputFields())
        captions << QString::fromUtf8(field.Caption);
    captions << QString::fromUtf8(kResultsHeading);
    for (const ResultField& field : ResultFields())
        captions << QString::fromUtf8(field.Caption);
    captions << QString::fromUtf8(kDepartureHeading);
    for (const int32_t speed : kScheduleSpeedsKmh)
        captions << Utf8(SpeedCaption(speed));
    Table->setVerticalHeaderLabels(captions);
    QHeaderView* rows = Table->verticalHeader();
    rows->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    rows->setFixedWidth(kCaptionWidth);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Each row as high as its caption wrapped in the captions' width.
    for (int row = 0; row < kRowCount; ++row) {
        QTableWidgetItem* item = Table->verticalHeaderItem(row);
        QFont captionFont = font();
        captionFont.setBold(row == kResultsHeadingRow || row == kDeparturesHeadingRow);
        item->setFont(captionFont);
        const QRect wrapped = QFontMetrics(captionFont)
                                  .boundingRect(QRect(0, 0, kCaptionWidth - 12, 1000),
                                      Qt::TextWordWrap, item->text());
        rows->resizeSection(row, std::max(wrapped.height(), fontMetrics().height()) + 10);
    }
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Table->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    Table->horizontalHeader()->setMinimumHeight(2 * fontMetrics().lineSpacing() + 8);
    connect(Table, &QTableWidget::itemChanged, this, &TVariantsForm::CellChange);
    // A variant is renamed where its name stands (F2 edits the cell).
    connect(
        Table->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int column) {
            SelectColumn(column);
            RenameVariantClick();
        });
    connect(Table, &QTableWidget::currentCellChanged, this, [this] { ActionsFollowSelection(); });

    auto* chartBox = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartBox);
    auto* chartTop = new QHBoxLayout;
    auto* chartLabel = new QLabel(QString::fromUtf8("На диаграмме:"));
    ChartResult = new QComboBox;
    ChartResult->setObjectName(QStringLiteral("ChartResult"));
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
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({700, 220});
    setCentralWidget(split);

    auto* tools = addToolBar(QString::fromUtf8("Варианты"));
    tools->setObjectName(QStringLiteral("VariantsTools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addAction = [this, tools](const char* name, const char* text, const char* tip,
                         const QKeySequence& key, auto onClick) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        QString toolTip = QString::fromUtf8(tip);
        if (!key.isEmpty())
            toolTip += QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText));
        action->setToolTip(toolTip);
        connect(action, &QAction::triggered, this, onClick);
        tools->addAction(action);
        return action;
    };
    addAction("AddVariantAction", "Добавить вариант", "Копия выбранного столбца",
        QKeySequence(Qt::CTRL | Qt::Key_N), [this] { AddVariantClick(); });
    DeleteAction = addAction("DeleteVariantAction", "Удалить", "Удалить выбранный вариант",
        QKeySequence(), [this] { DeleteVariantClick(); });
    RenameAction = addAction("RenameVariantAction", "Переименовать…",
        "Переименовать выбранный вариант", QKeySequence(), [this] { RenameVariantClick(); });
    addAction("SweepAction", "Перебор…", "Добавить варианты выбранного столбца с перебором поля",
        QKeySequence(), [this] { SweepClick(); });
    tools->addSeparator();
    ToFormAction = addAction("ToFormAction", "В форму",
        "Перенести исходные данные выбранного варианта в форму расчёта", QKeySequence(),
        [this] { ToFormClick(); });
    FromRoutesAction = addAction("FromRoutesAction", "Из маршрутов",
        "Пробег и число автобусов выбранного варианта — по маршрутам", QKeySequence(),
        [this] { FromRoutesClick(); });
    tools->addSeparator();
    addAction("OpenAction", "Открыть…", "Открыть файл вариантов",
        QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenClick(); });
    addAction("SaveAction", "Сохранить…", "Сохранить варианты в файл",
        QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveClick(); });

    resize(1500, 920);
    Variant base;
    base.Name = "Форма";
    base.BusCountGiven = true;
    AddColumn(std::move(base));
    SelectColumn(0);
}

TVariantsForm::~TVariantsForm()
{
    // An editor still open commits as the window goes: nothing to keep then.
    disconnect(Table, nullptr, this, nullptr);
}

void TVariantsForm::AttachInputForm(TForm1* form)
{
    Form1 = form;
    ReadBase();
    if (!Form1)
        return;
    // The first column follows every input of the form.
    for (const InputField& field : InputFields())
        connect(Control<QLineEdit>(Form1, field.Control), &QLineEdit::textChanged, this,
            &TVariantsForm::ReadBase);
    for (const CheckField& box : CheckFields())
        connect(Control<QCheckBox>(Form1, box.Control), &QCheckBox::toggled, this,
            &TVariantsForm::ReadBase);
}

void TVariantsForm::ReadBase()
{
    Variant& base = Columns.front();
    base.Inputs = Form1 ? Form1->GatherInputs() : CostInputs();
    // The form's bus count is used as it stands: the form proposes it itself.
    base.BusCountGiven = Form1 != nullptr;
    Recompute(0);
    // Every mark is against the form's column.
    ShowAll();
}

void TVariantsForm::AddColumn(Variant variant, bool showChart)
{
    Columns.push_back(std::move(variant));
    Scenarios.emplace_back();
    const int column = ColumnCount() - 1;
    Filling = true;
    Table->insertColumn(column);
    Table->setHorizontalHeaderItem(column, new QTableWidgetItem);
    for (int row = 0; row < kRowCount; ++row) {
        auto* item = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (row < kInputRows && column > 0) {
            flags |= Qt::ItemIsEditable;
            if (BoxDeciding(FieldOfRow(row).Member))
                flags |= Qt::ItemIsUserCheckable;
        }
        item->setFlags(flags);
        item->setTextAlignment(Qt::AlignCenter);
        Table->setItem(row, column, item);
    }
    Filling = false;
    Recompute(column);
    ShowColumn(column);
    if (showChart)
        ShowChart();
}

void TVariantsForm::Recompute(int column)
{
    Scenarios[static_cast<std::size_t>(column)]
        = ComputeVariant(Columns[static_cast<std::size_t>(column)], Folder);
}

void TVariantsForm::ShowAll()
{
    for (int column = 0; column < ColumnCount(); ++column)
        ShowColumn(column);
    ShowChart();
}

void TVariantsForm::ShowColumn(int column)
{
    const Variant& variant = Columns[static_cast<std::size_t>(column)];
    const VariantScenario& scenario = Scenarios[static_cast<std::size_t>(column)];
    const VariantScenario& base = Scenarios.front();
    Filling = true;
    Table->horizontalHeaderItem(column)->setText(Utf8(variant.Name));
    QFont plain = font();
    QFont marked = font();
    marked.setBold(true);
    const auto mark = [&](QTableWidgetItem* item, bool different) {
        item->setFont(different ? marked : plain);
        item->setBackground(different ? QBrush(kDifferentBackground) : QBrush());
    };

    for (int row = 0; row < kInputRows; ++row) {
        const InputField& field = FieldOfRow(row);
        QTableWidgetItem* item = Table->item(row, column);
        const std::string text = ShownText(scenario, field);
        item->setText(Utf8(text));
        bool different = column > 0 && text != ShownText(base, field);
        QString tip;
        if (const CheckField* box = BoxDeciding(field.Member)) {
            const bool ticked = scenario.Inputs.*box->Member;
            item->setData(Qt::CheckStateRole, ticked ? Qt::Checked : Qt::Unchecked);
            different |= column > 0 && ticked != base.Inputs.*box->Member;
        }
        QFont shown = different ? marked : plain;
        if (field.Member == &CostInputs::BusCount && !variant.BusCountGiven) {
            shown.setItalic(true);
            tip = QString::fromUtf8("Предложено по количеству студентов и вместимости автобуса");
        }
        if (variant.RouteBuses
            && (field.Member == &CostInputs::BusCount || field.Member == &CostInputs::MileageAll)) {
            shown.setItalic(true);
            tip = QString::fromUtf8("По маршрутам, автобусов на маршрутах 0–5: %1")
                      .arg(Utf8(*variant.RouteBuses));
            if (scenario.Plan)
                tip += QString::fromUtf8("\nДневной пробег: ") + Utf8(scenario.Plan->Formula);
        }
        mark(item, different);
        item->setFont(shown);
        item->setToolTip(tip);
    }

    // The results: the model's texts, or its message across them.
    const int firstResult = kFirstResultRow;
    const int resultRows = kRowCount - firstResult;
    if (Table->rowSpan(firstResult, column) > 1)
        Table->setSpan(firstResult, column, 1, 1);
    for (int row = kResultsHeadingRow; row < kRowCount; ++row) {
        QTableWidgetItem* item = Table->item(row, column);
        item->setText(QString());
        item->setToolTip(QString());
        item->setForeground(palette().color(QPalette::Text));
        item->setTextAlignment(Qt::AlignCenter);
        mark(item, false);
        if (row == kResultsHeadingRow || row == kDeparturesHeadingRow)
            item->setBackground(palette().brush(QPalette::Button));
    }
    if (!Computed(scenario)) {
        Table->setSpan(firstResult, column, resultRows, 1);
        QTableWidgetItem* item = Table->item(firstResult, column);
        const QString message = RefusalText(variant, scenario);
        item->setText(message);
        item->setToolTip(message);
        item->setForeground(kRefusalColour);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        Filling = false;
        FitColumn(column);
        return;
    }
    const CostReport& report = scenario.Result.Report;
    const bool againstBase = column > 0 && Computed(base);
    for (std::size_t k = 0; k < ResultFields().size(); ++k) {
        const ResultField& field = ResultFields()[k];
        QTableWidgetItem* item = Table->item(ResultRow(static_cast<int>(k)), column);
        QString text = Utf8(report.*field.Text);
        const bool different = againstBase && report.*field.Text != base.Result.Report.*field.Text;
        if (different)
            text += QStringLiteral(" (%1)").arg(
                Utf8(ResultDifferenceText(field, report, base.Result.Report)));
        item->setText(text);
        mark(item, different);
    }
    for (std::size_t k = 0; k < report.Schedule.size(); ++k) {
        const ScheduleRow& times = report.Schedule[k];
        QTableWidgetItem* item = Table->item(DepartureRow(static_cast<int>(k)), column);
        QString text = Utf8(times.DepartureText);
        const bool different
            = againstBase && times.DepartureText != base.Result.Report.Schedule[k].DepartureText;
        if (different)
            text += QStringLiteral(" (%1)").arg(Utf8(DepartureDifferenceText(
                times.Departure, base.Result.Report.Schedule[k].Departure)));
        item->setText(text);
        item->setToolTip(QString::fromUtf8("%1: %2").arg(
            QString::fromUtf8(kArrivalHeading), Utf8(times.ArrivalText)));
        mark(item, different);
    }
    Filling = false;
    FitColumn(column);
}

void TVariantsForm::FitColumn(int column)
{
    // Wide enough for a result and its difference; a message wraps.
    Table->resizeColumnToContents(column);
    Table->setColumnWidth(
        column, std::clamp(Table->columnWidth(column), kLeastColumnWidth, kMostColumnWidth));
    if (column == 0)
        static_cast<VariantsGrid*>(Table)->Fit();
}

void TVariantsForm::ShowChart()
{
    const int chosen = std::max(0, ChartResult->currentIndex());
    const ResultField& field = ResultFields()[static_cast<std::size_t>(chosen)];
    auto* values = new QBarSet(QString::fromUtf8(field.Caption));
    QStringList names;
    QStringList texts;
    double lowest = 0;
    double highest = 0;
    for (int column = 0; column < ColumnCount(); ++column) {
        const VariantScenario& scenario = Scenarios[static_cast<std::size_t>(column)];
        // A refused variant has no value to draw.
        if (!Computed(scenario))
            continue;
        const double value = static_cast<double>(ValueOf(field, scenario.Result.Report));
        if (!std::isfinite(value))
            continue;
        *values << value;
        names << Utf8(Columns[static_cast<std::size_t>(column)].Name);
        texts << QStringLiteral("%1: %2").arg(
            names.back(), Utf8(scenario.Result.Report.*field.Text));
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
    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* axis = new QValueAxis;
    axis->setRange(lowest, highest > lowest ? highest * 1.1 : lowest + 1);
    axis->applyNiceNumbers();
    chart->addAxis(axis, Qt::AlignLeft);
    series->attachAxis(axis);
    chart->setTitle(QString::fromUtf8(field.Caption));
    QChart* old = Chart->chart();
    Chart->setChart(chart);
    delete old;
}

void TVariantsForm::CellChange(QTableWidgetItem* item)
{
    if (Filling || item->column() == 0 || item->row() >= kInputRows)
        return;
    const int column = item->column();
    Variant& variant = Columns[static_cast<std::size_t>(column)];
    const InputField& field = FieldOfRow(item->row());
    const std::string text = item->text().toStdString();
    if (const CheckField* box = BoxDeciding(field.Member))
        variant.Inputs.*box->Member = item->checkState() == Qt::Checked;
    if (text != ShownText(Scenarios[static_cast<std::size_t>(column)], field)) {
        variant.Inputs.*field.Member = text;
        // As in the form: students or seats propose the count anew, a count
        // typed is used as it is.
        if (field.Member == &CostInputs::Students || field.Member == &CostInputs::BusCapacity)
            variant.BusCountGiven = false;
        if (field.Member == &CostInputs::BusCount)
            variant.BusCountGiven = true;
        // A mileage or count typed in replaces that of the routes.
        if (field.Member == &CostInputs::BusCount || field.Member == &CostInputs::MileageAll) {
            if (variant.RouteBuses) {
                variant.Inputs = Scenarios[static_cast<std::size_t>(column)].Inputs;
                variant.Inputs.*field.Member = text;
                variant.BusCountGiven = true;
                variant.RouteBuses.reset();
            }
            variant.MileageGiven = true;
        }
    }
    Recompute(column);
    ShowColumn(column);
    ShowChart();
}

int TVariantsForm::SelectedColumn() const
{
    return std::clamp(Table->currentColumn(), 0, ColumnCount() - 1);
}

void TVariantsForm::SelectColumn(int column)
{
    Table->setCurrentCell(0, column);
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

QString TVariantsForm::NextName()
{
    // A number no column has had in this window, nor a name on show.
    for (;;) {
        const QString name = QString::fromUtf8("Вариант %1").arg(++NamesGiven);
        if (std::none_of(Columns.begin(), Columns.end(),
                [&name](const Variant& variant) { return Utf8(variant.Name) == name; }))
            return name;
    }
}

void TVariantsForm::AddVariantClick()
{
    const int from = SelectedColumn();
    Variant copy = Columns[static_cast<std::size_t>(from)];
    // The copy holds what the column shows, a proposed count included.
    const VariantScenario& shown = Scenarios[static_cast<std::size_t>(from)];
    if (!copy.RouteBuses)
        copy.Inputs.BusCount = shown.Inputs.BusCount;
    copy.Name = NextName().toStdString();
    AddColumn(std::move(copy));
    SelectColumn(ColumnCount() - 1);
}

void TVariantsForm::DeleteVariantClick()
{
    const int column = SelectedColumn();
    if (column == 0)
        return;
    Columns.erase(Columns.begin() + column);
    Scenarios.erase(Scenarios.begin() + column);
    Table->removeColumn(column);
    SelectColumn(std::min(column, ColumnCount() - 1));
    ShowChart();
}

void TVariantsForm::RenameVariantClick()
{
    const int column = SelectedColumn();
    if (column == 0)
        return;
    if (const std::optional<QString> name
        = Dialogs.NewName(this, Utf8(Columns[static_cast<std::size_t>(column)].Name)))
        RenameVariant(column, *name);
}

void TVariantsForm::RenameVariant(int column, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (column == 0 || trimmed.isEmpty())
        return;
    Columns[static_cast<std::size_t>(column)].Name = trimmed.toStdString();
    Scenarios[static_cast<std::size_t>(column)].Name = trimmed.toStdString();
    ShowColumn(column);
    ShowChart();
}

void TVariantsForm::ToFormClick()
{
    const int column = SelectedColumn();
    if (column == 0 || !Form1)
        return;
    // The inputs the model got, through the form's own fields: students and
    // seats first, so that a count given afterwards is not proposed over.
    const VariantScenario& scenario = Scenarios[static_cast<std::size_t>(column)];
    const CostInputs inputs = scenario.Inputs;
    for (const InputField& field : InputFields())
        Control<QLineEdit>(Form1, field.Control)->setText(Utf8(inputs.*field.Member));
    for (const CheckField& box : CheckFields())
        Control<QCheckBox>(Form1, box.Control)->setChecked(inputs.*box.Member);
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
    if (TRoutesForm* planner = RoutesForm ? RoutesForm() : nullptr) {
        buses = planner->AssignedBuses();
    } else {
        const Reading<int32_t> count
            = ReadInteger(Scenarios[static_cast<std::size_t>(column)].Inputs.BusCount);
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
    SetRouteBuses(column, counts.join(QLatin1Char(',')).toStdString());
}

void TVariantsForm::SetRouteBuses(int column, const std::string& buses)
{
    if (column == 0)
        return;
    Variant& variant = Columns[static_cast<std::size_t>(column)];
    variant.RouteBuses = buses;
    variant.MileageGiven = false;
    variant.BusCountGiven = false;
    Recompute(column);
    ShowColumn(column);
    ShowChart();
}

void TVariantsForm::SweepClick()
{
    if (const std::optional<std::string> text = Dialogs.SweepText(this))
        AddSweep(*text);
}

bool TVariantsForm::AddSweep(const std::string& sweepText)
{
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
    const int from = SelectedColumn();
    const InputField& field = *sweep.Axis.Field;
    ForEachAxisText(sweep.Axis, [&, this](const std::string& text) {
        Variant variant = Columns[static_cast<std::size_t>(from)];
        if (!variant.RouteBuses)
            variant.Inputs.BusCount = Scenarios[static_cast<std::size_t>(from)].Inputs.BusCount;
        variant.Inputs.*field.Member = text;
        variant.Name = SweepVariantName(field, text);
        if (field.Member == &CostInputs::Students || field.Member == &CostInputs::BusCapacity)
            variant.BusCountGiven = false;
        if (field.Member == &CostInputs::BusCount)
            variant.BusCountGiven = true;
        AddColumn(std::move(variant), false);
    });
    ShowChart();
    SelectColumn(ColumnCount() - 1);
    return true;
}

void TVariantsForm::OpenClick()
{
    const QString path = Dialogs.OpenPath(this);
    if (!path.isEmpty())
        OpenFile(path);
}

void TVariantsForm::SaveClick()
{
    const QString path = Dialogs.SavePath(this);
    if (!path.isEmpty())
        SaveFile(path);
}

bool TVariantsForm::OpenFile(const QString& path)
{
    const VariantsReading reading = ReadVariantsFile(QFile::encodeName(path).toStdString());
    if (!reading.Ok()) {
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
    // The file's variants take the place of those on show; the form's
    // column stays.
    while (ColumnCount() > 1) {
        Columns.pop_back();
        Scenarios.pop_back();
        Table->removeColumn(ColumnCount());
    }
    for (const Variant& variant : reading.Variants)
        AddColumn(variant, false);
    ShowChart();
    SelectColumn(ColumnCount() > 1 ? 1 : 0);
    return true;
}

bool TVariantsForm::SaveFile(const QString& path)
{
    // The form's column is the form's: the file holds the variants.
    const std::vector<Variant> variants(Columns.begin() + 1, Columns.end());
    if (variants.empty()) {
        ShowMessage(this,
            QString::fromUtf8("Сохранять нечего: добавьте вариант кнопкой «Добавить вариант»"));
        return false;
    }
    // A variant of routes reads the town's files: the save never lands on them.
    if (const std::optional<OutputError> error
        = SaveVariantsFile(QFile::encodeName(path).toStdString(), variants, townInputs())) {
        ShowErrorBox(this,
            QString::fromUtf8("Варианты не сохранены: %1 (%2)")
                .arg(OutputFailureReason(*error), path));
        return false;
    }
    return true;
}

void AddVariantsItem(QWidget* form, std::function<void()> onClick)
{
    AddShortcutItem(form, "VariantsItem", kVariantsItemText, kVariantsItemKey, std::move(onClick));
    // Shown in the menu whatever the desktop's habit, so the key is learnt.
    form->findChild<QAction*>(QStringLiteral("VariantsItem"))
        ->setShortcutVisibleInContextMenu(true);
}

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
