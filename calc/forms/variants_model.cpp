/*
 * Keeps one VariantScenario per column of the set in Scenarios, in the same order as the set's
 * columns. The constructor computes each of them with ComputeVariant, and AfterChange computes
 * them again for the columns that a change replaces. The set calls BeforeChange and AfterChange
 * around each of its changes, and these two wrap Qt's column insert and remove notices. data sends
 * input rows to InputData and all lower rows to ResultData, and every mark compares a column with
 * column 0. setData turns a grid edit into a SetSwitch or SetField step on the set, so the grid
 * only updates through the set's change hooks.
 */
#include "variants_model.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include "fault_texts.h"
#include "form_builder.h"
#include "variant_differences.h"

namespace {

// The grid's rows, top to bottom.
const int kInputRows = static_cast<int>(InputFields().size());
// The rows follow one after another. With 10 input fields, 5 results and 3 speeds, the results
// heading would be row 10, the results rows 11–15, the departures heading row 16, the departures
// rows 17–19, and the row count 20.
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

// The captions of the rows.
QString RowCaption(int row)
{
    // The checks run top to bottom, so each one relies on the earlier ones having failed. The
    // departures are whatever rows remain, so the row must be below kRowCount; headerData checks
    // this before calling.
    if (row < kInputRows)
        return QString::fromUtf8(InputFields()[static_cast<std::size_t>(row)].Caption);
    if (row == kResultsHeadingRow)
        return QString::fromUtf8(kResultsHeading);
    if (row < kDeparturesHeadingRow)
        return QString::fromUtf8(
            ResultFields()[static_cast<std::size_t>(row - kFirstResultRow)].Caption);
    if (row == kDeparturesHeadingRow)
        return QString::fromUtf8(kDepartureHeading);
    return Utf8(
        SpeedCaption(kScheduleSpeedsKmh[static_cast<std::size_t>(row - kFirstDepartureRow)]));
}

bool HeadingRow(int row)
{
    return row == kResultsHeadingRow || row == kDeparturesHeadingRow;
}

}  // namespace

VariantsModel::VariantsModel(
    VariantSet& set, std::string folder, const QFont& font, QObject* parent)
    : QAbstractTableModel(parent)
    , Variants(set)
    , Folder(std::move(folder))
    , Plain(font)
    , Marked(font)
{
    // Marked is the cells' font in bold. It is used for cells that differ from column 0 and for
    // the heading captions.
    Marked.setBold(true);
    // Scenarios is indexed by column, so it needs one entry per column before any view asks for
    // data.
    for (int column = 0; column < Variants.ColumnCount(); ++column)
        Scenarios.push_back(ComputeVariant(Variants.At(column), Folder));
    // From here on, each change of the set reaches the model only through these two hooks, which
    // keep Scenarios and the attached views in step.
    Variants.OnChange([this](const VariantSetChange& change) { BeforeChange(change); },
        [this](const VariantSetChange& change) { AfterChange(change); });
}

int VariantsModel::InputRow(std::string CostInputs::*member)
{
    // A linear search over member pointers; the result is -1 when the member is not one of
    // InputFields().
    for (int row = 0; row < kInputRows; ++row)
        if (FieldAt(row)->Member == member)
            return row;
    return -1;
}

int VariantsModel::ResultRow(int result)
{
    // The index is not checked: result 0 maps to kFirstResultRow.
    return kFirstResultRow + result;
}

int VariantsModel::DepartureRow(int speed)
{
    return kFirstDepartureRow + speed;
}

int VariantsModel::RowCount()
{
    return kRowCount;
}

int VariantsModel::ResultsHeadingRow()
{
    return kResultsHeadingRow;
}

int VariantsModel::DeparturesHeadingRow()
{
    return kDeparturesHeadingRow;
}

const InputField* VariantsModel::FieldAt(int row)
{
    // Gives nullptr for negative rows and for every row from the results heading down, which is
    // how callers tell input rows apart.
    return row >= 0 && row < kInputRows ? &InputFields()[static_cast<std::size_t>(row)] : nullptr;
}

bool VariantsModel::Computed(int column) const
{
    const VariantScenario& scenario = ScenarioAt(column);
    // A column has results only if the variant's own checks raised no refusal and the model's
    // outcome is Done.
    return scenario.Refusal == VariantRefusal::None && scenario.Result.Outcome == CalcOutcome::Done;
}

