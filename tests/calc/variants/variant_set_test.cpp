// The variant set without a window: each edit undone and redone to the
// same columns, edits that change nothing leaving no step, the modified
// mark through edits, undo, saves and opening, the count's rules of a typed
// field, what differs from the form's column, and the chart's labels.

#include "fields.h"
#include "test_support.h"
#include "variant_differences.h"
#include "variant_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

// Every column, one member a line, so that a difference shows as a line.
std::string Described(const VariantSet& set)
{
    std::string text;
    // Walks every column, including the form's column 0, so a change to any column, its flags or
    // its route lines alters the text.
    for (int column = 0; column < set.ColumnCount(); ++column) {
        const Variant& variant = set.At(column);
        text += "[" + variant.Name + "]\n";
        for (const InputField& field : InputFields())
            text += std::string(field.Option) + "=" + variant.Inputs.*field.Member + "\n";
        for (const CheckField& box : CheckFields())
            text += std::string(box.Option) + (variant.Inputs.*box.Member ? " ticked" : " cleared")
                + "\n";
        text += std::string("count given=") + (variant.BusCountGiven ? "yes" : "no")
            + " mileage given=" + (variant.MileageGiven ? "yes" : "no")
            + " route-buses=" + variant.RouteBuses.value_or("none") + "\n";
        // A variant without route lines of its own adds no route lines here, so an absent list and
        // an empty list describe alike.
        for (const std::string& line : variant.Routes.value_or(std::vector<std::string>()))
            text += "route " + line + "\n";
    }
    return text;
}

// Dereferences the lookup without a check, so it must be given a member that the field table
// lists.
const InputField& Field(std::string CostInputs::*member)
{
    return *InputFieldOf(member);
}

// What a column shows once computed: its inputs with the count the model
// proposes (here a fixed one) where none is given.
CostInputs Shown(const VariantSet& set, int column)
{
    CostInputs shown = set.At(column).Inputs;
    // A column with a given count shows its own typed count. Otherwise the fixed "11" stands for
    // the model's proposal, and that is passed to the set as what the column shows.
    if (!set.At(column).BusCountGiven)
        shown.BusCount = "11";
    return shown;
}

// Routes of a variant's own: the shipped ones, route 3 laid as route 0.
const std::vector<std::string> kOwnRoutes {"11 0 2 8 14 16 17 23 31 38 53 63",
    "10 0 2 3 10 17 23 31 38 53 63", "12 7 19 29 34 41 42 43 44 47 48 53 63",
    "11 0 2 8 14 16 17 23 31 38 53 63", "10 0 2 3 5 6 13 27 39 54 64",
    "11 7 19 29 34 41 49 65 69 70 71 66"};

// The form's column and two variants: "Вариант 1" with a proposed count
// (students typed), "Вариант 2" of routes of its own.
VariantSet TwoVariants()
{
    VariantSet set;
    CostInputs form;
    form.BusCount = "9";
    set.SetBase(form, true);
    // Columns are added in order: 1 copies the form's column and then has 600 students typed in,
    // and 2 is a second copy that gets buses on routes. Each call passes what the column currently
    // shows, as a view would.
    set.AddCopy(0, Shown(set, 0));
    set.SetField(1, Field(&CostInputs::Students), "600", Shown(set, 1));
    set.AddCopy(0, Shown(set, 0));
    // The third argument gives column 2 route lines of its own. Without it, as in
    // TheFoldersRoutesInPlaceOfItsOwn, the variant's own lines are dropped.
    set.SetRouteBuses(2, "2,2,2,1,1,1", kOwnRoutes);
    return set;
}

// One edit: it must return true when it makes a step, and the column count after it is fixed.
struct EditRow {
    const char* name;
    std::function<bool(VariantSet&)> edit;
    int columns;  // after the edit
    // What the edit made, read from the set.
    std::function<bool(const VariantSet&)> made;
};

