/*
 * Keeps the window's columns in a vector whose first element is the form's column and whose rest
 * are the variants. Each edit becomes a Step: the columns it replaces at a position, before and
 * after. Apply drops the undone steps, appends the new one and performs it through Redo. Undo and
 * Redo both go through Splice, which calls the BeforeChange and AfterChange callbacks around every
 * change of Columns. SetBase and Open change columns without recording a step, and Open starts a
 * new history. Clean holds the value of Done at the last open or save, so Modified reduces to one
 * comparison.
 */
#include "variant_set.h"

#include "calculator_inputs.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// A sweep's name: the caption up to its unit.
std::string SweptCaption(const InputField& field)
{
    const std::string caption = field.Caption;
    // Cut at the first comma. A caption without a comma is kept whole, because find returns npos
    // and substr then takes the rest; "X, km" gives "X".
    return caption.substr(0, caption.find(','));
}

// Shared by SweepVariantName and ShortVariantLabels, so the labels recognise and strip exactly the
// prefix that sweeps write.
constexpr char kSweepNameSeparator[] = ": ";

// The steps' names, as the window's undo and redo name them.
constexpr char kAddStep[] = "Добавить вариант";
constexpr char kSweepStep[] = "Перебор";
constexpr char kDeleteStep[] = "Удалить вариант";
constexpr char kRenameStep[] = "Переименовать вариант";
constexpr char kFieldStep[] = "Изменить";
constexpr char kRoutesStep[] = "Из маршрутов";

std::string Trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed. A text made of nothing else becomes empty, which Rename
    // refuses.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The count follows what a field typed means for it, as in the form.
void CountFollows(Variant& variant, const InputField& field)
{
    variant.BusCountGiven = BusCountGivenAfter(field.Member, variant.BusCountGiven);
}

// A copy holds what its column shows, a proposed count included; the
// routes give their own.
Variant ShownCopy(const Variant& from, const CostInputs& shown)
{
    Variant copy = from;
    // A column on route buses keeps its own count. Any other copy takes the count the model used,
    // a proposed one included, so the new column shows the same number.
    if (!copy.RouteBuses)
        copy.Inputs.BusCount = shown.BusCount;
    return copy;
}

}  // namespace

VariantSet::VariantSet()
{
    // The form's column exists from construction, and no shown edit removes column 0. So Columns
    // is never empty, and Columns.front() and Columns.begin() + 1 stay valid.
    Variant base;
    base.Name = kBaseVariantName;
    base.BusCountGiven = true;
    Columns.push_back(std::move(base));
}

void VariantSet::OnChange(std::function<void(const VariantSetChange&)> before,
    std::function<void(const VariantSetChange&)> after)
{
    BeforeChange = std::move(before);
    AfterChange = std::move(after);
}

void VariantSet::Splice(int at, std::size_t removed, const std::vector<Variant>& inserted)
{
    // The change is computed before Columns is touched, so both callbacks get the same counts;
    // deleting column 3 reports {3, 1, 0}.
    const VariantSetChange change {
        at, static_cast<int>(removed), static_cast<int>(inserted.size())};
    if (BeforeChange)
        BeforeChange(change);
    const auto first = Columns.begin() + at;
    // Columns present on both sides are overwritten in place, then the surplus is erased or the
    // rest inserted. Removing 1 and inserting 3 at column 2 copies over column 2 and inserts two
    // more after it.
    const std::size_t common = std::min(removed, inserted.size());
    std::copy_n(inserted.begin(), common, first);
    if (removed > common)
        Columns.erase(first + static_cast<std::ptrdiff_t>(common),
            first + static_cast<std::ptrdiff_t>(removed));
    else
        Columns.insert(first + static_cast<std::ptrdiff_t>(common),
            inserted.begin() + static_cast<std::ptrdiff_t>(common), inserted.end());
    if (AfterChange)
        AfterChange(change);
}

void VariantSet::Apply(Step step)
{
    // A new step drops those undone; the file's point goes with them.
    Steps.resize(Done);
    if (Clean && *Clean > Done)
        Clean.reset();
    // The new step is performed by Redo, so an edit and its later replay take the same path
    // through Splice.
    Steps.push_back(std::move(step));
    Redo();
}

void VariantSet::Undo()
{
    if (!CanUndo())
        return;
    // Done is decremented first, so it indexes the step being undone; that step's After columns
    // give way to its Before ones.
    const Step& step = Steps[--Done];
    Splice(step.At, step.After.size(), step.Before);
}