QString VariantsModel::RefusalText(int column) const
{
    const Variant& variant = Variants.At(column);
    const VariantScenario& scenario = ScenarioAt(column);
    // Refusals found before computing come first. None breaks out of the switch to the model's own
    // message at the end.
    switch (scenario.Refusal) {
    case VariantRefusal::None:
        break;
    case VariantRefusal::RouteBusesUnread: {
        // The general reason, replaced below when the routes' buses fault is more specific.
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
        // One line per town fault, joined with line breaks inside the single refusal text.
        for (const TownFault& fault : scenario.TownFaults)
            lines << Utf8(russianLine(fault));
        return QString::fromUtf8("Маршруты не годятся для расчёта: %1")
            .arg(lines.join(QLatin1Char('\n')));
    }
    }
    // Reached only for VariantRefusal::None: the column was computed but the outcome was not Done.
    return Utf8(scenario.Result.Message);
}

int VariantsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : kRowCount;
}

int VariantsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Variants.ColumnCount();
}

QVariant VariantsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Every cell is centred except the first result row of a column without results. That cell
    // holds the long refusal text, which ResultData aligns left and top instead.
    if (role == Qt::TextAlignmentRole
        && !(index.row() == kFirstResultRow && !Computed(index.column())))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (index.row() < kInputRows)
        return InputData(index.row(), index.column(), role);
    return ResultData(index.row(), index.column(), role);
}

QVariant VariantsModel::InputData(int row, int column, int role) const
{
    // Always non-null, since data sends only rows below kInputRows here.
    const InputField& field = *FieldAt(row);
    const Variant& variant = Variants.At(column);
    const VariantScenario& scenario = ScenarioAt(column);
    const CheckField* box = BoxDeciding(field.Member);
    // What the model got, so a proposed bus count and the routes' mileage show.
    const bool different = column > 0 && InputDiffers(field, scenario.Inputs, ScenarioAt(0).Inputs);
    // Proposed means the count was not given in the variant, so the model's value shows in italics
    // with a tooltip.
    const bool proposed = field.Member == &CostInputs::BusCount && !variant.BusCountGiven;
    const bool ofRoutes = variant.RouteBuses
        && (field.Member == &CostInputs::BusCount || field.Member == &CostInputs::MileageAll);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Utf8(scenario.Inputs.*field.Member);
    case Qt::CheckStateRole:
        // Only fields decided by a box have a check state; other cells show no check box.
        if (box)
            return scenario.Inputs.*box->Member ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::FontRole: {
        QFont shown = different ? Marked : Plain;
        // Italics are set independently of bold, so a cell can be both marked and proposed.
        shown.setItalic(proposed || ofRoutes);
        return shown;
    }
    case Qt::BackgroundRole:
        return different ? QVariant(QBrush(kDifferentBackground)) : QVariant();
    case Qt::ToolTipRole:
        if (ofRoutes) {
            QString tip = QString::fromUtf8("По маршрутам, автобусов на маршрутах 0–5: %1")
                              .arg(Utf8(*variant.RouteBuses));
            // The daily mileage formula is added only when the scenario holds a plan.
            if (scenario.Plan)
                tip += QString::fromUtf8("\nДневной пробег: ") + Utf8(scenario.Plan->Formula);
            return tip;
        }
        if (proposed)
            return QString::fromUtf8("Предложено по количеству студентов и вместимости автобуса");
        return {};
    default:
        return {};
    }
}

QVariant VariantsModel::ResultData(int row, int column, int role) const
{
    // Heading rows have no text in the cells, only a band in the palette's button colour under
    // their captions.
    if (HeadingRow(row)) {
        if (role == Qt::BackgroundRole)
            return QGuiApplication::palette().brush(QPalette::Button);
        if (role == Qt::FontRole)
            return Plain;
        return {};
    }
    if (!Computed(column)) {
        // The model's message or the refusal across the results, from the first.
        const bool first = row == kFirstResultRow;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // The rest of the column, departures included, stays blank under the message.
            return first ? RefusalText(column) : QString();
        case Qt::ForegroundRole:
            return first ? QVariant(QBrush(kRefusalColour)) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
        case Qt::FontRole:
            return Plain;
        default:
            return {};
        }
    }
    const CostReport& report = ScenarioAt(column).Result.Report;
    // Held against the form's column when that computes.
    const bool againstBase = column > 0 && Computed(0);
    const CostReport& base = ScenarioAt(0).Result.Report;
    DifferenceCell cell;
    QString tip;
    if (row < kDeparturesHeadingRow) {
        const ResultField& field = ResultFields()[static_cast<std::size_t>(row - kFirstResultRow)];
        cell = ResultCell(field, report, againstBase ? &base : nullptr);
    } else {
        const auto speed = static_cast<std::size_t>(row - kFirstDepartureRow);
        // Schedule is indexed by speed in the order of kScheduleSpeedsKmh, for this column and for
        // the base alike.
        const ScheduleRow& times = report.Schedule[speed];
        cell = DepartureCell(times, againstBase ? &base.Schedule[speed] : nullptr);
        tip = QString::fromUtf8("%1: %2").arg(
            QString::fromUtf8(kArrivalHeading), Utf8(times.ArrivalText));
    }
    switch (role) {
    case Qt::DisplayRole:
        return Utf8(cell.Text);
    case Qt::ToolTipRole:
        // Only departure rows build a tooltip, so result rows give none.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    case Qt::FontRole:
        return cell.Differs ? Marked : Plain;
    case Qt::BackgroundRole:
        return cell.Differs ? QVariant(QBrush(kDifferentBackground)) : QVariant();
    default:
        return {};
    }
}