// Each row starts from a fresh TwoVariants set (the form plus columns 1 and 2), so indexes and
// names here refer to that start.
const EditRow kEditRows[] = {
    {"ACopyOfAProposedCountHoldsTheCountShown",
        [](VariantSet& set) { return set.AddCopy(1, Shown(set, 1)) == 3; }, 4,
        [](const VariantSet& set) {
            // The copy of column 1 is stored with the shown count 11 as its own, and it is named
            // "Вариант 3" after the two names already in use.
            return set.At(3).Inputs.BusCount == "11" && set.At(3).Inputs.Students == "600"
                && set.At(3).Name == "Вариант 3";
        }},
    {"ACopyOfAVariantOfRoutesKeepsItsRoutes",
        [](VariantSet& set) { return set.AddCopy(2, Shown(set, 2)) == 3; }, 4,
        [](const VariantSet& set) {
            return set.At(3).RouteBuses == "2,2,2,1,1,1" && set.At(3).Routes == kOwnRoutes;
        }},
    {"TheFirstVariantDeleted", [](VariantSet& set) { return set.Delete(1); }, 2,
        [](const VariantSet& set) { return set.At(1).Name == "Вариант 2"; }},
    {"AVariantRenamedSpacesTrimmed",
        [](VariantSet& set) { return set.Rename(2, "  Дорогой бензин "); }, 3,
        [](const VariantSet& set) { return set.At(2).Name == "Дорогой бензин"; }},
    {"AFuelPriceTyped",
        [](VariantSet& set) {
            return set.SetField(1, Field(&CostInputs::FuelPrice), "15,5", Shown(set, 1));
        },
        3, [](const VariantSet& set) { return set.At(1).Inputs.FuelPrice == "15,5"; }},
    {"ABoxCleared", [](VariantSet& set) { return set.SetSwitch(1, CheckFields().front(), false); },
        3, [](const VariantSet& set) { return !(set.At(1).Inputs.*CheckFields().front().Member); }},
    {"ASweepOfThreeValues",
        [](VariantSet& set) {
            // AddSweep returns the index of the first new column, 3 here. The three prices fill
            // columns 3 to 5, each a copy of column 1 as shown (students 600, count 11), named by
            // the field's caption and its value.
            return set.AddSweep(1, Shown(set, 1), Field(&CostInputs::FuelPrice), {"14", "15", "16"})
                == 3;
        },
        6,
        [](const VariantSet& set) {
            return set.At(3).Name == "Цена одного литра бензина: 14"
                && set.At(5).Inputs.FuelPrice == "16" && set.At(5).Inputs.BusCount == "11"
                && set.At(5).Inputs.Students == "600";
        }},
    {"ASweepOfStudentsProposesTheCount",
        [](VariantSet& set) {
            // Two values also return 3, the first new index, and make five columns. Sweeping the
            // students leaves the count to the model, so it is not marked given.
            return set.AddSweep(0, Shown(set, 0), Field(&CostInputs::Students), {"400", "500"})
                == 3;
        },
        5, [](const VariantSet& set) { return !set.At(3).BusCountGiven; }},
    {"BusesOnTheRoutes", [](VariantSet& set) { return set.SetRouteBuses(1, "1,1,1,1,1,1"); }, 3,
        [](const VariantSet& set) {
            // With buses on the routes, the count and the mileage come from the routes, so neither
            // is marked as given.
            return set.At(1).RouteBuses == "1,1,1,1,1,1" && !set.At(1).BusCountGiven
                && !set.At(1).MileageGiven;
        }},
    {"TheFoldersRoutesInPlaceOfItsOwn",
        [](VariantSet& set) { return set.SetRouteBuses(2, "2,2,2,1,1,1"); }, 3,
        [](const VariantSet& set) {
            // Without its own route lines the variant falls back to the folder's routes, so the
            // list it had is removed.
            return set.At(2).RouteBuses == "2,2,2,1,1,1" && !set.At(2).Routes;
        }},
};

class EachEdit : public testing::TestWithParam<EditRow> {};

