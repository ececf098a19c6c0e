// The variants window driven as a user drives it: variants added, typed
// into through the form's key filters, deleted and renamed, a sweep made
// into variants, a variant put into the input form, and the marks of what
// differs from the form. Each column is held against the single run of
// its inputs.
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "cost_model.h"
#include "display_text.h"
#include "fields.h"
#include "form_test_support.h"
#include "key_filters.h"
#include "planning_town.h"
#include "route_mileage.h"
#include "routes_form.h"
#include "sweep.h"
#include "variants_file.h"
#include "variants_form.h"

namespace {

using Member = std::string CostInputs::*;

// Converts the model's std::string texts for comparison with what Qt shows; QString::fromStdString
// reads them as UTF-8, so the Russian texts keep their letters.
QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The single run of `inputs`, as the batch computes it.
CalcResult SingleRun(CostInputs inputs, bool busCountGiven)
{
    // The inputs are taken by value, so the variant whose inputs are passed is left as it was.
    // busCountGiven says whether the count is the user's own or one for the model to propose.
    return ComputeScenario(inputs, busCountGiven);
}

// One edit of a variant's cell: the keys typed over its text, what the
// field then holds, and what the model makes of it.
struct EditRow {
    // The row's name, shown by the data-driven test as the case's tag.
    const char* name;
    // The CostInputs member edited: its row in the grid is TVariantsForm::InputRow of this
    // pointer.
    Member field;
    // The keys typed one by one into the cell's editor after its old text is deleted; the field's
    // key filters may drop some of them.
    const char* typed;
    // The text the cell and the variant hold afterwards. In "6x0y0" the filter drops x and y, so
    // "600" is held; in "2,5,1" it drops the second comma, giving "2,51".
    const char* held;
    bool busCountProposed;  // the variant's count follows students and seats
    bool refused;           // the model refuses the variant
};

// Only Students and BusCapacity leave the bus count proposed. A typed BusCount makes it the user's
// count, so the test expects BusCountGiven to be the opposite of busCountProposed. WorkDays "0"
// passes the filter but the model refuses the variant.
const EditRow kEditRows[] = {
    {"a fuel price with a decimal comma", &CostInputs::FuelPrice, "15,5", "15,5", false, false},
    {"letters are refused by the field's filter", &CostInputs::Students, "6x0y0", "600", true,
        false},
    {"a second comma is refused", &CostInputs::FuelRate, "2,5,1", "2,51", false, false},
    {"a class start an hour earlier", &CostInputs::ClassStart, "07:15", "07:15", false, false},
    {"seats propose the count anew", &CostInputs::BusCapacity, "30", "30", true, false},
    {"a typed bus count is kept", &CostInputs::BusCount, "12", "12", false, false},
    {"no working days is refused by the model", &CostInputs::WorkDays, "0", "0", false, true},
};

// A sweep typed into the window, and the variants it adds.
struct SweepRow {
    // The sweep text is what the fake sweep dialog hands back. Its form is field=from..to/step:
    // "students=400..500/50" gives 400, 450 and 500, one variant each.
    const char* name;
    const char* sweep;
    Member field;
    // With no texts, the sweep adds no column and shows one message box. A sweep of too many
    // values, an unreadable bound or an unknown field name all end this way.
    std::vector<const char*> texts;  // none: refused with a message
};

// "fuel-price=14,2..14,6/0,2" gives 14,2, 14,4 and 14,6, with the decimal comma kept in each text.
// "class-start=07:30..08:00/15" steps by 15 minutes: 07:30, 07:45, 08:00. "students=1..51" gives
// no step and is refused as too many variants.
const SweepRow kSweepRows[] = {
    {"students in steps of 50", "students=400..500/50", &CostInputs::Students,
        {"400", "450", "500"}},
    {"a fuel price with decimal steps", "fuel-price=14,2..14,6/0,2", &CostInputs::FuelPrice,
        {"14,2", "14,4", "14,6"}},
    {"class start in minutes", "class-start=07:30..08:00/15", &CostInputs::ClassStart,
        {"07:30", "07:45", "08:00"}},
    {"more variants than the window takes", "students=1..51", &CostInputs::Students, {}},
    {"a range that does not read", "students=4x0..500", &CostInputs::Students, {}},
    {"an unknown field", "pupils=1..3", &CostInputs::Students, {}},
};

// A departure and the one it is held against, both in minutes, and the signed h:mm text expected
// for their difference.
struct DepartureDifferenceRow {
    const char* name;
    int32_t minutes;
    int32_t baseMinutes;
    const char* text;
};

// "Из маршрутов" on a variant with a bus count, and the buses it sets.
struct RoutesRow {
    // The buses the variant gets come from its bus count spread over the routes, or from the
    // planner when it is open.
    const char* name;
    const char* busCount;  // typed into the variant
    bool plannerOpen;      // the planner's buses, set to 1,0,0,0,0,3
    bool routeFile;        // mars.dat in the folder
    // Six comma-separated counts, one per route. "2,2,2,1,1,1" sums to 9, the count typed.
    // "2,2,2,2,2,2" sums to 12.
    const char* buses;     // nothing: refused with a message
};

// Without mars.dat the routes have no roads, and a count of 0 leaves nothing to spread. Both are
// refused with one box and no RouteBuses. When the planner is open its 1,0,0,0,0,3 is taken as it
// stands.
const RoutesRow kRoutesRows[] = {
    {"the shipped routes share nine buses", "9", false, true, "2,2,2,1,1,1"},
    {"twelve buses, two on each route", "12", false, true, "2,2,2,2,2,2"},
    {"the planner's buses when it is open", "9", true, true, "1,0,0,0,0,3"},
    {"no route file: no route has roads", "9", false, false, nullptr},
    {"no bus to spread", "0", false, true, nullptr},
};

// A variants file that does not open, and the box that says why.
struct BadFileRow {
    // Each case is written as plan.json, then opened over a window holding one added variant.
    const char* name;
    const char* content;  // nothing: no file at all
    // %1 is filled with the file's path, and the whole is prefixed with the window's "not read"
    // words. The JSON cases name the line and column where reading stopped.
    const char* says;     // the box's text after the file's name
};

// The nullptr content writes no file at all, so the open fails on reading rather than on parsing.
const BadFileRow kBadFileRows[] = {
    {"not JSON", "{\"variants\": [\n  {\"name\": \"a\",}\n]}\n",
        "текст не в формате JSON (%1, строка 2, столбец 16)"},
    {"a misspelt input",
        "{\"variants\": [\n  {\"name\": \"a\",\n   \"inputs\": {\"bus-cout\": \"10\"}}\n]}\n",
        "неизвестный ключ «bus-cout» (%1, строка 3, столбец 15)"},
    {"a field as a number", "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"students\": 10}}]}",
        "значение «students» не того типа: у полей — текст в кавычках, у флажков — true или "
        "false (%1, строка 1, столбец 52)"},
    {"not UTF-8", "{\"variants\": [{\"name\": \"\xff\"}]}",
        "текст не в кодировке UTF-8 (%1, строка 1, столбец 25)"},
    {"no file", nullptr, "файл не удалось прочитать (%1)"},
};

// A variant of routes the window cannot compute, and what its column says.
struct RouteRefusalRow {
    // Each variant is appended after a variant named "b" with 500 students, so it lands in column
    // 2 and its refusal can be told from a computed neighbour.
    const char* name;
    const char* variant;  // one variant of a variants file
    // With the route file, says is the whole text of the column's first result cell. Without it,
    // says is only the start, and lines of the route checker must follow.
    const char* says;     // the whole text, or how it starts without the route file
    // Defaults to true; only the row without a route file sets it false, and that row deletes
    // mars.dat before opening.
    bool routeFile = true;
};

// "2147483647,1,0,0,0,0" sums one past the largest int32, so the total is refused rather than
// wrapped. A mileage given alongside routes is refused, and so is a bus count of 5 against the
// routes' 9.
const RouteRefusalRow kRouteRefusalRows[] = {
    {"five counts", R"({"name": "a", "inputs": {}, "route-buses": "2,2,2,1,1"})",
        "Автобусы по маршрутам «2,2,2,1,1» не прочитаны: нужно шесть чисел через запятую, "
        "например 2,2,2,1,1,1"},
    {"no bus at all", R"({"name": "a", "inputs": {}, "route-buses": "0,0,0,0,0,0"})",
        "Автобусы по маршрутам «0,0,0,0,0,0» не прочитаны: ни на одном маршруте нет автобусов"},
    {"more buses than a count holds",
        R"({"name": "a", "inputs": {}, "route-buses": "2147483647,1,0,0,0,0"})",
        "Автобусы по маршрутам «2147483647,1,0,0,0,0» не прочитаны: вместе больше 2147483647 "
        "автобусов"},
    {"no route file: the routes have no roads",
        R"({"name": "a", "inputs": {}, "route-buses": "2,2,2,1,1,1"})",
        "Маршруты не годятся для расчёта: ", false},
    {"a mileage as well",
        R"({"name": "a", "inputs": {"mileage-all": "50"}, "route-buses": "2,2,2,1,1,1"})",
        "Пробег задан и числом, и автобусами по маршрутам"},
    {"a bus count of its own",
        R"({"name": "a", "inputs": {"bus-count": "5"}, "route-buses": "2,2,2,1,1,1"})",
        "Количество автобусов (5) не равно числу автобусов на маршрутах (9)"},
};

// A change of the input form's document, and how many times the form's
// column is computed anew for it: once for each change, never for a
// half-done one (a mileage without its count).
struct FollowRow {
    // The row's tag, and below it the change made on the input form, and the count expected both
    // of InputsChanged signals and of the model's dataChanged signals.
    const char* name;
    std::function<void(TForm1&)> change;
    int recomputed;
};

// "students typed" changes the count as well, yet only one recompute is expected. PutRouteMileage
// sets the mileage and the count together, also in one. Setting a field to the text it already has
// must raise nothing.
const FollowRow kFollowRows[] = {
    {"students typed propose a count",
        [](TForm1& form) {
            // The QLineEdit is found by the object name the field's Control gives, as the form
            // names its widgets.
            form.findChild<QLineEdit*>(InputFieldOf(&CostInputs::Students)->Control)
                ->setText(QStringLiteral("600"));
        },
        1},
    {"a box cleared",
        [](TForm1& form) {
            // The first check box of the form, whichever field CheckFields lists first.
            form.findChild<QCheckBox*>(CheckFields().front().Control)->setChecked(false);
        },
        1},
    {"the planner's mileage and count", [](TForm1& form) { form.PutRouteMileage("80,5", 11); }, 1},
    {"a text the field has already",
        [](TForm1& form) {
            // Reading then writing the same text: QLineEdit::setText with an unchanged text emits
            // no textChanged, so nothing should recompute.
            auto* edit = form.findChild<QLineEdit*>(InputFieldOf(&CostInputs::FuelPrice)->Control);
            edit->setText(edit->text());
        },
        0},
};

// "В форму" on a variant of a variants file: refused with a box that
// says why, or put into the form.
struct ToFormRow {
    // A case of "В форму" on the one variant read from a file. Nothing is typed; the variant comes
    // from JSON.
    const char* name;
    const char* variant;  // the one variant of a variants file
    // When false the test deletes mars.dat from the case's folder before opening the file.
    bool routeFile;       // mars.dat in the folder
    // The box's text must start with this. For the route refusals the reason follows after a blank
    // line, and the form must stay field by field as it was.
    const char* says;     // how the box starts; nothing: put into the form
};

// The routes with ten buses (3,2,2,1,1,1) and the variant with its own fuel price are put into the
// form. The three others are refused: routes without roads, five counts, and no students to
// propose a count from.
const ToFormRow kToFormRows[] = {
    {"routes that cannot be driven",
        R"({"name": "поздний", "inputs": {}, "route-buses": "2,2,2,1,1,1"})", false,
        "Вариант «поздний» не перенесён в форму.\n\nМаршруты не годятся для расчёта: "},
    {"buses that do not read", R"({"name": "поздний", "inputs": {}, "route-buses": "2,2,2,1,1"})",
        true, "Вариант «поздний» не перенесён в форму.\n\nАвтобусы по маршрутам «2,2,2,1,1»"},
    {"no students, so no bus count", R"({"name": "поздний", "inputs": {"students": ""}})", true,
        "Вариант «поздний» не перенесён в форму.\n\n"},
    {"routes with ten buses", R"({"name": "поздний", "inputs": {}, "route-buses": "3,2,2,1,1,1"})",
        true, nullptr},
    {"fields of its own", R"({"name": "поздний", "inputs": {"fuel-price": "16,1"}})", true,
        nullptr},
};

// Each text is minutes minus baseMinutes as a signed h:mm. 455 − 515 = −60 reads "-1:00"; 520 −
// 515 = 5 reads "+0:05"; −10 − 20 = −30 reads "-0:30", so a time before midnight still compares
// with one after.
const DepartureDifferenceRow kDepartureDifferenceRows[] = {
    {"an hour earlier", 455, 515, "-1:00"},
    {"five minutes later", 520, 515, "+0:05"},
    {"before midnight against after", -10, 20, "-0:30"},
};

// An edit of the window, undone and redone by its keys.
struct UndoRow {
    // The edit is made on a window that already holds one added variant, so column 1 exists for
    // the edits that name it.
    const char* name;
    std::function<void(TVariantsForm&)> edit;
    // The redo key used for this row. The rows alternate between Ctrl+Shift+Z and Ctrl+Y, so both
    // redo keys undo nothing more and redo the same edit.
    QKeySequence redo;
};

// Types a text into a variant's cell as the grid's editor commits it.
void Commit(TVariantsForm& window, Member field, int column, const char* text)
{
    // setData on the model is what the grid's delegate does when an editor commits. It goes past
    // the editor's key filters, so the text is taken whole.
    QAbstractItemModel* model = window.Grid()->model();
    model->setData(model->index(TVariantsForm::InputRow(field), column), QString::fromUtf8(text));
}

// The two key sequences that redo, shared by the undo rows and the shortcut rows.
const QKeySequence kShiftRedo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
const QKeySequence kRedo(Qt::CTRL | Qt::Key_Y);

// Each edit changes what the grid shows, which the test requires before undoing. The box row
// clears the conductor's box of column 1 through CheckStateRole, as a click does.
const UndoRow kUndoRows[] = {
    {"a variant added", [](TVariantsForm& window) { window.AddVariantClick(); }, kShiftRedo},
    {"a variant deleted",
        [](TVariantsForm& window) {
            // The form's column 0 cannot be deleted, so the added variant in column 1 is selected
            // first.
            window.SelectColumn(1);
            window.DeleteVariantClick();
        },
        kRedo},
    {"a variant renamed",
        [](TVariantsForm& window) { window.RenameVariant(1, QString::fromUtf8("Дорогой бензин")); },
        kShiftRedo},
    {"a price typed",
        [](TVariantsForm& window) { Commit(window, &CostInputs::FuelPrice, 1, "16"); }, kRedo},
    {"students typed: the count proposed anew",
        [](TVariantsForm& window) { Commit(window, &CostInputs::Students, 1, "900"); }, kRedo},
    {"a box cleared",
        [](TVariantsForm& window) {
            // Qt::Unchecked is passed as the value with CheckStateRole, the role a view uses for a
            // box's click.
            QAbstractItemModel* model = window.Grid()->model();
            model->setData(model->index(TVariantsForm::InputRow(&CostInputs::ConductorSalary), 1),
                Qt::Unchecked, Qt::CheckStateRole);
        },
        kShiftRedo},
    {"a sweep", [](TVariantsForm& window) { window.AddSweep("students=400..500/50"); }, kRedo},
    {"buses on the routes", [](TVariantsForm& window) { window.SetRouteBuses(1, "2,2,2,1,1,1"); },
        kShiftRedo},
};

// Unsaved variants when the window closes or opens a file: the answer to
// the question, and what follows.
struct UnsavedRow {
    // The case's tag; how says whether the window is closed or a file is opened over it.
    const char* name;
    // When false the window was saved right after its one added variant. With nothing new, no
    // question is expected.
    bool edited;                         // a variant added since the file was saved
    const char* how;                     // "close" or "open"
    // The answer queued for the fake message box. NoButton queues none and expects no box at all.
    QMessageBox::StandardButton answer;  // none: no question expected
    // The save-file dialog then returns an empty string, and the first save is skipped as well, so
    // no file exists.
    bool saveDialogCancelled;            // the file name asked for is not given
    // Whether the window ends closed, or the other file's single variant replaces the columns.
    bool goesOn;                         // the window closes or the file opens
    // Whether plan.json ends with two variants, the second being the one added after the save,
    // instead of one.
    bool fileHasTheEdit;
};

// Cancel keeps everything. Discard goes on and leaves the file as saved. Save writes first and
// then goes on, unless the name asked for is not given, which stops the close.
const UnsavedRow kUnsavedRows[] = {
    {"closed with nothing new since the save", false, "close", QMessageBox::NoButton, false, true,
        false},
    {"closed, kept open", true, "close", QMessageBox::Cancel, false, false, false},
    {"closed without saving", true, "close", QMessageBox::Discard, false, true, false},
    {"closed after saving", true, "close", QMessageBox::Save, false, true, true},
    {"closed, saving to a name not given", true, "close", QMessageBox::Save, true, false, false},
    {"a file opened with nothing new", false, "open", QMessageBox::NoButton, false, true, false},
    {"a file not opened over edits", true, "open", QMessageBox::Cancel, false, false, false},
    {"a file opened over edits let go", true, "open", QMessageBox::Discard, false, true, false},
    {"a file opened after saving", true, "open", QMessageBox::Save, false, true, true},
};

// The actions with the keys usual for them.
struct ShortcutRow {
    // The object name the action is found by, and a key that must trigger it once.
    const char* name;
    const char* action;
    QKeySequence key;
};

// Redo is listed twice, with Ctrl+Shift+Z and with Ctrl+Y, so the one action must answer both
// keys.
const ShortcutRow kShortcutRows[] = {
    {"undo", "UndoAction", QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"redo", "RedoAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
    {"redo as elsewhere", "RedoAction", QKeySequence(Qt::CTRL | Qt::Key_Y)},
    {"add", "AddVariantAction", QKeySequence(Qt::CTRL | Qt::Key_N)},
    {"open", "OpenAction", QKeySequence(Qt::CTRL | Qt::Key_O)},
    {"save", "SaveAction", QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"save as", "SaveAsAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    {"close", "CloseAction", QKeySequence(Qt::CTRL | Qt::Key_W)},
};

// The letter after "&" in a menu's or an item's text; none without one.
QChar AcceleratorOf(const QString& text)
{
    // k + 1 < size keeps a trailing "&" from reading past the end; such a text yields a null
    // QChar.
    for (qsizetype k = 0; k + 1 < text.size(); ++k) {
        // Any letter other than '&' is skipped.
        if (text[k] != QLatin1Char('&'))
            continue;
        // A single '&' marks the next letter. "&Файл" yields 'Ф', upper-cased so that 'ф' and 'Ф'
        // count as one letter.
        if (text[k + 1] != QLatin1Char('&'))
            return text[k + 1].toUpper();
        // "&&" is a literal ampersand, not a mark. Both characters are stepped over, so "A && &B"
        // yields 'B'.
        ++k;
    }
    // No mark at all: the null QChar, which the menu test rejects.
    return QChar();
}

// The window's title and modified mark after a few steps.
struct TitleRow {
    // steps is read letter by letter. "asau" adds, saves, adds and undoes, so the title names
    // plan.json and the undo returns to the saved state.
    const char* name;
    const char* steps;  // a(dd), s(ave as plan.json), u(ndo), o(pen plan.json)
    const char* title;
    bool modified;
};

// "[*]" is Qt's place for the modified mark in windowTitle, so the title itself never changes with
// edits. Only isWindowModified does: undoing past the save ("asu") counts as modified, and
// reopening the file ("asao") clears it.
const TitleRow kTitleRows[] = {
    {"a new window", "", "Варианты[*]", false},
    {"a variant added", "a", "Варианты[*]", true},
    {"saved", "as", "Варианты — plan.json[*]", false},
    {"saved and added to", "asa", "Варианты — plan.json[*]", true},
    {"saved, added to and undone", "asau", "Варианты — plan.json[*]", false},
    {"undone past the save", "asu", "Варианты — plan.json[*]", true},
    {"a file opened over edits", "asao", "Варианты — plan.json[*]", false},
};

// A key typed on a selected cell of a variant, not yet edited.
struct TypedOverRow {
    // A cell selected but not yet in its editor. The first key opens the editor and must replace
    // the old text, not append to it.
    const char* name;
    Member field;
    const char* typed;
    const char* held;
};

// "a7" keeps only "7": the letter is refused first, and the digit then replaces the old count.
const TypedOverRow kTypedOverRows[] = {
    {"a time", &CostInputs::ClassStart, "07:30", "07:30"},
    {"a count", &CostInputs::Students, "600", "600"},
    {"a price with a comma", &CostInputs::FuelPrice, "15,5", "15,5"},
    {"a letter first is refused", &CostInputs::Students, "a7", "7"},
};

// A cell of the grid's model, read as the grid shows it.
class Cell {
public:
    // Holds a model index, not an item, so every read goes through data() with the role the grid
    // itself asks for.
    explicit Cell(const QModelIndex& index)
        : index_(index)
    {
    }
    // Returns itself so that cell(...)->text() reads like the item pointers of QTableWidget.
    const Cell* operator->() const { return this; }
    QString text() const { return index_.data(Qt::DisplayRole).toString(); }
    QString toolTip() const { return index_.data(Qt::ToolTipRole).toString(); }
    QFont font() const { return index_.data(Qt::FontRole).value<QFont>(); }
    QBrush background() const { return index_.data(Qt::BackgroundRole).value<QBrush>(); }
    Qt::ItemFlags flags() const { return index_.flags(); }
    Qt::CheckState checkState() const
    {
        // CheckStateRole holds an int; a cell without a box reads 0, which is Qt::Unchecked.
        return static_cast<Qt::CheckState>(index_.data(Qt::CheckStateRole).toInt());
    }
    // As a click on the cell's box sets it.
    void setCheckState(Qt::CheckState state) const
    {
        // QModelIndex::model() is const, so the cast is needed to call setData; the change goes
        // through the model as a view's click does.
        const_cast<QAbstractItemModel*>(index_.model())->setData(index_, state, Qt::CheckStateRole);
    }

private:
    // The index is kept by value; it is read at once after each edit, before the model can move
    // its rows.
    QModelIndex index_;
};

// The two marks of a cell that differs from the form's.
bool Bold(const Cell& item)
{
    // A changed cell's first mark is a bold font; cells that equal the form's keep the default
    // font.
    return item->font().bold();
}
bool Tinted(const Cell& item)
{
    // The tint is any background brush that is set. A cell with no background role gives a default
    // QBrush, whose style is NoBrush.
    return item->background().style() != Qt::NoBrush;
}

}  // namespace

class VariantsFormTest : public QObject {
    Q_OBJECT

private:
    // A fresh copy of the shipped town for each case, so deleting mars.dat or writing plan.json
    // touches only that case.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<BothForms> forms_;
    std::unique_ptr<TVariantsForm> window_;
    // The beep hook in force before init, put back by cleanup so that other tests beep as before.
    BeepFunction savedBeep_;
    // How many times a key filter refused a key in this case; init resets it.
    int beeps_ = 0;
    // What the fake sweep dialog returns. Empty stands for a cancelled dialog, and the window must
    // then add nothing.
    std::optional<std::string> sweepAnswer_;
    // What the fake rename dialog returns. Empty is a cancel; a text of spaces is trimmed to
    // nothing and also keeps the name.
    std::optional<QString> nameAnswer_;

    // The window on the case's folder, working for the input form.
    void openWindow()
    {
        // The window is given the folder as a std::string path; the route file and the variants
        // files are looked up in it.
        window_ = std::make_unique<TVariantsForm>(folder_->path().toStdString());
        // Linked to the input form so that column 0 shows the form's document and "В форму" writes
        // to it.
        window_->AttachInputForm(forms_->form1.get());
        // The four dialogs in order: the file to open, the file to save, the sweep text, the new
        // name. Both file dialogs answer with an empty string, as when no name is given.
        window_->SetDialogs({
            [](QWidget*) { return QString(); },
            [](QWidget*) { return QString(); },
            [this](QWidget*) { return sweepAnswer_; },
            [this](QWidget*, const QString&) { return nameAnswer_; },
        });
        window_->show();
        // Widget geometry and column widths are only settled once the window is exposed, and
        // several cases measure them.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    QTableView* grid() const { return window_->Grid(); }
    Cell cell(int row, int column) const { return Cell(grid()->model()->index(row, column)); }
    QString header(int column) const
    {
        // The column's header is the variant's name; column 0 shows the form's header.
        return grid()->model()->headerData(column, Qt::Horizontal).toString();
    }
    Cell inputCell(Member field, int column) const
    {
        return cell(TVariantsForm::InputRow(field), column);
    }
    QLineEdit* formField(Member member) const
    {
        // The form field edited by hand in the input form, found by its Control name.
        return forms_->form1->findChild<QLineEdit*>(InputFieldOf(member)->Control);
    }

    void action(const char* name)
    {
        // Actions are found by object name; a name not found fails with that name as the message,
        // rather than crashing on a null pointer.
        QAction* found = window_->findChild<QAction*>(name);
        QVERIFY2(found, name);
        found->trigger();
    }

    // Types over a cell's text through the grid's editor, as a user does.
    void typeInto(int row, int column, const QString& keys)
    {
        // Making the cell current first, so the editor opens on the cell the keys are meant for.
        grid()->setCurrentIndex(grid()->model()->index(row, column));
        grid()->edit(grid()->model()->index(row, column));
        auto* edit
            = qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->model()->index(row, column)));
        QVERIFY(edit);
        // The filters judge a key against the whole text, as in the form:
        // the old text goes first.
        edit->selectAll();
        // Clearing first means each key is checked against only what has been typed so far. "2a2"
        // gives "2", the 'a' is refused, and the last '2' makes "22".
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
        // Return commits the editor's text to the model through the delegate.
        QTest::keyClick(edit, Qt::Key_Return);
        // The grid takes the text from its editor after the key.
        QCoreApplication::processEvents();
    }

    // The column's results are those of the single run of its inputs.
    void expectSingleRun(int column)
    {
        const VariantScenario& scenario = window_->ScenarioAt(column);
        const Variant& variant = window_->VariantAt(column);
        // The single run uses the variant's own inputs and flag, not the scenario's inputs, which
        // may hold a count the model proposed.
        const CalcResult single = SingleRun(variant.Inputs, variant.BusCountGiven);
        QCOMPARE(scenario.Result.Outcome, single.Outcome);
        // A refused scenario shows its message in the first result row, in a cell that spans the
        // others, so nothing else is checked.
        if (single.Outcome != CalcOutcome::Done) {
            const QString shown = cell(TVariantsForm::ResultRow(0), column)->text();
            QCOMPARE(shown, Utf8(single.Message));
            return;
        }
        for (std::size_t k = 0; k < ResultFields().size(); ++k) {
            const ResultField& field = ResultFields()[k];
            // startsWith, because a value that differs from the form's shows its difference after
            // it in brackets.
            QVERIFY(cell(TVariantsForm::ResultRow(static_cast<int>(k)), column)
                        ->text()
                        .startsWith(Utf8(single.Report.*field.Text)));
        }
        // One row per departure of the single run's schedule, each starting with that departure's
        // time text.
        for (std::size_t k = 0; k < single.Report.Schedule.size(); ++k)
            QVERIFY(cell(TVariantsForm::DepartureRow(static_cast<int>(k)), column)
                        ->text()
                        .startsWith(Utf8(single.Report.Schedule[k].DepartureText)));
    }

    // Everything the grid shows: names, texts, marks and boxes.
    QStringList shownGrid() const
    {
        // A header, then one "text|bold|state" entry per row for each column. An undo must bring
        // every entry back, marks and boxes included.
        QStringList texts;
        for (int column = 0; column < grid()->model()->columnCount(); ++column) {
            texts << header(column);
            for (int row = 0; row < TVariantsForm::RowCount(); ++row) {
                const Cell shown = cell(row, column);
                texts << QStringLiteral("%1|%2|%3")
                             .arg(shown->text())
                             .arg(Bold(shown))
                             .arg(static_cast<int>(shown->checkState()));
            }
        }
        return texts;
    }

    void activate()
    {
        // Key sequences reach the window's shortcuts only when it is the active window.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

private slots:
    void init()
    {
        // Every refused key calls the beep hook. Counting the calls lets a case check that a key
        // was refused audibly.
        savedBeep_ = SetBeep([this] { ++beeps_; });
        beeps_ = 0;
        // The shipped town, for variants of routes.
        folder_ = ShippedTownCopy();
        QVERIFY(folder_);
        forms_ = std::make_unique<BothForms>();
        // The results form is attached so that the form's calculate button writes its labels,
        // which some cases read.
        forms_->form1->AttachResultsForm(forms_->form2.get());
        forms_->form1->show();
        openWindow();
    }

    void cleanup()
    {
        // The window goes first, as it was attached to the input form; the folder goes last, after
        // everything opened on it.
        window_.reset();
        forms_.reset();
        folder_.reset();
        SetBeep(savedBeep_);
    }

    void theFirstColumnIsTheForm()
    {
        // A new window has only the form's column.
        QCOMPARE(window_->ColumnCount(), 1);
        const CostInputs form = forms_->form1->GatherInputs();
        for (const InputField& field : InputFields())
            QCOMPARE(inputCell(field.Member, 0)->text(), Utf8(form.*field.Member));
        expectSingleRun(0);
        // Edited in the form only, and it follows the form.
        QVERIFY(!(inputCell(&CostInputs::FuelPrice, 0)->flags() & Qt::ItemIsEditable));
        // Typing in the form's field updates column 0 and recomputes it straight away, without any
        // action in the window.
        formField(&CostInputs::FuelPrice)->setText(QStringLiteral("20"));
        QCOMPARE(inputCell(&CostInputs::FuelPrice, 0)->text(), QStringLiteral("20"));
        expectSingleRun(0);
        // The delete action stays disabled while only the form's column is selected.
        QVERIFY(!window_->findChild<QAction*>("DeleteVariantAction")->isEnabled());
    }

    void theFirstColumnFollowsTheDocument_data() { AddRows<FollowRow>(kFollowRows); }
    void theFirstColumnFollowsTheDocument()
    {
        const FollowRow& row = CurrentRow<FollowRow>(kFollowRows);
        // InputsChanged from the form and dataChanged from the grid's model must both fire exactly
        // recomputed times.
        QSignalSpy told(forms_->form1.get(), &TForm1::InputsChanged);
        QSignalSpy computed(grid()->model(), &QAbstractItemModel::dataChanged);
        row.change(*forms_->form1);
        QCOMPARE(told.size(), row.recomputed);
        QCOMPARE(computed.size(), row.recomputed);
        // The column is held against the form's document, not against its widgets; PutRouteMileage
        // sets the document's mileage and count.
        const CostInputs& document = forms_->form1->Document().Inputs();
        for (const InputField& field : InputFields())
            QCOMPARE(inputCell(field.Member, 0)->text(), Utf8(document.*field.Member));
        for (const CheckField& box : CheckFields())
            QCOMPARE(window_->VariantAt(0).Inputs.*box.Member, document.*box.Member);
        expectSingleRun(0);
    }

    void editsOfAVariant_data() { AddRows<EditRow>(kEditRows); }
    void editsOfAVariant()
    {
        const EditRow& row = CurrentRow<EditRow>(kEditRows);
        // Two added variants: column 1 is edited and column 2 stays an untouched copy. The new
        // column is selected, hence column 2.
        action("AddVariantAction");
        action("AddVariantAction");
        QCOMPARE(window_->ColumnCount(), 3);
        QCOMPARE(window_->SelectedColumn(), 2);
        const int edited = 1;
        typeInto(TVariantsForm::InputRow(row.field), edited, QString::fromUtf8(row.typed));
        QCOMPARE(inputCell(row.field, edited)->text(), QString::fromUtf8(row.held));
        QCOMPARE(window_->VariantAt(edited).Inputs.*row.field, std::string(row.held));
        // BusCountGiven is false only where the count follows students and seats.
        QCOMPARE(window_->VariantAt(edited).BusCountGiven, !row.busCountProposed);
        // The input is marked; the form's column and the untouched copy are not.
        QVERIFY(Bold(inputCell(row.field, edited)));
        QVERIFY(Tinted(inputCell(row.field, edited)));
        // The copy in column 2 matches the form, so neither cell is marked.
        for (const int unmarked : {0, 2}) {
            QVERIFY(!Bold(inputCell(row.field, unmarked)));
            QVERIFY(!Tinted(inputCell(row.field, unmarked)));
        }
        for (int column = 0; column < 3; ++column)
            expectSingleRun(column);
        const VariantScenario& scenario = window_->ScenarioAt(edited);
        QCOMPARE(scenario.Result.Outcome != CalcOutcome::Done, row.refused);
        // The refused column spans its results; the others still compute.
        QCOMPARE(grid()->rowSpan(TVariantsForm::ResultRow(0), edited) > 1, row.refused);
        QCOMPARE(window_->ScenarioAt(2).Result.Outcome, CalcOutcome::Done);
        QCOMPARE(window_->ScenarioAt(0).Result.Outcome, CalcOutcome::Done);
        if (row.refused)
            return;
        // A result that differs shows its difference, the one that does not
        // shows its text alone.
        const CostReport& base = window_->ScenarioAt(0).Result.Report;
        // For each result, column 1 is held against column 0's report.
        for (std::size_t k = 0; k < ResultFields().size(); ++k) {
            const ResultField& field = ResultFields()[k];
            const Cell item = cell(TVariantsForm::ResultRow(static_cast<int>(k)), 1);
            // Differing is judged on the texts; the difference text then comes from the model's
            // ResultDifferenceText.
            const bool differs = scenario.Result.Report.*field.Text != base.*field.Text;
            QCOMPARE(Bold(item), differs);
            QCOMPARE(item->text(),
                differs ? QStringLiteral("%1 (%2)").arg(Utf8(scenario.Result.Report.*field.Text),
                    Utf8(ResultDifferenceText(field, scenario.Result.Report, base)))
                        : Utf8(scenario.Result.Report.*field.Text));
        }
    }

    void keyFilterRefusesLetters()
    {
        action("AddVariantAction");
        // The letter between the digits is dropped and beeps once, leaving "22".
        typeInto(TVariantsForm::InputRow(&CostInputs::WorkDays), 1, QStringLiteral("2a2"));
        QCOMPARE(inputCell(&CostInputs::WorkDays, 1)->text(), QStringLiteral("22"));
        QCOMPARE(beeps_, 1);
    }

    void checkBoxOfAVariant()
    {
        action("AddVariantAction");
        // A new variant copies the form, where the conductor's box is ticked.
        const Cell conductor = inputCell(&CostInputs::ConductorSalary, 1);
        QCOMPARE(conductor->checkState(), Qt::Checked);
        // Unticking goes through the model as a click does, clearing WithConductor.
        conductor->setCheckState(Qt::Unchecked);
        QVERIFY(!window_->VariantAt(1).Inputs.WithConductor);
        QVERIFY(Bold(conductor));
        expectSingleRun(1);
        // Without a conductor the day costs less.
        QVERIFY(window_->ScenarioAt(1).Result.Report.MoneyDay
            < window_->ScenarioAt(0).Result.Report.MoneyDay);
        // The cost's difference shows as a negative bracket, "(-…".
        QVERIFY(cell(TVariantsForm::ResultRow(4), 1)->text().contains(QStringLiteral("(-")));
    }

    void deleteAndRename()
    {
        // Column 0 is selected before each add; the test then expects four columns.
        for (int k = 0; k < 3; ++k) {
            window_->SelectColumn(0);
            action("AddVariantAction");
        }
        QCOMPARE(window_->ColumnCount(), 4);
        window_->SelectColumn(2);
        // The spaces around the new name are trimmed before it is stored and shown.
        nameAnswer_ = QString::fromUtf8("  Дорогой бензин ");
        action("RenameVariantAction");
        QCOMPARE(header(2), QString::fromUtf8("Дорогой бензин"));
        QCOMPARE(window_->VariantAt(2).Name, std::string("Дорогой бензин"));
        // An empty name or a cancelled dialog keeps the name.
        nameAnswer_ = QStringLiteral("   ");
        action("RenameVariantAction");
        nameAnswer_.reset();
        action("RenameVariantAction");
        QCOMPARE(window_->VariantAt(2).Name, std::string("Дорогой бензин"));

        // Column 2 is selected, so deleting it moves the variant in column 3 into column 2.
        const std::string third = window_->VariantAt(3).Name;
        action("DeleteVariantAction");
        QCOMPARE(window_->ColumnCount(), 3);
        QCOMPARE(window_->VariantAt(2).Name, third);
        QCOMPARE(header(2), Utf8(third));
        // The form's column stays.
        window_->SelectColumn(0);
        QVERIFY(!window_->findChild<QAction*>("DeleteVariantAction")->isEnabled());
        // Calling the handler directly must also leave column 0 in place, not only the disabled
        // action.
        window_->DeleteVariantClick();
        QCOMPARE(window_->ColumnCount(), 3);
        // A new variant never takes a name a deleted one had.
        action("AddVariantAction");
        // The newest variant is held against every other column's name.
        for (int column = 0; column + 1 < window_->ColumnCount(); ++column)
            QVERIFY(window_->VariantAt(column).Name != window_->VariantAt(3).Name);
    }

    void sweepIntoVariants_data() { AddRows<SweepRow>(kSweepRows); }
    void sweepIntoVariants()
    {
        const SweepRow& row = CurrentRow<SweepRow>(kSweepRows);
        // Only a refused sweep should show a box, so the boxes seen so far are dropped.
        forms_->boxes->seen.clear();
        sweepAnswer_ = row.sweep;
        action("SweepAction");
        // The form's column plus one column per value of the sweep.
        QCOMPARE(window_->ColumnCount(), 1 + static_cast<int>(row.texts.size()));
        QCOMPARE(forms_->boxes->seen.size(), row.texts.empty() ? 1U : 0U);
        for (std::size_t k = 0; k < row.texts.size(); ++k) {
            const int column = 1 + static_cast<int>(k);
            QCOMPARE(window_->VariantAt(column).Inputs.*row.field, std::string(row.texts[k]));
            // A variant's name ends with the value it was given, e.g. "…400".
            QVERIFY(header(column).endsWith(QString::fromUtf8(row.texts[k])));
            expectSingleRun(column);
        }
    }

    void cancelledSweepAddsNothing()
    {
        // An empty answer stands for the dialog's Cancel.
        sweepAnswer_.reset();
        action("SweepAction");
        QCOMPARE(window_->ColumnCount(), 1);
    }

    void variantIntoTheForm()
    {
        action("AddVariantAction");
        // Students typed in the variant leave its bus count proposed, so the scenario's count is
        // the model's.
        typeInto(TVariantsForm::InputRow(&CostInputs::Students), 1, QStringLiteral("600"));
        typeInto(TVariantsForm::InputRow(&CostInputs::FuelPrice), 1, QStringLiteral("16,1"));
        inputCell(&CostInputs::Depreciation, 1)->setCheckState(Qt::Unchecked);
        // The scenario's inputs, with the proposed count, are what the form must receive, since
        // the form has no proposed count of its own.
        const CostInputs wanted = window_->ScenarioAt(1).Inputs;
        // The flag is false because Students was typed, which proposes the count; the result is
        // the form's expected results.
        const CalcResult single = SingleRun(window_->VariantAt(1).Inputs, false);
        action("ToFormAction");
        const CostInputs form = forms_->form1->GatherInputs();
        for (const InputField& field : InputFields())
            QCOMPARE(form.*field.Member, wanted.*field.Member);
        for (const CheckField& box : CheckFields())
            QCOMPARE(form.*box.Member, wanted.*box.Member);
        // 600 students with the form's other inputs lead to a proposed count of 12.
        QCOMPARE(form.BusCount, std::string("12"));
        // The form's column follows it: nothing differs any more.
        for (int row = 0; row < TVariantsForm::RowCount(); ++row)
            QVERIFY(!Bold(cell(row, 1)));
        // The form computes what the column showed, once it has warned
        // that the bus count changed since it started.
        auto* calculate = forms_->form1->findChild<QPushButton*>("Button1");
        forms_->boxes->seen.clear();
        // The first click only warns, with one box, that the bus count changed.
        calculate->click();
        QCOMPARE(forms_->boxes->seen.size(), 1U);
        // The second click computes with no further box, so the results form shows the single
        // run's texts.
        calculate->click();
        QCOMPARE(forms_->boxes->seen.size(), 1U);
        for (const ResultField& field : ResultFields())
            QCOMPARE(forms_->form2->findChild<QLabel*>(field.Control)->text(),
                Utf8(single.Report.*field.Text));
    }

    void variantIntoTheFormFollowsTheRefusals_data() { AddRows<ToFormRow>(kToFormRows); }
    void variantIntoTheFormFollowsTheRefusals()
    {
        const ToFormRow& row = CurrentRow<ToFormRow>(kToFormRows);
        // Without mars.dat the routes have no roads; the box must then name the routes' fault.
        if (!row.routeFile)
            QVERIFY(QFile::remove(folder_->filePath(QStringLiteral("mars.dat"))));
        const QString path = folder_->filePath(QStringLiteral("plan.json"));
        QVERIFY(WriteFile(path, QByteArray(R"({"variants": [)") + row.variant + "]}", false));
        // The variant from the file is column 1; column 0 stays the form.
        QVERIFY(window_->OpenFile(path));
        window_->SelectColumn(1);
        // Taken before the action so that a refusal can be shown to change no field.
        const CostInputs before = forms_->form1->GatherInputs();
        const VariantScenario scenario = window_->ScenarioAt(1);
        forms_->boxes->seen.clear();
        action("ToFormAction");
        const CostInputs after = forms_->form1->GatherInputs();
        if (row.says) {
            QCOMPARE(forms_->boxes->seen.size(), 1U);
            QVERIFY2(forms_->boxes->seen[0].text.startsWith(QString::fromUtf8(row.says)),
                qPrintable(forms_->boxes->seen[0].text));
            // The route file's name is the one word not Russian.
            QCOMPARE(FirstLatinText({forms_->boxes->seen[0].text}, {"mars", "dat"}), QString());
            // The form is as it was, field by field.
            for (const InputField& field : InputFields()) {
                QCOMPARE(after.*field.Member, before.*field.Member);
                QCOMPARE(formField(field.Member)->text(), Utf8(before.*field.Member));
            }
            return;
        }
        QCOMPARE(forms_->boxes->seen.size(), 0U);
        QCOMPARE(scenario.Result.Outcome, CalcOutcome::Done);
        for (const InputField& field : InputFields()) {
            // A transfer writes the scenario's inputs, so a variant of routes brings its mileage
            // and bus count as computed.
            QCOMPARE(after.*field.Member, scenario.Inputs.*field.Member);
            QCOMPARE(formField(field.Member)->text(), Utf8(scenario.Inputs.*field.Member));
        }
        // The form's column is the variant now.
        for (const InputField& field : InputFields())
            QCOMPARE(inputCell(field.Member, 0)->text(), Utf8(scenario.Inputs.*field.Member));
        // The form computes what the column showed; a mileage of routes
        // fits its bus count, so the guard has nothing to warn of.
        forms_->form1->findChild<QPushButton*>("Button1")->click();
        // The mileage of routes comes with its bus count, so the warning box of the other case
        // does not appear.
        QCOMPARE(forms_->boxes->seen.size(), 0U);
        for (const ResultField& field : ResultFields())
            QCOMPARE(forms_->form2->findChild<QLabel*>(field.Control)->text(),
                Utf8(scenario.Result.Report.*field.Text));
    }

    void variantFromTheRoutes_data() { AddRows<RoutesRow>(kRoutesRows); }
    void variantFromTheRoutes()
    {
        const RoutesRow& row = CurrentRow<RoutesRow>(kRoutesRows);
        // This row deletes the route file, so no route has roads.
        if (!row.routeFile)
            QVERIFY(QFile::remove(folder_->filePath(QStringLiteral("mars.dat"))));
        std::unique_ptr<TRoutesForm> planner;
        if (row.plannerOpen) {
            planner = std::make_unique<TRoutesForm>(folder_->path().toStdString());
            // With these buses the planner's counts win over spreading the typed bus count.
            planner->PutBuses({1, 0, 0, 0, 0, 3});
        }
        // The lambda captures planner by reference and returns null when the planner is not open,
        // which makes the window spread the variant's count itself.
        window_->AttachRoutesForm([&planner] { return planner.get(); });
        action("AddVariantAction");
        // The variant's count is typed before "Из маршрутов", which spreads it.
        typeInto(
            TVariantsForm::InputRow(&CostInputs::BusCount), 1, QString::fromUtf8(row.busCount));
        forms_->boxes->seen.clear();
        action("FromRoutesAction");
        const Variant& variant = window_->VariantAt(1);
        QCOMPARE(forms_->boxes->seen.size(), row.buses ? 0U : 1U);
        // Only a case that succeeds stores route buses on the variant.
        QCOMPARE(variant.RouteBuses.has_value(), row.buses != nullptr);
        if (row.buses)
            QCOMPARE(*variant.RouteBuses, std::string(row.buses));
        // The form's column never gets route buses from this action.
        QVERIFY(!window_->VariantAt(0).RouteBuses);
        if (!row.buses)
            return;
        // The mileage and the count are the planner's sum of the routes.
        const PlanningTown town = loadPlanningTown(folder_->path().toStdString());
        RouteBuses buses {};
        int64_t total = 0;
        const QStringList counts = QString::fromUtf8(row.buses).split(QLatin1Char(','));
        // The counts are read into one RouteBuses entry per route; their sum is the bus count the
        // scenario must hold.
        for (int route = 0; route < routeCountInTable; ++route) {
            buses[static_cast<std::size_t>(route)] = counts[route].toInt();
            total += counts[route].toInt();
        }
        // The planner's own sum of the routes' mileage gives the field text and the formula to
        // hold the window against.
        const RouteMileage mileage = routeMileage(town.scene, town.routes, buses);
        const VariantScenario& scenario = window_->ScenarioAt(1);
        QCOMPARE(scenario.Result.Outcome, CalcOutcome::Done);
        QCOMPARE(scenario.Inputs.MileageAll, mileage.fieldText);
        QCOMPARE(scenario.Inputs.BusCount, std::to_string(total));
        QCOMPARE(inputCell(&CostInputs::MileageAll, 1)->text(), Utf8(mileage.fieldText));
        // An input taken from the routes is shown italic, with the formula in its tooltip.
        QVERIFY(inputCell(&CostInputs::MileageAll, 1)->font().italic());
        QVERIFY(inputCell(&CostInputs::MileageAll, 1)->toolTip().contains(Utf8(mileage.formula)));
        // Typing a mileage makes it a variant of its own fields again.
        typeInto(TVariantsForm::InputRow(&CostInputs::MileageAll), 1, QStringLiteral("100"));
        QVERIFY(!window_->VariantAt(1).RouteBuses);
        QCOMPARE(window_->VariantAt(1).Inputs.BusCount, std::to_string(total));
        QCOMPARE(window_->ScenarioAt(1).Inputs.MileageAll, std::string("100"));
    }

    void saveAndReopen()
    {
        // Variants of each kind the file holds: a decimal comma, a cleared
        // box, a proposed count, a variant of routes, a new name.
        action("AddVariantAction");
        // A decimal comma with two places, to be read back as the same text.
        typeInto(TVariantsForm::InputRow(&CostInputs::FuelPrice), 1, QStringLiteral("15,55"));
        inputCell(&CostInputs::ConductorSalary, 1)->setCheckState(Qt::Unchecked);
        // Column 0 is selected so the next variant copies the form, not column 1.
        window_->SelectColumn(0);
        action("AddVariantAction");
        typeInto(TVariantsForm::InputRow(&CostInputs::Students), 2, QStringLiteral("700"));
        window_->RenameVariant(2, QString::fromUtf8("700 студентов"));
        action("AddVariantAction");
        // The third variant, a copy of the form, gets its buses from the routes.
        action("FromRoutesAction");
        const QString path = folder_->filePath(QStringLiteral("plan.json"));
        QVERIFY(window_->SaveFile(path));
        std::vector<Variant> saved;
        std::vector<VariantScenario> computed;
        // Copies are taken, since the window is destroyed before the file is read back.
        for (int column = 1; column < window_->ColumnCount(); ++column) {
            saved.push_back(window_->VariantAt(column));
            computed.push_back(window_->ScenarioAt(column));
        }
        QCOMPARE(saved.size(), 3U);

        // Read back into a window with other variants: they give way.
        window_.reset();
        openWindow();
        action("AddVariantAction");
        action("AddVariantAction");
        action("AddVariantAction");
        action("AddVariantAction");
        QVERIFY(window_->OpenFile(path));
        QCOMPARE(window_->ColumnCount(), 1 + static_cast<int>(saved.size()));
        for (std::size_t k = 0; k < saved.size(); ++k) {
            const int column = 1 + static_cast<int>(k);
            const Variant& read = window_->VariantAt(column);
            QCOMPARE(read.Name, saved[k].Name);
            QCOMPARE(header(column), Utf8(saved[k].Name));
            QCOMPARE(read.BusCountGiven, saved[k].BusCountGiven);
            // The route buses survive the file, and so does whether the count was given or
            // proposed.
            QCOMPARE(read.RouteBuses, saved[k].RouteBuses);
            const VariantScenario& scenario = window_->ScenarioAt(column);
            for (const InputField& field : InputFields())
                QCOMPARE(scenario.Inputs.*field.Member, computed[k].Inputs.*field.Member);
            for (const CheckField& box : CheckFields())
                QCOMPARE(scenario.Inputs.*box.Member, computed[k].Inputs.*box.Member);
            QCOMPARE(scenario.Result.Outcome, computed[k].Result.Outcome);
            // The inputs are compared as computed, so a proposed count and the route mileage must
            // come out the same.
            QCOMPARE(
                scenario.Result.Report.MoneyMonthText, computed[k].Result.Report.MoneyMonthText);
        }
        // No box was shown by the save or by the open.
        QCOMPARE(forms_->boxes->seen.size(), 0U);
    }

    void refusedVariantsOfRoutes_data() { AddRows<RouteRefusalRow>(kRouteRefusalRows); }
    void refusedVariantsOfRoutes()
    {
        const RouteRefusalRow& row = CurrentRow<RouteRefusalRow>(kRouteRefusalRows);
        if (!row.routeFile)
            QVERIFY(QFile::remove(folder_->filePath(QStringLiteral("mars.dat"))));
        const QString path = folder_->filePath(QStringLiteral("plan.json"));
        QVERIFY(WriteFile(path,
            QByteArray(R"({"variants": [{"name": "b", "inputs": {"students": "500"}}, )")
                + row.variant + "]}",
            false));
        QVERIFY(window_->OpenFile(path));
        // The form, "b" and the refused variant.
        QCOMPARE(window_->ColumnCount(), 3);
        const QString says = cell(TVariantsForm::ResultRow(0), 2)->text();
        if (row.routeFile)
            QCOMPARE(says, QString::fromUtf8(row.says));
        // Then the checker's own lines follow.
        else
            QVERIFY2(says.startsWith(QString::fromUtf8(row.says))
                    && says.size() > QString::fromUtf8(row.says).size(),
                qPrintable(says));
        // The refusal spans the result rows, while the form's column and "b" still compute.
        QVERIFY(grid()->rowSpan(TVariantsForm::ResultRow(0), 2) > 1);
        for (const int computed : {0, 1}) {
            QCOMPARE(window_->ScenarioAt(computed).Result.Outcome, CalcOutcome::Done);
            expectSingleRun(computed);
        }
    }

    void saveFailures()
    {
        // Nothing but the form's column: nothing to save.
        const QString path = folder_->filePath(QStringLiteral("plan.json"));
        // A window with no variant of its own has nothing to write, and no file is created.
        QVERIFY(!window_->SaveFile(path));
        QVERIFY(!QFile::exists(path));
        action("AddVariantAction");
        // The folder "missing" does not exist in the case's folder, so the write fails.
        const QString nowhere = folder_->filePath(QStringLiteral("missing/plan.json"));
        QVERIFY(!window_->SaveFile(nowhere));
        // Both failures show a box; the second names the folder and the path.
        QCOMPARE(forms_->boxes->seen.size(), 2U);
        QCOMPARE(forms_->boxes->seen[1].icon, QMessageBox::Critical);
        QCOMPARE(forms_->boxes->seen[1].text,
            QString::fromUtf8("Варианты не сохранены: папки нет (%1)").arg(nowhere));
    }

    void badFilesDoNotOpen_data() { AddRows<BadFileRow>(kBadFileRows); }
    void badFilesDoNotOpen()
    {
        const BadFileRow& row = CurrentRow<BadFileRow>(kBadFileRows);
        const QString path = folder_->filePath(QStringLiteral("plan.json"));
        if (row.content)
            QVERIFY(WriteFile(path, QByteArray(row.content), false));
        action("AddVariantAction");
        // A failed open keeps the form and the one added variant.
        QVERIFY(!window_->OpenFile(path));
        // The variants on show stay.
        QCOMPARE(window_->ColumnCount(), 2);
        QCOMPARE(forms_->boxes->seen.size(), 1U);
        QCOMPARE(forms_->boxes->seen[0].icon, QMessageBox::Critical);
        // The box joins the common "not read" prefix and the row's reason, with the path filled in
        // for %1.
        QCOMPARE(forms_->boxes->seen[0].text,
            QString::fromUtf8("Варианты не прочитаны: ") + QString::fromUtf8(row.says).arg(path));
    }

    void resultDifferencesInTheModelsPattern()
    {
        // Against a report of zeros the difference is the value itself: it
        // must read as the model's own text of the value.
        const CostReport zero;
        // Three counts of students give different reports, so the check is not tied to one set of
        // values.
        for (const char* students : {"450", "451", "97"}) {
            CostInputs inputs;
            inputs.Students = students;
            const CalcResult result = SingleRun(inputs, false);
            QCOMPARE(result.Outcome, CalcOutcome::Done);
            for (const ResultField& field : ResultFields()) {
                const std::string difference = ResultDifferenceText(field, result.Report, zero);
                // Against zero every difference is positive, so it starts with '+'.
                QCOMPARE(difference.front(), '+');
                // Without its sign, and with the roubles unit added by WithRoubles, the difference
                // must equal the model's own text of the value.
                QCOMPARE(WithRoubles(difference.substr(1)), result.Report.*field.Text);
                // The reverse difference is the same digits with '-'.
                QCOMPARE(
                    ResultDifferenceText(field, zero, result.Report), "-" + difference.substr(1));
            }
        }
    }

    void countsFarApartDifferAsNumbers()
    {
        // The pass prices at both ends of a count's range.
        CostReport high;
        CostReport low;
        high.TicketPrice = std::numeric_limits<int64_t>::max();
        low.TicketPrice = -std::numeric_limits<int64_t>::max();
        const ResultField& pass = *ResultFieldByControl("iresTicketPrice");
        QCOMPARE(ResultDifferenceText(pass, high, low), std::string("+18446744073709551600"));
        QCOMPARE(ResultDifferenceText(pass, low, high), std::string("-18446744073709551600"));
        // 9000000000000000001 fits int64; the expected text keeps every digit, down to the final
        // 1.
        high.TicketPrice = 9'000'000'000'000'000'001;
        low.TicketPrice = 0;
        QCOMPARE(ResultDifferenceText(pass, high, low), std::string("+9000000000000000001"));
    }

    void departureDifferences_data() { AddRows<DepartureDifferenceRow>(kDepartureDifferenceRows); }
    void departureDifferences()
    {
        const DepartureDifferenceRow& row
            = CurrentRow<DepartureDifferenceRow>(kDepartureDifferenceRows);
        // DepartureDifferenceText gets the minutes of the variant first and the base second.
        QCOMPARE(DepartureDifferenceText(row.minutes, row.baseMinutes), std::string(row.text));
    }

    void chartOfTheChosenResult()
    {
        // The sweep adds columns 1 to 3, for 400, 450 and 500 students.
        sweepAnswer_ = "students=400..500/50";
        action("SweepAction");
        // No working days refuses column 2, so it gets no bar.
        typeInto(TVariantsForm::InputRow(&CostInputs::WorkDays), 2, QStringLiteral("0"));
        // Choice 5 is ResultFields()[5], which names the chart; the bars are held against
        // MoneyMonth.
        window_->ChartChoice()->setCurrentIndex(5);
        auto* view = window_->findChild<QChartView*>("VariantsChart");
        QVERIFY(view);
        QCOMPARE(view->chart()->title(), QString::fromUtf8(ResultFields()[5].Caption));
        const auto* series = qobject_cast<QBarSeries*>(view->chart()->series().front());
        QVERIFY(series);
        // The refused variant has no bar; the others have their month.
        const QBarSet* bars = series->barSets().front();
        QCOMPARE(bars->count(), 3);
        // The bars are for the columns that computed: the form, 400 and 500 students.
        const int columns[] = {0, 1, 3};
        for (int k = 0; k < 3; ++k)
            QCOMPARE(bars->at(k), window_->ScenarioAt(columns[k]).Result.Report.MoneyMonth);
    }

    void textsFitTheirColumns()
    {
        // A month's cost in the tens of thousands, with its difference.
        sweepAnswer_ = "students=450..2450/1000";
        action("SweepAction");
        // A refused column's message spans rows and wraps, so its cells are skipped.
        typeInto(TVariantsForm::InputRow(&CostInputs::WorkDays), 2, QStringLiteral("0"));
        for (int column = 0; column < window_->ColumnCount(); ++column) {
            const int width = grid()->columnWidth(column);
            for (int row = 0; row < TVariantsForm::RowCount(); ++row) {
                const Cell item = cell(row, column);
                // A message wraps in the rows it spans.
                if (grid()->rowSpan(row, column) > 1)
                    continue;
                // Each one-row cell's text, in the cell's own font, must fit within the column's
                // width.
                const int needed = QFontMetrics(item->font()).horizontalAdvance(item->text());
                QVERIFY2(needed < width,
                    qPrintable(QStringLiteral("%1 in %2 px").arg(item->text()).arg(width)));
            }
        }
    }

    void formColumnStaysInView()
    {
        // Ten variants, 100 to 1000, add more columns than the window shows.
        sweepAnswer_ = "students=100..1000/100";
        action("SweepAction");
        window_->SelectColumn(window_->ColumnCount() - 1);
        // Selecting the last column scrolls the grid horizontally.
        QVERIFY(grid()->horizontalScrollBar()->value() > 0);
        // "FormColumn" is a view of its own inside the grid, which keeps column 0 in view while
        // the rest scrolls.
        auto* form = grid()->findChild<QTableView*>("FormColumn");
        QVERIFY(form && form->isVisible());
        // It sits just right of the vertical header and the frame, where column 0 starts
        // unscrolled.
        QCOMPARE(form->x(), grid()->verticalHeader()->width() + grid()->frameWidth());
        QVERIFY(form->width() >= grid()->columnWidth(0));
        QCOMPARE(form->model()->data(form->model()->index(0, 0)).toString(), cell(0, 0)->text());
        // The variant brought into view is not under it.
        const QRect last
            = grid()->visualRect(grid()->model()->index(0, window_->ColumnCount() - 1));
        QVERIFY(last.left() >= form->width());
        QVERIFY(last.right() <= grid()->viewport()->width());
        window_->SelectColumn(1);
        // Selecting column 1 scrolls it back out from under the overlay.
        QVERIFY(grid()->visualRect(grid()->model()->index(0, 1)).left() >= form->width());
    }

    void sweepDialogAsksInTheFieldsWords()
    {
        // The system's dialog, answered as a user answers it.
        std::optional<std::string> asked;
        // A zero timer runs once the dialog's own event loop has started, so the dialog is by then
        // the active modal widget.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* fields = dialog->findChild<QComboBox*>("SweepField");
            // The field is chosen by the caption a user reads, and the dialog turns it into the
            // key fuel-price.
            fields->setCurrentIndex(
                fields->findText(QString::fromUtf8(InputFieldOf(&CostInputs::FuelPrice)->Caption)));
            dialog->findChild<QLineEdit*>("SweepRange")->setText(QStringLiteral("14..15/0,5"));
            dialog->accept();
        });
        asked = SystemVariantsDialogs().SweepText(window_.get());
        // The answer joins field and range with '=', keeping the comma in the step.
        QCOMPARE(asked.value_or("none"), std::string("fuel-price=14..15/0,5"));
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // A rejected dialog returns no text.
            dialog->reject();
        });
        QVERIFY(!SystemVariantsDialogs().SweepText(window_.get()));
    }

    void everyTextIsRussian()
    {
        // A sweep, a refused variant, a message: every text on show.
        sweepAnswer_ = "class-start=07:30..07:45/15";
        action("SweepAction");
        typeInto(TVariantsForm::InputRow(&CostInputs::WorkDays), 1, QStringLiteral("0"));
        // A refused sweep with no step, for its message box.
        sweepAnswer_ = "students=1..1000";
        action("SweepAction");
        QStringList texts;
        for (const SeenBox& box : forms_->boxes->seen)
            texts << box.text;
        // Titles, actions and their tooltips, headers, cells and tooltips, chart choices, labels
        // and the chart's title.
        texts << window_->windowTitle();
        for (const QAction* action : window_->findChildren<QAction*>())
            texts << action->text() << action->toolTip();
        for (int column = 0; column < grid()->model()->columnCount(); ++column)
            texts << header(column);
        for (int row = 0; row < grid()->model()->rowCount(); ++row) {
            texts << grid()->model()->headerData(row, Qt::Vertical).toString();
            for (int column = 0; column < grid()->model()->columnCount(); ++column)
                texts << cell(row, column)->text() << cell(row, column)->toolTip();
        }
        for (int k = 0; k < window_->ChartChoice()->count(); ++k)
            texts << window_->ChartChoice()->itemText(k);
        for (const QLabel* label : window_->findChildren<QLabel*>())
            texts << label->text();
        texts << window_->findChild<QChartView*>("VariantsChart")->chart()->title();
        // Only the refused sweep showed a box.
        QVERIFY(forms_->boxes->seen.size() == 1);
        // FirstLatinText returns the first text holding Latin letters, empty if there is none.
        const QString latin = FirstLatinText(texts);
        QVERIFY2(latin.isEmpty(), qPrintable(latin));
    }

    void undoAndRedoByKeys_data() { AddRows<UndoRow>(kUndoRows); }
    void undoAndRedoByKeys()
    {
        const UndoRow& row = CurrentRow<UndoRow>(kUndoRows);
        // One variant first, so the edits of column 1 have a column to work on.
        action("AddVariantAction");
        // The keys reach the window's undo and redo only when it is active.
        activate();
        const QStringList before = shownGrid();
        row.edit(*window_);
        const QStringList after = shownGrid();
        QVERIFY(after != before);
        QVERIFY(window_->findChild<QAction*>("UndoAction")->isEnabled());
        // A fresh edit leaves nothing to redo.
        QVERIFY(!window_->findChild<QAction*>("RedoAction")->isEnabled());
        // Each column its single run again (a variant of routes is the
        // routes' run, held against its own case elsewhere).
        const auto eachColumnItsRun = [this] {
            for (int column = 0; column < window_->ColumnCount(); ++column)
                if (!window_->VariantAt(column).RouteBuses)
                    expectSingleRun(column);
        };
        // Ctrl+Z must bring back every text, mark and box shown before the edit.
        QTest::keySequence(grid(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(shownGrid(), before);
        eachColumnItsRun();
        QTest::keySequence(grid(), row.redo);
        QCOMPARE(shownGrid(), after);
        eachColumnItsRun();
    }

    void unsavedWorkIsAskedAbout_data() { AddRows<UnsavedRow>(kUnsavedRows); }
    void unsavedWorkIsAskedAbout()
    {
        const UnsavedRow& row = CurrentRow<UnsavedRow>(kUnsavedRows);
        const QString path = folder_->filePath(QStringLiteral("plan.json"));
        const QString other = folder_->filePath(QStringLiteral("other.json"));
        // other.json holds one variant named "Из файла", which an open that goes on shows in
        // column 1.
        QVERIFY(WriteFile(other, R"({"variants": [{"name": "Из файла", "inputs": {}}]})", false));
        action("AddVariantAction");
        // Saved once under a name, or (for the name not given) never.
        if (!row.saveDialogCancelled)
            QVERIFY(window_->SaveFile(path));
        if (row.edited)
            action("AddVariantAction");
        const int columns = window_->ColumnCount();
        // The open dialog answers with other.json. The save dialog gives plan.json, or nothing for
        // the row whose name is not given.
        window_->SetDialogs({
            [other](QWidget*) { return other; },
            [&row, path](QWidget*) { return row.saveDialogCancelled ? QString() : path; },
            [](QWidget*) { return std::optional<std::string>(); },
            [](QWidget*, const QString&) { return std::optional<QString>(); },
        });
        forms_->boxes->seen.clear();
        if (row.answer != QMessageBox::NoButton)
            forms_->boxes->answers = {row.answer};
        bool wentOn = false;
        if (std::string(row.how) == "close") {
            // QWidget::close returns false when the close event is refused, and the window then
            // stays visible.
            wentOn = window_->close();
            QCOMPARE(window_->isVisible(), !wentOn);
        } else {
            action("OpenAction");
            // The open went on only if the file's variant replaced the columns.
            wentOn = window_->ColumnCount() == 2 && window_->VariantAt(1).Name == "Из файла";
            if (!wentOn)
                QCOMPARE(window_->ColumnCount(), columns);
        }
        QCOMPARE(wentOn, row.goesOn);
        QCOMPARE(forms_->boxes->seen.size(), row.answer != QMessageBox::NoButton ? 1U : 0U);
        if (row.answer != QMessageBox::NoButton) {
            const SeenBox& box = forms_->boxes->seen.front();
            QCOMPARE(box.icon, QMessageBox::Question);
            QCOMPARE(box.text, QString::fromUtf8("Варианты изменены. Сохранить изменения?"));
            // Sorted so that the order of the buttons on the box does not matter.
            QStringList buttons = box.buttons;
            buttons.sort();
            QStringList expected = {QString::fromUtf8("Сохранить"),
                QString::fromUtf8("Не сохранять"), QString::fromUtf8("Отмена")};
            expected.sort();
            QCOMPARE(buttons, expected);
        }
        // The file holds the variant added last only when saved.
        if (!row.saveDialogCancelled) {
            // The path goes through QFile::encodeName, as the file name is passed to the reader.
            const VariantsReading reading = ReadVariantsFile(QFile::encodeName(path).toStdString());
            QVERIFY(reading.Ok());
            // The added variant after the save reaches the file only through Save.
            QCOMPARE(reading.Variants.size(), row.fileHasTheEdit ? 2U : 1U);
        } else {
            // The case never saved, and the Save it answered gave no name, so no file was written.
            QVERIFY(!QFile::exists(path));
        }
    }

    void titleShowsTheFileAndUnsavedWork_data() { AddRows<TitleRow>(kTitleRows); }
    void titleShowsTheFileAndUnsavedWork()
    {
        const TitleRow& row = CurrentRow<TitleRow>(kTitleRows);
        const QString path = folder_->filePath(QStringLiteral("plan.json"));
        // Steps run in order; the switch ignores a letter it does not know.
        for (const char* step = row.steps; *step; ++step) {
            switch (*step) {
            case 'a':
                action("AddVariantAction");
                break;
            case 's':
                QVERIFY(window_->SaveFile(path));
                break;
            case 'u':
                action("UndoAction");
                break;
            case 'o':
                QVERIFY(window_->OpenFile(path));
                break;
            }
        }
        QCOMPARE(window_->windowTitle(), QString::fromUtf8(row.title));
        QCOMPARE(window_->isWindowModified(), row.modified);
    }

    void everyActionIsInAMenuWithItsLetter()
    {
        QMenuBar* bar = window_->menuBar();
        QList<QChar> menuLetters;
        QList<QAction*> inMenus;
        // Each menu of the menu bar has a letter, none used twice.
        for (QAction* menuAction : bar->actions()) {
            const QChar letter = AcceleratorOf(menuAction->text());
            QVERIFY2(
                !letter.isNull() && !menuLetters.contains(letter), qPrintable(menuAction->text()));
            menuLetters << letter;
            // Letters are unique within one menu only, so two menus may share a letter.
            QList<QChar> itemLetters;
            for (QAction* item : menuAction->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                const QChar itemLetter = AcceleratorOf(item->text());
                QVERIFY2(!itemLetter.isNull() && !itemLetters.contains(itemLetter),
                    qPrintable(item->text()));
                itemLetters << itemLetter;
                inMenus << item;
            }
        }
        // Every tool on the toolbar must also be reachable from a menu.
        auto* tools = window_->findChild<QToolBar*>("VariantsTools");
        for (QAction* tool : tools->actions())
            if (!tool->isSeparator())
                QVERIFY2(inMenus.contains(tool), qPrintable(tool->text()));
    }

    void usualKeysTakeTheirActions_data() { AddRows<ShortcutRow>(kShortcutRows); }
    void usualKeysTakeTheirActions()
    {
        const ShortcutRow& row = CurrentRow<ShortcutRow>(kShortcutRows);
        // Something to undo and redo, a file to save into.
        action("AddVariantAction");
        action("AddVariantAction");
        action("UndoAction");
        // Saved under a name, so Save has a file, and Close meets nothing unsaved and asks no
        // question.
        QVERIFY(window_->SaveFile(folder_->filePath(QStringLiteral("plan.json"))));
        // Dialogs that answer nothing, so the keys of Open and Save as finish at once.
        window_->SetDialogs({
            [](QWidget*) { return QString(); },
            [](QWidget*) { return QString(); },
            [](QWidget*) { return std::optional<std::string>(); },
            [](QWidget*, const QString&) { return std::optional<QString>(); },
        });
        activate();
        auto* taken = window_->findChild<QAction*>(row.action);
        QVERIFY(taken);
        QSignalSpy triggered(taken, &QAction::triggered);
        // The key goes to the grid, the widget with focus, as a user's would.
        QTest::keySequence(grid(), row.key);
        QCOMPARE(triggered.count(), 1);
    }

    void typingOverASelectedCellReplacesIt_data() { AddRows<TypedOverRow>(kTypedOverRows); }
    void typingOverASelectedCellReplacesIt()
    {
        const TypedOverRow& row = CurrentRow<TypedOverRow>(kTypedOverRows);
        action("AddVariantAction");
        activate();
        const QModelIndex index = grid()->model()->index(TVariantsForm::InputRow(row.field), 1);
        grid()->setCurrentIndex(index);
        grid()->setFocus();
        const QString typed = QString::fromUtf8(row.typed);
        // The first key opens the cell's editor; the rest go to it.
        QTest::keyClick(grid(), typed[0].toLatin1());
        auto* edit = qobject_cast<QLineEdit*>(grid()->indexWidget(index));
        QVERIFY(edit);
        // The other keys go to the editor, through the same filters as typing in it.
        QTest::keyClicks(edit, typed.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The old text is gone: the cell holds only what was typed and kept.
        QCOMPARE(cell(index.row(), 1)->text(), QString::fromUtf8(row.held));
        QCOMPARE(window_->VariantAt(1).Inputs.*row.field, std::string(row.held));
    }

    void opensWithinTheScreen()
    {
        const QRect room = window_->screen()->availableGeometry();
        // The whole frame, title bar included, must lie within the screen's available area.
        QVERIFY2(room.contains(window_->frameGeometry()),
            qPrintable(QStringLiteral("%1x%2 on %3x%4")
                           .arg(window_->frameGeometry().width())
                           .arg(window_->frameGeometry().height())
                           .arg(room.width())
                           .arg(room.height())));
    }

    void sweepBarsAreToldApart()
    {
        // As many bars as a sweep has when the names were all cut alike.
        sweepAnswer_ = "fuel-price=14..16/0,2";
        action("SweepAction");
        auto* view = window_->findChild<QChartView*>("VariantsChart");
        // The plot area has no width until the chart lays itself out, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(view->chart()->plotArea().width() > 0);
        auto* axis = qobject_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).front());
        QVERIFY(axis);
        const QStringList labels = axis->categories();
        // One category per column, the form's included.
        QCOMPARE(labels.size(), window_->ColumnCount());
        // Each label whole under its bar, and no two alike.
        const qreal room = view->chart()->plotArea().width() / labels.size();
        for (const QString& label : labels) {
            QVERIFY2(QFontMetrics(axis->labelsFont()).horizontalAdvance(label) < room,
                qPrintable(label));
            QCOMPARE(labels.count(label), 1);
        }
        // The form's bar is labelled "Форма", and the axis is titled with the swept field's
        // caption.
        QCOMPARE(labels.front(), QString::fromUtf8("Форма"));
        QCOMPARE(axis->titleText(), QString::fromUtf8("Цена одного литра бензина"));
    }

    void renameDialogShowsItsTitleWhole()
    {
        // What the dialog showed, read before it is answered.
        QString title;
        int width = 0;
        int needed = 0;
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            // Without a modal input dialog nothing is read, and the checks below fail on empty
            // values.
            if (!dialog)
                return;
            title = dialog->windowTitle();
            width = dialog->width();
            // Room for the title in a title bar's bold font beside its buttons.
            QFont bold = dialog->font();
            bold.setBold(true);
            // Room for three title-bar buttons of 32 pixels each, besides the bold title.
            constexpr int kTitleBarButtons = 3 * 32;
            needed = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarButtons;
            texts << title << dialog->labelText();
            for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                texts << button->text();
            // The name is typed after the dialog's texts are read, and the dialog is accepted.
            dialog->setTextValue(QString::fromUtf8("Дешёвый бензин"));
            dialog->accept();
        });
        const std::optional<QString> name
            = SystemVariantsDialogs().NewName(window_.get(), QString::fromUtf8("Вариант 1"));
        QCOMPARE(name.value_or(QString()), QString::fromUtf8("Дешёвый бензин"));
        QCOMPARE(title, QString::fromUtf8("Переименовать вариант"));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
        const QString latin = FirstLatinText(texts);
        QVERIFY2(latin.isEmpty(), qPrintable(latin));
    }

    void bothFormsOfferTheWindow_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("input form") << 1;
        QTest::newRow("results form") << 2;
    }
    void bothFormsOfferTheWindow()
    {
        QFETCH(int, form);
        // Without the variants window, Ctrl+B goes only to the form under test.
        window_.reset();
        // Form 1 is the input form and form 2 the results form; both must offer the item.
        QWidget* shown = forms_->form(form);
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        auto* item = shown->findChild<QAction*>("VariantsItem");
        QVERIFY(item);
        // The action is in the form's own actions, so its shortcut works however the form is
        // shown.
        QVERIFY(shown->actions().contains(item));
        QCOMPARE(item->text(), QString::fromUtf8("Варианты…"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        // No other item of the form answers the same key.
        for (const QAction* other : shown->actions())
            if (other != item)
                QVERIFY(other->shortcut() != item->shortcut());
        // The spy uses the SIGNAL macro, so the form's signal is found by name.
        QSignalSpy requested(shown, SIGNAL(VariantsRequested()));
        // The key goes to the focused widget, or to the form itself if nothing has focus.
        QTest::keyClick(
            shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(requested.count(), 1);
    }
};

// QTEST_MAIN runs each private slot, with its _data rows, between init and cleanup.
QTEST_MAIN(VariantsFormTest)
#include "variants_form_test.moc"
