// libFuzzer target: arbitrary bytes as a field text through every reader and
// the cost model, and as a sweep "NAME=FROM..TO[/STEP]" whose first values
// must each read back as the field reads its text, in increasing order.

#include "fields.h"
#include "number_text.h"
#include "sweep.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Values walked per sweep: enough to cross carries and zero.
constexpr int64_t WalkedValues = 40;

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

// The value a swept text stands for, read as its field reads it.
long double ReadBack(const InputField& field, const std::string& text)
{
    switch (field.Filter) {
    case KeyFilterKind::Integer: {
        const Reading<int32_t> reading = ReadInteger(text);
        Require(reading.Ok());
        return reading.Value;
    }
    case KeyFilterKind::Decimal: {
        const Reading<long double> reading = ReadDecimal(text);
        Require(reading.Ok());
        return reading.Value;
    }
    case KeyFilterKind::Time: {
        Require(CharacterCount(text) == 5);
        const Reading<int32_t> reading = ReadClassStart(text);
        Require(reading.Ok());
        return reading.Value;
    }
    }
    return 0;
}

void WalkAxis(const SweepAxis& axis)
{
    DecimalCursor cursor = RangeStart(axis.Range);
    std::string previous;
    long double previousValue = 0;
    for (int64_t k = 0; k < axis.Range.Count && k < WalkedValues; ++k) {
        if (k > 0)
            StepForward(axis.Range, cursor);
        std::string text;
        AppendAxisText(axis, cursor, text);
        const long double value = ReadBack(*axis.Field, text);
        if (k > 0) {
            Require(text != previous);
            Require(value >= previousValue);
        }
        previous = std::move(text);
        previousValue = value;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    ReadInteger(text);
    ReadDecimal(text);
    ReadClassStart(text);
    ProposeBusCount(text, "50");
    for (const InputField& field : InputFields()) {
        CostInputs inputs;
        inputs.*field.Member = text;
        ComputeScenario(inputs, field.Member == &CostInputs::BusCount);
    }

    const SweepAxisResult parsed = ParseSweepAxis(text);
    if (parsed.Ok()) {
        Require(parsed.Axis.Range.Count >= 1 && parsed.Axis.Range.Count <= kMaxSweepScenarios + 1);
        WalkAxis(parsed.Axis);
    }
    return 0;
}
