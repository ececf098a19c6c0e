#pragma once
// The variant set that the window "Варианты" shows and edits: the form's
// column ("Форма") followed by the variants, every edit a step that can be
// undone and redone, whether the set differs from its file as last read
// or saved, and that file. The window's model is a view of it; the rules
// of an edit live here, so the set is tried without a window. No Qt.

#include "fields.h"
#include "output_file.h"
#include "variants_file.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The form's column's name.
inline constexpr char kBaseVariantName[] = "Форма";

// Columns [At, At + Removed) gave way to `Inserted` new ones; as many
// removed as inserted is a change of those columns in place.
struct VariantSetChange {
    int At = 0;
    int Removed = 0;
    int Inserted = 0;
};

class VariantSet {
public:
    VariantSet();

    // Column 0 is the form's, the rest the variants.
    int ColumnCount() const { return static_cast<int>(Columns.size()); }
    const Variant& At(int column) const { return Columns[static_cast<std::size_t>(column)]; }
    // The variants without the form's column, as the file holds them.
    std::vector<Variant> Variants() const { return {Columns.begin() + 1, Columns.end()}; }

    // The form's column follows the form: not an edit of the set.
    void SetBase(const CostInputs& inputs, bool busCountGiven);

    // The edits, each one step. `shown` is what the column edited or copied
    // shows once computed (the inputs the model got: a proposed count, the
    // routes' mileage). An edit that changes nothing is no step and returns
    // false (or -1); the form's column is edited in the form only.
    // A copy of `from` at the end, with a name not given before; its column.
    int AddCopy(int from, const CostInputs& shown);
    // One copy of `from` per text of `field`, named by the field and the
    // text; the first new column.
    int AddSweep(int from, const CostInputs& shown, const InputField& field,
        const std::vector<std::string>& texts);
    bool Delete(int column);
    // The name trimmed of spaces; an empty one is refused.
    bool Rename(int column, const std::string& name);
    // A field typed into: students or seats propose the count anew, a count
    // typed is used as it is, a count or mileage typed replaces the routes.
    bool SetField(
        int column, const InputField& field, const std::string& text, const CostInputs& shown);
    bool SetSwitch(int column, const CheckField& box, bool ticked);
    // The buses on the routes ("2,2,2,1,1,1"): the mileage and the count
    // come from the routes, the working folder's or, with `routes`, the
    // variant's own (a line of the route file each).
    bool SetRouteBuses(int column, const std::string& buses,
        std::optional<std::vector<std::string>> routes = std::nullopt);

    // Undo and redo, with the step's name ("Удалить вариант").
    bool CanUndo() const { return Done > 0; }
    bool CanRedo() const { return Done < Steps.size(); }
    std::string UndoText() const { return CanUndo() ? Steps[Done - 1].Text : std::string(); }
    std::string RedoText() const { return CanRedo() ? Steps[Done].Text : std::string(); }
    void Undo();
    void Redo();

    // Whether the variants differ from the file as last read or saved (or
    // from none at all); undoing back to that point clears it.
    bool Modified() const { return !Clean || *Clean != Done; }

    // The file last read or saved; empty before.
    const std::string& Path() const { return FilePath; }
    // Reads `path`; a file that reads, with at most `mostVariants`, takes
    // the place of the variants, starting a new history. The reading either
    // way, for the caller to word a refusal.
    VariantsReading Open(const std::string& path, std::size_t mostVariants);
    // Saves the variants (see SaveVariantsFile); once saved, the set is
    // that file's.
    std::optional<OutputError> Save(const std::string& path, std::vector<std::string> inputs);

    // Told before and after every change of the columns, the form's
    // column's included; a view changes its rows between the two.
    void OnChange(std::function<void(const VariantSetChange&)> before,
        std::function<void(const VariantSetChange&)> after);

private:
    // One step: the columns from At that it replaces, before and after.
    struct Step {
        std::string Text;
        int At = 0;
        std::vector<Variant> Before;
        std::vector<Variant> After;
    };
    void Apply(Step step);
    void Splice(int at, std::size_t removed, const std::vector<Variant>& inserted);
    bool IsVariant(int column) const { return column > 0 && column < ColumnCount(); }
    std::string NextName();

    std::vector<Variant> Columns;
    std::vector<Step> Steps;
    std::size_t Done = 0;
    // Done as the file was last read or saved; none once that point is gone.
    std::optional<std::size_t> Clean = 0;
    int NamesGiven = 0;
    std::string FilePath;
    std::function<void(const VariantSetChange&)> BeforeChange;
    std::function<void(const VariantSetChange&)> AfterChange;
};

// A variant a sweep makes is named by the field's caption up to its unit
// and the value ("Количество студентов: 400").
std::string SweepVariantName(const InputField& field, const std::string& text);

// Labels that tell the columns' names apart where there is little room
// (a chart's bars): the names of a sweep of one field by their values, the
// rest as they are. `shared` gets the sweep's caption when every label
// shortened shares one, else stays empty.
std::vector<std::string> ShortVariantLabels(
    const std::vector<std::string>& names, std::string* shared = nullptr);
