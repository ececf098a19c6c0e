// Cost of one click: the whole calculation with every display text, and
// each display text alone.

#include "cost_model.h"
#include "display_text.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CalculateDefaults(benchmark::State& state)
{
    CostInputs inputs;
    inputs.BusCount = "9";
    BusCountGuard guard{9, true};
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

void BM_TextTwoToThreeDecimals(benchmark::State& state)
{
    long double value = 5.835688888888889;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text = TextTwoToThreeDecimals(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TextTwoToThreeDecimals);

void BM_TextUpToOneDecimal(benchmark::State& state)
{
    long double value = 5.5L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text = TextUpToOneDecimal(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TextUpToOneDecimal);

void BM_IntegerText(benchmark::State& state)
{
    int64_t value = 140;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text = IntegerText(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_IntegerText);

void BM_ClockText(benchmark::State& state)
{
    int64_t minutes = 414;
    for (auto _ : state) {
        benchmark::DoNotOptimize(minutes);
        std::string text = ClockText(minutes);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ClockText);

}  // namespace