void VariantSet::Redo()
{
    if (!CanRedo())
        return;
    // Post-increment: the step at the old Done is replayed, then counted as done.
    const Step& step = Steps[Done++];
    Splice(step.At, step.Before.size(), step.After);
}

void VariantSet::SetBase(const CostInputs& inputs, bool busCountGiven)
{
    // Column 0 is replaced through Splice, so views are told of it. No step is recorded, and every
    // step starts at column 1 or later, so undo never reverts the form's column.
    Variant base = Columns.front();
    base.Inputs = inputs;
    base.BusCountGiven = busCountGiven;
    Splice(0, 1, {std::move(base)});
}

std::string VariantSet::NextName()
{
    // A number no column has had in this set, nor a name on show.
    for (;;) {
        // NamesGiven only grows and Open does not reset it, so a number freed by a delete or undo
        // is not reused. Names already on show are skipped: with NamesGiven 2 and a column renamed
        // "Вариант 3", the next name is "Вариант 4".
        const std::string name = "Вариант " + std::to_string(++NamesGiven);
        if (std::none_of(Columns.begin(), Columns.end(),
                [&name](const Variant& variant) { return variant.Name == name; }))
            return name;
    }
}

int VariantSet::AddCopy(int from, const CostInputs& shown)
{
    if (from < 0 || from >= ColumnCount())
        return -1;
    Variant copy = ShownCopy(At(from), shown);
    copy.Name = NextName();
    const int column = ColumnCount();
    // The step inserts at the end and removes nothing, so undo simply drops the copy.
    Apply({kAddStep, column, {}, {std::move(copy)}});
    return column;
}

int VariantSet::AddSweep(int from, const CostInputs& shown, const InputField& field,
    const std::vector<std::string>& texts)
{
    // An empty list of texts would make a step that changes nothing, so it is refused.
    if (from < 0 || from >= ColumnCount() || texts.empty())
        return -1;
    std::vector<Variant> added;
    for (const std::string& text : texts) {
        Variant variant = ShownCopy(At(from), shown);
        variant.Inputs.*field.Member = text;
        variant.Name = SweepVariantName(field, text);
        // The count flag is recomputed after the swept text goes in, so sweeping students or seats
        // lets the count be proposed again.
        CountFollows(variant, field);
        added.push_back(std::move(variant));
    }
    const int column = ColumnCount();
    Apply(
        {std::string(kSweepStep) + " «" + SweptCaption(field) + "»", column, {}, std::move(added)});
    return column;
}

bool VariantSet::Delete(int column)
{
    if (!IsVariant(column))
        return false;
    // Before holds the deleted column, so undo inserts it back at the same place.
    Apply({kDeleteStep, column, {At(column)}, {}});
    return true;
}

bool VariantSet::Rename(int column, const std::string& name)
{
    const std::string trimmed = Trimmed(name);
    // The trimmed name is compared with the current one, so "  X " typed on a column named "X" is
    // no step.
    if (!IsVariant(column) || trimmed.empty() || trimmed == At(column).Name)
        return false;
    Variant renamed = At(column);
    renamed.Name = trimmed;
    Apply({kRenameStep, column, {At(column)}, {std::move(renamed)}});
    return true;
}

bool VariantSet::SetField(
    int column, const InputField& field, const std::string& text, const CostInputs& shown)
{
    // The text already shown, a proposed count or the routes' mileage too,
    // is no change: the column stays as it is made.
    if (!IsVariant(column) || text == shown.*field.Member)
        return false;
    Variant variant = At(column);
    variant.Inputs.*field.Member = text;
    CountFollows(variant, field);
    if (field.Member == &CostInputs::BusCount || field.Member == &CostInputs::MileageAll) {
        // The variant keeps the other of the two as the routes gave it.
        if (variant.RouteBuses) {
            variant.Inputs = shown;
            variant.Inputs.*field.Member = text;
            // The count becomes given even when the mileage was typed, so the count the routes
            // produced is not proposed anew.
            variant.BusCountGiven = true;
            variant.RouteBuses.reset();
            variant.Routes.reset();
        }
        // Either of the two fields typed marks the mileage as given, whether or not the variant
        // was on routes.
        variant.MileageGiven = true;
    }
    Apply({std::string(kFieldStep) + " «" + SweptCaption(field) + "»", column, {At(column)},
        {std::move(variant)}});
    return true;
}

