#pragma once
// Scenario sweeps: one or two fields stepped over a range of texts, their
// product grid walked in order, each scenario a single batch run.

#include "cost_model.h"
#include "decimal_steps.h"
#include "fields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Above this many scenarios a sweep is refused.
inline constexpr int64_t kMaxSweepScenarios = 10'000'000;

// One swept field, "NAME=FROM..TO[/STEP]". A time field is stepped in
// minutes; its range holds minute counts.
struct SweepAxis {
    const InputField* Field = nullptr;
    DecimalRange Range;
};

struct SweepAxisResult {
    SweepAxis Axis;
    std::string Error;  // one line naming the fault; empty on success
    bool Ok() const { return Error.empty(); }
};

// Reads one sweep. FROM, TO and STEP are typed like the field's text, with
// a decimal comma; an integer field takes integer texts only, a time field
// takes FROM and TO as "HH:MM" (00:00 to 99:59) and STEP as whole minutes.
SweepAxisResult ParseSweepAxis(std::string_view sweepText);

// The grid of one or two axes, the first varying slowest, and the inputs
// that every scenario starts from.
struct SweepGrid {
    std::vector<SweepAxis> Axes;
    CostInputs Base;
    bool BusCountGiven = false;
    // Skipped when what is written of the scenarios needs only values.
    ResultTexts Texts = ResultTexts::Written;
};

// Number of scenarios of the grid; above kMaxSweepScenarios means too many.
int64_t ScenarioCount(const SweepGrid& grid);

// One scenario: the swept texts (one per axis), the inputs they went into
// and the outcome.
struct Scenario {
    std::vector<std::string> Texts;
    CostInputs Inputs;
    CalcResult Result;
    // A variant's name, its row's first column; empty in a sweep.
    std::string Name;
    // Members its JSON line carries after the outcome's, each led by a
    // comma: a variant's routes, as its single run has them.
    std::string JsonMembers;
};

// Where a walk stands in the grid: each axis's cursor and how many steps it
// has taken.
struct SweepPosition {
    std::vector<DecimalCursor> Cursors;
    std::vector<int64_t> Steps;
};

// The grid's first scenario.
SweepPosition SweepStart(const SweepGrid& grid);

// Moves to the next scenario in odometer order, the last axis turning
// fastest; false, and back at the start, after the last.
bool StepSweep(const SweepGrid& grid, SweepPosition& position);

// Walks `count` scenarios in order from `position` and hands each computed
// one to `visit`; the scenario is reused, so memory stays the same whatever
// the count. A `visit` that returns a bool ends the walk with false.
template <class Visit>
void WalkSweepFrom(const SweepGrid& grid, SweepPosition position, int64_t count, Visit&& visit);

// Walks the whole grid in order.
template <class Visit> void WalkSweep(const SweepGrid& grid, Visit&& visit)
{
    WalkSweepFrom(grid, SweepStart(grid), ScenarioCount(grid), visit);
}

// The swept text of an axis at a cursor, appended to `out`.
void AppendAxisText(const SweepAxis& axis, const DecimalCursor& cursor, std::string& out);

// Hands each text of the axis, in order, to `visit`.
template <class Visit> void ForEachAxisText(const SweepAxis& axis, Visit&& visit)
{
    std::string text;
    DecimalCursor cursor = RangeStart(axis.Range);
    for (int64_t k = 0; k < axis.Range.Count; ++k) {
        if (k > 0)
            StepForward(axis.Range, cursor);
        text.clear();
        AppendAxisText(axis, cursor, text);
        visit(static_cast<const std::string&>(text));
    }
}

// The number an axis's text stands for, as its field reads it (a time in
// minutes after midnight).
double AxisNumber(const SweepAxis& axis, std::string_view text);

// One scenario computed as a single batch run computes it: the bus count
// proposed unless given, and the guard set to the count in use.
CalcResult ComputeScenario(
    CostInputs& inputs, bool busCountGiven, ResultTexts texts = ResultTexts::Written);

template <class Visit>
void WalkSweepFrom(const SweepGrid& grid, SweepPosition position, int64_t count, Visit&& visit)
{
    const std::size_t axes = grid.Axes.size();
    Scenario scenario;
    scenario.Texts.resize(axes);
    bool busCountSwept = false;
    for (const SweepAxis& axis : grid.Axes)
        busCountSwept |= axis.Field->Member == &CostInputs::BusCount;

    // Only the swept texts and a proposed bus count change from one
    // scenario to the next; the rest of the inputs is copied once.
    scenario.Inputs = grid.Base;
    const bool busCountGiven = grid.BusCountGiven || busCountSwept;
    for (int64_t k = 0; k < count; ++k) {
        if (k > 0)
            StepSweep(grid, position);
        if (!busCountGiven)
            scenario.Inputs.BusCount = grid.Base.BusCount;
        for (std::size_t a = 0; a < axes; ++a) {
            scenario.Texts[a].clear();
            AppendAxisText(grid.Axes[a], position.Cursors[a], scenario.Texts[a]);
            scenario.Inputs.*grid.Axes[a].Field->Member = scenario.Texts[a];
        }
        scenario.Result = ComputeScenario(scenario.Inputs, busCountGiven, grid.Texts);
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const Scenario&>, bool>) {
            if (!visit(static_cast<const Scenario&>(scenario)))
                return;
        } else {
            visit(static_cast<const Scenario&>(scenario));
        }
    }
}
