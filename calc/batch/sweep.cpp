// Reading a sweep and computing its scenarios.

#include "sweep.h"

#include "calculator_inputs.h"
#include "display_text.h"
#include "number_text.h"

namespace {

// The last minute a two-digit hour can write: 99:59.
constexpr int32_t kLastTimeMinute = 99 * 60 + 59;

// The fault of a text that the field cannot read, in the model's words.
std::string NumberFault(KeyFilterKind kind, std::string_view text)
{
    if (kind == KeyFilterKind::Decimal)
        return ReadDecimal(text).Error;
    return ReadInteger(text).Error;
}

// A time "HH:MM" as minutes, or nothing when it is not one the sweep can
// step and write back.
std::optional<int32_t> SweepTime(std::string_view text)
{
    if (CharacterCount(text) != 5)
        return std::nullopt;
    const Reading<int32_t> minutes = ReadClassStart(text);
    if (!minutes.Ok() || minutes.Value < 0 || minutes.Value > kLastTimeMinute)
        return std::nullopt;
    // "08:70" would read as 09:10: a bound is a clock time or nothing.
    const Reading<int32_t> minute = ReadInteger(CharacterSlice(text, 3, 2));
    if (minute.Value < 0 || minute.Value > 59)
        return std::nullopt;
    return minutes.Value;
}

}  // namespace

SweepAxisResult ParseSweepAxis(std::string_view sweepText)
{
    SweepAxisResult result;
    const auto fail = [&](const std::string& fault) {
        result.Error = "--sweep '" + std::string(sweepText) + "': " + fault;
        return result;
    };

    const std::size_t equals = sweepText.find('=');
    const std::size_t dots = sweepText.find("..", equals == std::string_view::npos ? 0 : equals);
    if (equals == std::string_view::npos || dots == std::string_view::npos)
        return fail("expected NAME=FROM..TO[/STEP]");
    const std::string_view name = sweepText.substr(0, equals);
    const std::string_view from = sweepText.substr(equals + 1, dots - equals - 1);
    std::string_view to = sweepText.substr(dots + 2);
    std::string_view step = "1";
    if (const std::size_t slash = to.find('/'); slash != std::string_view::npos) {
        step = to.substr(slash + 1);
        to = to.substr(0, slash);
    }

    const InputField* field = InputFieldByOption(name);
    if (field == nullptr)
        return fail("unknown field '" + std::string(name) + "'");
    result.Axis.Field = field;

    // A time field is stepped as whole minutes between two times.
    std::string fromText(from), toText(to);
    if (field->Filter == KeyFilterKind::Time) {
        for (std::string* time : {&fromText, &toText}) {
            const std::optional<int32_t> minutes = SweepTime(*time);
            if (!minutes)
                return fail("'" + *time + "' is not a time between 00:00 and 99:59");
            *time = IntegerText(*minutes);
        }
    } else {
        for (const std::string_view text : {from, to})
            if (std::string fault = NumberFault(field->Filter, text); !fault.empty())
                return fail(fault);
    }
    const KeyFilterKind stepKind
        = field->Filter == KeyFilterKind::Decimal ? KeyFilterKind::Decimal : KeyFilterKind::Integer;
    if (std::string fault = NumberFault(stepKind, step); !fault.empty())
        return fail(fault);

    DecimalRangeResult range = MakeDecimalRange(fromText, toText, step, kMaxSweepScenarios);
    if (!range.Ok())
        return fail(range.Error);
    result.Axis.Range = std::move(range.Range);
    return result;
}

int64_t ScenarioCount(const SweepGrid& grid)
{
    // Each count is at most kMaxSweepScenarios + 1, so two never overflow.
    int64_t count = 1;
    for (const SweepAxis& axis : grid.Axes)
        count *= axis.Range.Count;
    return count;
}

SweepPosition SweepStart(const SweepGrid& grid)
{
    SweepPosition position;
    for (const SweepAxis& axis : grid.Axes)
        position.Cursors.push_back(RangeStart(axis.Range));
    position.Steps.assign(grid.Axes.size(), 0);
    return position;
}

bool StepSweep(const SweepGrid& grid, SweepPosition& position)
{
    for (std::size_t a = grid.Axes.size(); a-- > 0;) {
        const SweepAxis& axis = grid.Axes[a];
        if (++position.Steps[a] < axis.Range.Count) {
            StepForward(axis.Range, position.Cursors[a]);
            return true;
        }
        position.Steps[a] = 0;
        position.Cursors[a] = RangeStart(axis.Range);
    }
    return false;
}

void AppendAxisText(const SweepAxis& axis, const DecimalCursor& cursor, std::string& out)
{
    if (axis.Field->Filter != KeyFilterKind::Time) {
        AppendDecimalText(axis.Range, cursor, out);
        return;
    }
    // Minutes from 0 to 5999: at most four digits, written back as HH:MM.
    int32_t minutes = 0;
    for (const char digit : cursor.Magnitude)
        minutes = minutes * 10 + (digit - '0');
    const int32_t hour = minutes / 60, minute = minutes % 60;
    const char time[] = {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10),
        ':', static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
    out.append(time, sizeof time);
}

double AxisNumber(const SweepAxis& axis, std::string_view text)
{
    switch (axis.Field->Filter) {
    case KeyFilterKind::Integer:
        return ReadInteger(text).Value;
    case KeyFilterKind::Decimal:
        return static_cast<double>(ReadDecimal(text).Value);
    case KeyFilterKind::Time:
        return ReadClassStart(text).Value;
    }
    return 0;
}

CalcResult ComputeScenario(CostInputs& inputs, bool busCountGiven, ResultTexts texts)
{
    if (std::string error = PutBusCountInUse(inputs, busCountGiven); !error.empty())
        return {CalcOutcome::Error, {}, std::move(error)};
    // A count that does not read leaves the guard unarmed and Calculate
    // reports the text in its own order.
    BusCountGuard guard;
    InitGuard(guard, inputs.BusCount);
    return Calculate(inputs, guard, texts);
}