bool VariantSet::SetSwitch(int column, const CheckField& box, bool ticked)
{
    // The switch is compared with the column's stored inputs, not with the shown ones as in
    // SetField.
    if (!IsVariant(column) || At(column).Inputs.*box.Member == ticked)
        return false;
    Variant variant = At(column);
    variant.Inputs.*box.Member = ticked;
    // InputFieldOf's result is dereferenced without a check, so every box passed here must decide
    // on some field.
    Apply({std::string(kFieldStep) + " «" + SweptCaption(*InputFieldOf(box.Decides)) + "»", column,
        {At(column)}, {std::move(variant)}});
    return true;
}

bool VariantSet::SetRouteBuses(
    int column, const std::string& buses, std::optional<std::vector<std::string>> routes)
{
    if (!IsVariant(column))
        return false;
    Variant variant = At(column);
    // No step is made only when both the buses text and the routes match, an absent value counting
    // as equal to an absent one.
    if (variant.RouteBuses == buses && variant.Routes == routes)
        return false;
    variant.RouteBuses = buses;
    variant.Routes = std::move(routes);
    // Clearing both flags lets the routes supply the mileage and the count again.
    variant.MileageGiven = false;
    variant.BusCountGiven = false;
    Apply({kRoutesStep, column, {At(column)}, {std::move(variant)}});
    return true;
}

VariantsReading VariantSet::Open(const std::string& path, std::size_t mostVariants)
{
    VariantsReading reading = ReadVariantsFile(path);
    // A failed or oversized reading returns before the set is touched, leaving its columns,
    // history and path as they were.
    if (!reading.Ok() || reading.Variants.size() > mostVariants)
        return reading;
    // The file's variants take the place of those on show, the form's
    // column staying; what was done before is not undone into them.
    Splice(1, Columns.size() - 1, reading.Variants);
    Steps.clear();
    Done = 0;
    // Clean and Done both at 0 make Modified false straight after the file is opened.
    Clean = 0;
    FilePath = path;
    return reading;
}

std::optional<OutputError> VariantSet::Save(
    const std::string& path, std::vector<std::string> inputs)
{
    if (std::optional<OutputError> error = SaveVariantsFile(path, Variants(), std::move(inputs)))
        return error;
    // Clean and the path change only after the save succeeds; a failed save leaves the set
    // modified and keeps the old path.
    Clean = Done;
    FilePath = path;
    return std::nullopt;
}

std::string SweepVariantName(const InputField& field, const std::string& text)
{
    return SweptCaption(field) + kSweepNameSeparator + text;
}

std::vector<std::string> ShortVariantLabels(
    const std::vector<std::string>& names, std::string* shared)
{
    // The sweep a name comes from, if its name is a sweep's.
    const auto sweptBy = [](const std::string& name) -> std::optional<std::string> {
        for (const InputField& field : InputFields()) {
            const std::string lead = SweptCaption(field) + kSweepNameSeparator;
            // The name must be longer than the prefix, so a bare caption with its separator is not
            // a sweep's name. The first field whose prefix matches gives the caption.
            if (name.size() > lead.size() && name.compare(0, lead.size(), lead) == 0)
                return SweptCaption(field);
        }
        return std::nullopt;
    };
    // A value alone tells a name apart only among others of its sweep.
    std::map<std::string, int> namesOfSweep;
    for (const std::string& name : names)
        if (const std::optional<std::string> caption = sweptBy(name))
            ++namesOfSweep[*caption];
    std::vector<std::string> labels;
    std::vector<std::string> captions;
    for (const std::string& name : names) {
        const std::optional<std::string> caption = sweptBy(name);
        // A name is shortened only when at least two names share its sweep's caption. "A: 1", "A:
        // 2" and "B: 5" give "1", "2" and "B: 5", with shared set to "A".
        if (caption && namesOfSweep[*caption] > 1) {
            labels.push_back(
                name.substr(caption->size() + std::string(kSweepNameSeparator).size()));
            if (std::find(captions.begin(), captions.end(), *caption) == captions.end())
                captions.push_back(*caption);
        } else {
            labels.push_back(name);
        }
    }
    if (shared)
        *shared = captions.size() == 1 ? captions.front() : std::string();
    return labels;
}
