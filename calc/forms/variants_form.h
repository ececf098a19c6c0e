#pragma once
// The variants window: the input form's inputs beside variants of them, one
// column each, with the model's results under every column and the cells
// that differ from the form's marked. The first column is the form itself:
// it follows the form's fields while the window is open and is edited only
// there. Each variant is computed as the batch computes it, so a column
// equals the single run of its inputs. The window shows a VariantSet
// (calc/variants/variant_set.h) through a VariantsModel; its edits, undo and
// file are the set's.

#include <QKeySequence>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "variant_differences.h"
#include "variant_scenario.h"
#include "variant_set.h"

class QComboBox;
class QTableView;
class TForm1;
class TRoutesForm;
class VariantsModel;

class QChartView;

// How the window asks the user; the system's dialogs unless replaced.
struct VariantsDialogs {
    // A file to read or write, or an empty text when cancelled.
    std::function<QString(QWidget* parent)> OpenPath;
    std::function<QString(QWidget* parent)> SavePath;
    // A sweep in the command line's words ("students=400..500/50"), or
    // nothing when cancelled.
    std::function<std::optional<std::string>(QWidget* parent)> SweepText;
    // A variant's new name, or nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& name)> NewName;
};

VariantsDialogs SystemVariantsDialogs();

// Above this many variants a sweep is refused: the columns stay readable.
inline constexpr int kMostSweepVariants = 50;
// Above this many a file is not opened: each variant is a column.
inline constexpr int kMostOpenedVariants = 500;

class TVariantsForm : public QMainWindow {
    Q_OBJECT
public:
    // Variants of routes read the town of `folder`, the working folder.
    explicit TVariantsForm(std::string folder, QWidget* parent = nullptr);
    ~TVariantsForm() override;

    // The form whose inputs are the first column and which "В форму"
    // fills; `routes` gives "Из маршрутов" the planner's buses when open.
    void AttachInputForm(TForm1* form);
    void AttachRoutesForm(std::function<TRoutesForm*()> routes) { RoutesForm = std::move(routes); }
    void SetDialogs(VariantsDialogs dialogs) { Dialogs = std::move(dialogs); }

    // The columns: 0 is the form's, the rest the variants.
    int ColumnCount() const { return Set.ColumnCount(); }
    const Variant& VariantAt(int column) const { return Set.At(column); }
    const VariantScenario& ScenarioAt(int column) const;
    const VariantSet& Variants() const { return Set; }
    int SelectedColumn() const;
    void SelectColumn(int column);
    QTableView* Grid() const { return Table; }
    QComboBox* ChartChoice() const { return ChartResult; }

    // The grid's rows: one per input field, then a heading, the results,
    // a heading and the departures.
    static int InputRow(std::string CostInputs::*member);
    static int ResultRow(int result);    // in the order of ResultFields()
    static int DepartureRow(int speed);  // in the order of kScheduleSpeedsKmh
    static int RowCount();

    // The toolbar's actions.
    void AddVariantClick();
    void DeleteVariantClick();
    void RenameVariantClick();
    void ToFormClick();
    void FromRoutesClick();
    void SweepClick();
    void OpenClick();
    // Into the file on show, or one asked for when there is none; false
    // when not saved.
    bool SaveClick();
    bool SaveAsClick();
    void UndoClick();
    void RedoClick();

    // What the actions do once the user has answered.
    void RenameVariant(int column, const QString& name);
    // Adds one variant of the selected column per text of the sweep; false
    // with a message when the sweep does not read or gives too many.
    bool AddSweep(const std::string& sweepText);
    bool OpenFile(const QString& path);
    bool SaveFile(const QString& path);
    // Sets a variant's buses on the routes ("2,2,2,1,1,1").
    void SetRouteBuses(int column, const std::string& buses);

    // Asks what to do with unsaved variants: true when they were saved or
    // may go, false when the user keeps them on show.
    bool SettleUnsaved();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ReadBase();
    void ShowColumns(int first, int last);
    void FitColumn(int column);
    void ShowChart();
    void ShowTitle();
    void SetChange();
    void ActionsFollowSelection();

    std::string Folder;
    TForm1* Form1 = nullptr;
    std::function<TRoutesForm*()> RoutesForm;
    VariantsDialogs Dialogs = SystemVariantsDialogs();
    VariantSet Set;
    VariantsModel* Model;

    QTableView* Table;
    QComboBox* ChartResult;
    QChartView* Chart;
    QAction* DeleteAction;
    QAction* RenameAction;
    QAction* ToFormAction;
    QAction* FromRoutesAction;
    QAction* UndoAction;
    QAction* RedoAction;
};

// The window's title before the file's name and the modified mark.
inline constexpr char kVariantsTitle[] = "Варианты";

// Shows the program's variants window, opening one when none is open.
TVariantsForm* ShowVariantsForm(std::unique_ptr<TVariantsForm>& window, TForm1* inputForm,
    std::function<TRoutesForm*()> routes);

// Closes the window as the program ends, asking about unsaved variants
// first; false when the user keeps it open.
bool CloseVariantsForm(std::unique_ptr<TVariantsForm>& window);
