// Cost of one click: the whole calculation with every display text, and
// each display text alone.

#include "cost_model.h"
#include "display_text.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CalculateDefaults(benchmark::State& state)
{
    // The form's defaults with the bus count it proposes at start.
    CostInputs inputs;
    inputs.BusCount = ProposeBusCount(inputs.Students, inputs.BusCapacity).Text;
    BusCountGuard guard;
    InitGuard(guard, inputs.BusCount);
    for (auto _ : state) {
        CalcResult result = Calculate(inputs, guard);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CalculateDefaults);

void BM_ProposeBusCount(benchmark::State& state)
{
    for (auto _ : state) {
        TextResult result = ProposeBusCount("476", "50");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ProposeBusCount);

// One display text made from a value kept opaque to the optimiser.
template <class Format, class Value>
void BM_DisplayText(benchmark::State& state, Format format, Value value)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text = format(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK_CAPTURE(BM_DisplayText, TwoToThreeDecimals, TextTwoToThreeDecimals, 5.835688888888889L);
BENCHMARK_CAPTURE(BM_DisplayText, UpToOneDecimal, TextUpToOneDecimal, 5.5L);
BENCHMARK_CAPTURE(BM_DisplayText, Integer, IntegerText, int64_t {140});
BENCHMARK_CAPTURE(BM_DisplayText, Clock, ClockText, int64_t {414});

}  // namespace