TEST_P(EachEdit, IsUndoneAndRedoneToTheSameColumns)
{
    const EditRow& row = GetParam();
    VariantSet set = TwoVariants();
    // Full text dumps are taken before the edit, after it, and after undo and redo, so any member
    // the edit changed and undo missed shows as a differing line.
    const std::string before = Described(set);
    ASSERT_TRUE(row.edit(set));
    ASSERT_EQ(set.ColumnCount(), row.columns);
    EXPECT_TRUE(row.made(set));
    EXPECT_TRUE(set.Modified());
    // An edit pushes a step with a name and clears the redo history.
    EXPECT_FALSE(set.UndoText().empty());
    EXPECT_FALSE(set.CanRedo());
    const std::string after = Described(set);
    set.Undo();
    EXPECT_EQ(Described(set), before);
    EXPECT_TRUE(set.CanRedo());
    set.Redo();
    EXPECT_EQ(Described(set), after);
    // Undone to the start, the set is the three columns it was made with.
    while (set.CanUndo())
        set.Undo();
    EXPECT_EQ(set.ColumnCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(VariantSet, EachEdit, testing::ValuesIn(kEditRows), rowName);

struct NoChangeRow {
    const char* name;
    std::function<bool(VariantSet&)> edit;
};

// Each edit here must return false and leave both the columns and the top undo text unchanged.
const NoChangeRow kNoChangeRows[] = {
    {"TheFormsColumnIsNotDeleted", [](VariantSet& set) { return set.Delete(0); }},
    {"NoColumnPastTheLast", [](VariantSet& set) { return set.Delete(3); }},
    {"TheFormsColumnIsNotRenamed", [](VariantSet& set) { return set.Rename(0, "x"); }},
    {"AnEmptyName", [](VariantSet& set) { return set.Rename(1, "  "); }},
    {"TheSameName", [](VariantSet& set) { return set.Rename(1, "Вариант 1"); }},
    {"TheProposedCountTypedAsShown",
        [](VariantSet& set) {
            // Column 1 already shows 11 as its proposed count, so typing that same text changes
            // nothing.
            return set.SetField(1, Field(&CostInputs::BusCount), "11", Shown(set, 1));
        }},
    {"TheFormsColumnIsEditedInTheForm",
        [](VariantSet& set) {
            // Column 0 is the form's own column, so editing it through the set is refused.
            return set.SetField(0, Field(&CostInputs::FuelPrice), "20", Shown(set, 0));
        }},
    {"ABoxAsItIs",
        [](VariantSet& set) {
            return set.SetSwitch(
                1, CheckFields().front(), set.At(1).Inputs.*CheckFields().front().Member);
        }},
    {"TheSameBusesOnTheRoutes",
        [](VariantSet& set) { return set.SetRouteBuses(2, "2,2,2,1,1,1", kOwnRoutes); }},
    {"AnEmptySweep",
        [](VariantSet& set) {
            // An empty list adds no columns. The row passes only if AddSweep returns a negative
            // value, since any index of 0 or more counts as a change.
            return set.AddSweep(1, Shown(set, 1), Field(&CostInputs::Students), {}) >= 0;
        }},
};

class EachNoChange : public testing::TestWithParam<NoChangeRow> {};

TEST_P(EachNoChange, LeavesNoStep)
{
    VariantSet set = TwoVariants();
    const std::string before = Described(set);
    // A new step would change the top undo text, so keeping that text shows that no step was
    // pushed.
    const std::string undoText = set.UndoText();
    EXPECT_FALSE(GetParam().edit(set));
    EXPECT_EQ(Described(set), before);
    EXPECT_EQ(set.UndoText(), undoText);
}

INSTANTIATE_TEST_SUITE_P(VariantSet, EachNoChange, testing::ValuesIn(kNoChangeRows), rowName);

// A typed field and what the variant's count and mileage then follow.
struct TypedRow {
    const char* name;
    std::string CostInputs::*field;
    const char* text;
    bool ofRoutes;  // typed into the variant of routes
    bool countGiven;
    bool mileageGiven;
    // Whether the variant keeps its buses on routes, and with them its own route lines.
    bool routesKept;
};

// Typing the students or the seats leaves the count to the model. A typed count is kept and marks
// the mileage as given too, while a typed mileage marks only the mileage. Over the routes, either
// value ends the routes and marks both as given, but a fuel price keeps them.
const TypedRow kTypedRows[] = {
    {"StudentsProposeTheCount", &CostInputs::Students, "700", false, false, false, false},
    {"SeatsProposeTheCount", &CostInputs::BusCapacity, "30", false, false, false, false},
    {"ACountTypedIsKept", &CostInputs::BusCount, "12", false, true, true, false},
    {"AMileageTyped", &CostInputs::MileageAll, "100", false, false, true, false},
    {"AMileageTypedOverTheRoutesKeepsTheirCount", &CostInputs::MileageAll, "100", true, true, true,
        false},
    {"ACountTypedOverTheRoutes", &CostInputs::BusCount, "12", true, true, true, false},
    {"APriceTypedKeepsTheRoutes", &CostInputs::FuelPrice, "16", true, false, false, true},
};

class EachTypedField : public testing::TestWithParam<TypedRow> {};

TEST_P(EachTypedField, DecidesTheCountAndMileage)
{
    const TypedRow& row = GetParam();
    VariantSet set = TwoVariants();
    // Column 2 is the variant with buses on routes and route lines of its own.
    const int column = row.ofRoutes ? 2 : 1;
    // The routes' mileage and count as the model got them.
    CostInputs shown = Shown(set, column);
    shown.MileageAll = "212";
    ASSERT_TRUE(set.SetField(column, Field(row.field), row.text, shown));
    const Variant& variant = set.At(column);
    EXPECT_EQ(variant.Inputs.*row.field, row.text);
    EXPECT_EQ(variant.BusCountGiven, row.countGiven);
    EXPECT_EQ(variant.MileageGiven, row.mileageGiven);
    EXPECT_EQ(variant.RouteBuses.has_value(), row.routesKept);
    // Its own routes go with the buses on them.
    EXPECT_EQ(variant.Routes.has_value(), row.routesKept);
    // Out of the routes, the other of the two is what they gave.
    if (row.ofRoutes && !row.routesKept) {
        // Worked: typing mileage 100 over the routes keeps the routes' count of 11 as the count.
        // Typing count 12 keeps the routes' mileage of 212.
        EXPECT_EQ(variant.Inputs.MileageAll, row.field == &CostInputs::MileageAll ? "100" : "212");
        EXPECT_EQ(variant.Inputs.BusCount, row.field == &CostInputs::BusCount ? "12" : "11");
    }
}

INSTANTIATE_TEST_SUITE_P(VariantSet, EachTypedField, testing::ValuesIn(kTypedRows), rowName);

// The modified mark after a run of steps: a(dd), u(ndo), r(edo), s(ave).
struct ModifiedRow {
    const char* name;
    const char* steps;
    bool modified;
};

// Worked: with "aasu", the save comes after two additions and undo returns to the one-addition
// state, so the set is modified. Redo ("aasur") reaches the saved state again. In "aasuau" the new
// addition discards the saved step from the redo history, so undoing it lands on a state that was
// never saved.
const ModifiedRow kModifiedRows[] = {
    {"ANewSet", "", false},
    {"AVariantAdded", "a", true},
    {"AddedAndUndone", "au", false},
    {"AddedUndoneAndRedone", "aur", true},
    {"Saved", "as", false},
    {"SavedAndAddedTo", "asa", true},
    {"SavedAddedToAndUndone", "asau", false},
    {"UndonePastTheSave", "aasu", true},
    {"UndonePastTheSaveAndRedone", "aasur", false},
    {"ANewStepWhereTheSavedOneWasUndone", "aasua", true},
    {"ThatStepUndoneTheSavedPointIsGone", "aasuau", true},
};

class EachModified : public testing::TestWithParam<ModifiedRow> {};

TEST_P(EachModified, FollowsTheSavedPoint)
{
    ScratchFolder folder;
    VariantSet set;
    for (const char* step = GetParam().steps; *step; ++step) {
        switch (*step) {
        case 'a':
            // Each addition copies the form column's own inputs.
            set.AddCopy(0, set.At(0).Inputs);
            break;
        case 'u':
            set.Undo();
            break;
        case 'r':
            set.Redo();
            break;
        case 's':
            // Save is expected to return an empty optional, and the row stops at the first save
            // that returns a value.
            ASSERT_FALSE(set.Save(folder.file("plan.json"), {}).has_value());
            break;
        }
    }
    EXPECT_EQ(set.Modified(), GetParam().modified);
}

INSTANTIATE_TEST_SUITE_P(VariantSet, EachModified, testing::ValuesIn(kModifiedRows), rowName);

TEST(VariantSetFile, OpenedFileStartsANewHistory)
{
    ScratchFolder folder;
    VariantSet saved = TwoVariants();
    ASSERT_FALSE(saved.Save(folder.file("plan.json"), {}).has_value());
    EXPECT_EQ(saved.Path(), folder.file("plan.json"));

    VariantSet set;
    // Three copies give the set columns and undo steps of its own, all of which the opened file
    // must replace.
    set.AddCopy(0, set.At(0).Inputs);
    set.AddCopy(0, set.At(0).Inputs);
    set.AddCopy(0, set.At(0).Inputs);
    const VariantsReading reading = set.Open(folder.file("plan.json"), 10);
    ASSERT_TRUE(reading.Ok());
    // The saved file held two variants, so with the form's column the set has three columns and no
    // undo steps.
    EXPECT_EQ(set.ColumnCount(), 3);
    EXPECT_EQ(set.At(1).Name, "Вариант 1");
    EXPECT_EQ(set.At(2).RouteBuses, "2,2,2,1,1,1");
    EXPECT_FALSE(set.Modified());
    EXPECT_FALSE(set.CanUndo());
    EXPECT_EQ(set.Path(), folder.file("plan.json"));

    // Neither a file that does not read nor one of too many variants
    // replaces what is on show.
    writeText(folder.file("bad.json"), "{\"variants\": [{\"name\": \"a\",}]}");
    EXPECT_FALSE(set.Open(folder.file("bad.json"), 10).Ok());
    EXPECT_TRUE(set.Open(folder.file("plan.json"), 1).Ok());
    // The deletion marks the set as modified. The failed open after it must keep both that mark
    // and the two columns.
    set.Delete(1);
    EXPECT_FALSE(set.Open(folder.file("bad.json"), 10).Ok());
    EXPECT_EQ(set.ColumnCount(), 2);
    EXPECT_TRUE(set.Modified());
    EXPECT_EQ(set.Path(), folder.file("plan.json"));
}

TEST(VariantSetChanges, AViewIsToldWhereColumnsGoAndCome)
{
    VariantSet set = TwoVariants();
    std::vector<std::string> told;
    int columnsBefore = 0;
    // The first callback runs before each change and records the column count. The second runs
    // after it, so every entry reads as before>after, the index, the columns removed and the
    // columns inserted.
    set.OnChange([&](const VariantSetChange&) { columnsBefore = set.ColumnCount(); },
        [&](const VariantSetChange& change) {
            told.push_back(std::to_string(columnsBefore) + ">" + std::to_string(set.ColumnCount())
                + " at " + std::to_string(change.At) + " -" + std::to_string(change.Removed) + "+"
                + std::to_string(change.Inserted));
        });
    set.Delete(1);
    set.Undo();
    set.Rename(2, "Маршруты");
    set.SetBase(CostInputs(), false);
    // Worked: deleting column 1 of 3 gives 3>2 at 1 -1+0, and undo puts it back as 2>3 at 1 -0+1.
    // A rename and a new base each replace one column in place, -1+1.
    const std::vector<std::string> expected
        = {"3>2 at 1 -1+0", "2>3 at 1 -0+1", "3>3 at 2 -1+1", "3>3 at 0 -1+1"};
    EXPECT_EQ(told, expected);
}

TEST(VariantSetNames, ANewVariantNeverTakesAGivenName)
{
    VariantSet set;
    // Trace: the first copy gets "Вариант 1", which is renamed to "Вариант 2". The second copy
    // skips that name and is then deleted, and the third gets "Вариант 4", so a deleted copy's
    // name is not handed out again.
    set.AddCopy(0, set.At(0).Inputs);
    set.Rename(1, "Вариант 2");
    set.AddCopy(0, set.At(0).Inputs);
    set.Delete(2);
    set.AddCopy(0, set.At(0).Inputs);
    EXPECT_EQ(set.At(1).Name, "Вариант 2");
    EXPECT_EQ(set.At(2).Name, "Вариант 4");
}

// What differs from the form's column.
struct InputDifferenceRow {
    const char* name;
    std::function<void(CostInputs&)> change;
    std::string CostInputs::*field;
    bool differs;
};

const InputDifferenceRow kInputDifferenceRows[] = {
    {"TheSameInputs", [](CostInputs&) {}, &CostInputs::FuelPrice, false},
    {"ATextOfTheField", [](CostInputs& in) { in.FuelPrice = "15"; }, &CostInputs::FuelPrice, true},
    {"ATextOfAnotherField", [](CostInputs& in) { in.FuelPrice = "15"; }, &CostInputs::Students,
        false},
    {"TheBoxDecidingOnTheField",
        [](CostInputs& in) {
            // Flips the first switch; the field it decides counts as differing even though its
            // text is unchanged.
            in.*CheckFields().front().Member = !(in.*CheckFields().front().Member);
        },
        CheckFields().front().Decides, true},
    {"TheSameNumberWrittenOtherwise", [](CostInputs& in) { in.FuelPrice += "0"; },
        &CostInputs::FuelPrice, true},
};

class EachInputDifference : public testing::TestWithParam<InputDifferenceRow> {};

TEST_P(EachInputDifference, IsMarked)
{
    const InputDifferenceRow& row = GetParam();
    // The base is the default inputs, and each row changes only the shown copy.
    const CostInputs base;
    CostInputs shown;
    row.change(shown);
    EXPECT_EQ(InputDiffers(Field(row.field), shown, base), row.differs);
}

INSTANTIATE_TEST_SUITE_P(
    VariantDifferences, EachInputDifference, testing::ValuesIn(kInputDifferenceRows), rowName);

struct ResultCellRow {
    const char* name;
    const char* students;  // the variant's, against the default
    // False passes no base at all, as for the form's own column or a base the model refused.
    bool againstBase;
    bool differs;
};

const ResultCellRow kResultCellRows[] = {
    {"TheFormsOwnColumn", "500", false, false},
    {"TheSameStudents", nullptr, true, false},
    {"MoreStudents", "600", true, true},
    {"ABaseTheModelRefused", "600", false, false},
};

class EachResultCell : public testing::TestWithParam<ResultCellRow> {};

TEST_P(EachResultCell, ShowsTheDifferenceWhereTextsDiffer)
{
    const ResultCellRow& row = GetParam();
    CostReport base;
    base.MoneyDay = 1000;
    base.MoneyDayText = "1000 руб";
    // Worked: 480 and 465 are minutes from midnight for 8:00 and 7:45, so the departure moves by
    // -15 minutes and is written "(-0:15)".
    base.Schedule.front() = {20, 480, 540, "8:00", "9:00"};
    CostReport report = base;
    if (row.students) {
        report.MoneyDay = 1250.5;
        report.MoneyDayText = "1250,5 руб";
        report.Schedule.front() = {20, 465, 525, "7:45", "8:45"};
    }
    // Dereferences the lookup without a check, so the control name must be in the result table.
    const ResultField& day = *ResultFieldByControl("iresMoneyDay");
    // With no base there is nothing to subtract, so the cell shows the plain text even where the
    // values differ, as in ABaseTheModelRefused.
    const DifferenceCell cell = ResultCell(day, report, row.againstBase ? &base : nullptr);
    const DifferenceCell departure = DepartureCell(
        report.Schedule.front(), row.againstBase ? &base.Schedule.front() : nullptr);
    EXPECT_EQ(cell.Differs, row.differs);
    EXPECT_EQ(departure.Differs, row.differs);
    EXPECT_EQ(cell.Text,
        row.differs ? report.MoneyDayText + " (" + ResultDifferenceText(day, report, base) + ")"
                    : report.MoneyDayText);
    EXPECT_EQ(departure.Text,
        row.differs ? std::string("7:45 (-0:15)") : report.Schedule[0].DepartureText);
}

INSTANTIATE_TEST_SUITE_P(
    VariantDifferences, EachResultCell, testing::ValuesIn(kResultCellRows), rowName);

struct LabelRow {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::string> labels;
    // The caption that the shortened labels share, or empty when they share none.
    const char* shared;
};

// Only when every swept column carries one caption is it cut down to the values and returned as
// shared; a column like "Форма" keeps its name. A single swept variant, or two different captions,
// leave nothing shared.
const LabelRow kLabelRows[] = {
    {"ASweepByItsValuesBesideTheForm",
        {"Форма", "Цена одного литра бензина: 14,2", "Цена одного литра бензина: 14,4"},
        {"Форма", "14,2", "14,4"}, "Цена одного литра бензина"},
    {"OneSweptVariantKeepsItsName", {"Форма", "Количество студентов: 400"},
        {"Форма", "Количество студентов: 400"}, ""},
    {"TwoSweepsEachByItsValues",
        {"Количество студентов: 400", "Количество студентов: 500", "Цена одного литра бензина: 14",
            "Цена одного литра бензина: 15"},
        {"400", "500", "14", "15"}, ""},
    {"NamesOfTheUsersOwn", {"Вариант 1", "Дорогой бензин: 20"}, {"Вариант 1", "Дорогой бензин: 20"},
        ""},
};

class EachLabels : public testing::TestWithParam<LabelRow> {};

TEST_P(EachLabels, TellTheColumnsApart)
{
    const LabelRow& row = GetParam();
    // Starts as "unset" so the row can see that the shared caption is written even when it is
    // empty.
    std::string shared = "unset";
    EXPECT_EQ(ShortVariantLabels(row.names, &shared), row.labels);
    EXPECT_EQ(shared, row.shared);
}

INSTANTIATE_TEST_SUITE_P(VariantLabels, EachLabels, testing::ValuesIn(kLabelRows), rowName);

}  // namespace