QVariant VariantsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < Variants.ColumnCount())
            return Utf8(Variants.At(section).Name);
        return {};
    }
    if (section < 0 || section >= kRowCount)
        return {};
    if (role == Qt::DisplayRole)
        return RowCaption(section);
    if (role == Qt::FontRole)
        return HeadingRow(section) ? Marked : Plain;
    return {};
}

Qt::ItemFlags VariantsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The form's column is edited in the form.
    if (const InputField* field = FieldAt(index.row()); field && index.column() > 0) {
        // Only input rows in a variant column can be edited, and they become checkable too when a
        // box decides the field. Results and headings never can.
        flags |= Qt::ItemIsEditable;
        if (BoxDeciding(field->Member))
            flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool VariantsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const InputField* field = FieldAt(index.row());
    // This mirrors flags: nothing is set for column 0 or below the inputs.
    if (!field || index.column() <= 0)
        return false;
    const int column = index.column();
    if (role == Qt::CheckStateRole) {
        const CheckField* box = BoxDeciding(field->Member);
        if (!box)
            return false;
        Variants.SetSwitch(column, *box, static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
        // Returns true without emitting dataChanged; the set's change calls AfterChange, which
        // refreshes the view.
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    // A copy: the set's change replaces the scenario the text is held against.
    const CostInputs shown = ScenarioAt(column).Inputs;
    // The shown inputs go with the text, so the set weighs the edit against what the column
    // displayed.
    Variants.SetField(column, *field, value.toString().toStdString(), shown);
    return true;
}

void VariantsModel::BeforeChange(const VariantSetChange& change)
{
    // A change replaces Removed columns at At with Inserted ones, and only the difference is
    // announced. With At 2, Removed 1 and Inserted 3, columns 3–4 are inserted; with Removed 3 and
    // Inserted 1, columns 3–4 are removed. The overlapping columns stay and are refreshed in
    // AfterChange.
    if (change.Removed > change.Inserted)
        beginRemoveColumns(
            QModelIndex(), change.At + change.Inserted, change.At + change.Removed - 1);
    if (change.Inserted > change.Removed)
        beginInsertColumns(
            QModelIndex(), change.At + change.Removed, change.At + change.Inserted - 1);
}

void VariantsModel::AfterChange(const VariantSetChange& change)
{
    const auto at = static_cast<std::size_t>(change.At);
    const auto common = static_cast<std::size_t>(std::min(change.Removed, change.Inserted));
    // Scenarios is resized at the same place BeginChange announced, so each entry keeps matching
    // its column.
    const auto first = Scenarios.begin() + static_cast<std::ptrdiff_t>(at + common);
    if (change.Removed > change.Inserted)
        Scenarios.erase(first, first + (change.Removed - change.Inserted));
    else
        Scenarios.insert(
            first, static_cast<std::size_t>(change.Inserted - change.Removed), VariantScenario());
    // Every inserted column is computed, including the ones that overlap removed columns. This
    // happens before the end notice, so views never see an empty scenario.
    for (int column = change.At; column < change.At + change.Inserted; ++column)
        Scenarios[static_cast<std::size_t>(column)] = ComputeVariant(Variants.At(column), Folder);
    if (change.Removed > change.Inserted)
        endRemoveColumns();
    if (change.Inserted > change.Removed)
        endInsertColumns();
    // Every mark is against the form's column: when it changes, all do.
    const int firstChanged = change.At == 0 ? 0 : change.At;
    // When At is not 0, only the replaced overlapping columns refresh. With At 2, Removed 0 and
    // Inserted 1, the overlap is 0, so lastChanged is 1 and no dataChanged is sent; the insert
    // covers the new column.
    const int lastChanged
        = change.At == 0 ? columnCount() - 1 : change.At + static_cast<int>(common) - 1;
    if (lastChanged >= firstChanged) {
        emit dataChanged(index(0, firstChanged), index(kRowCount - 1, lastChanged));
        emit headerDataChanged(Qt::Horizontal, firstChanged, lastChanged);
    }
    // Sent for every change, even one with no cells to refresh, because undo and the modified mark
    // may still have changed.
    emit SetChanged();
}
