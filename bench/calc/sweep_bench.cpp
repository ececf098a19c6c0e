// A sweep of 1,000,000 scenarios written as CSV and as JSON Lines, on one
// thread and in blocks on every core, against a bare loop of Calculate with
// its display texts over the same inputs on one core: students 1..1000 by
// fuel price 10..19,99 by 0,01, each with its own proposed bus count. The
// machine's speed drifts from minute to minute, so compare them in one run
// with
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// and the whole program against the bare loop as processes with
//   hyperfine -N 'sweep_bench --benchmark_filter=BM_BareCalculate'
//     'buscalc --batch --sweep students=1..1000
//        --sweep fuel-price=10..19,99/0,01 --csv --jobs 1' (and without --jobs)

#include "scenario_output.h"
#include "sweep.h"
#include "sweep_blocks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int64_t Scenarios = 1'000'000;

SweepGrid MillionGrid()
{
    SweepGrid grid;
    for (const char* sweepText : {"students=1..1000", "fuel-price=10..19,99/0,01"})
        grid.Axes.push_back(ParseSweepAxis(sweepText).Axis);
    return grid;
}

// The texts the sweep steps through, made once for the bare loop.
std::vector<std::string> AxisTexts(const SweepAxis& axis)
{
    std::vector<std::string> texts;
    ForEachAxisText(axis, [&](const std::string& text) { texts.push_back(text); });
    return texts;
}

// As the program computes them: a CSV needs no display texts.
SweepGrid MillionGridFor(SweepFormat format)
{
    SweepGrid grid = MillionGrid();
    grid.Texts = format == SweepFormat::Csv ? ResultTexts::Skipped : ResultTexts::Written;
    return grid;
}

void SweepAs(benchmark::State& state, SweepFormat format)
{
    const SweepGrid grid = MillionGridFor(format);
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        ScenarioWriter writer = StartScenarioOutput(grid, format, sink);
        WalkSweep(grid, [&](const Scenario& scenario) { WriteScenario(writer, scenario, sink); });
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * Scenarios);
}

// The walk with no output: what the sweep costs before a row is written.
void BM_SweepWalkOnly(benchmark::State& state)
{
    const SweepGrid grid = MillionGrid();
    for (auto _ : state) {
        WalkSweep(grid, [&](const Scenario& scenario) { benchmark::DoNotOptimize(&scenario); });
    }
    state.SetItemsProcessed(state.iterations() * Scenarios);
}
BENCHMARK(BM_SweepWalkOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SweepAsCsv(benchmark::State& state)
{
    SweepAs(state, SweepFormat::Csv);
}
BENCHMARK(BM_SweepAsCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SweepAsJsonLines(benchmark::State& state)
{
    SweepAs(state, SweepFormat::JsonLines);
}
BENCHMARK(BM_SweepAsJsonLines)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same CSV in blocks on every core the process may use, written in
// grid order as the program writes it.
void BM_SweepAsCsvInBlocks(benchmark::State& state)
{
    const SweepGrid grid = MillionGridFor(SweepFormat::Csv);
    std::FILE* sink = std::fopen("/dev/null", "w");
    const SweepWorkers workers {UsableCores(), kMaxBlockScenarios};
    for (auto _ : state) {
        const ScenarioWriter writer = StartScenarioOutput(grid, SweepFormat::Csv, sink);
        WalkSweepInBlocks(grid, writer, false, workers, [&](const SweepBlock& block) {
            std::fwrite(block.Lines.data(), 1, block.Lines.size(), sink);
        });
    }
    std::fclose(sink);
    state.counters["threads"] = workers.Jobs;
    state.SetItemsProcessed(state.iterations() * Scenarios);
}
BENCHMARK(BM_SweepAsCsvInBlocks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_BareCalculate(benchmark::State& state)
{
    const SweepGrid grid = MillionGrid();
    const std::vector<std::string> students = AxisTexts(grid.Axes[0]);
    const std::vector<std::string> prices = AxisTexts(grid.Axes[1]);
    std::vector<std::string> busCounts;
    std::vector<int32_t> counts;
    for (const std::string& s : students) {
        busCounts.push_back(ProposeBusCount(s, CostInputs().BusCapacity).Text);
        counts.push_back(std::stoi(busCounts.back()));
    }
    const CostInputs base;
    for (auto _ : state) {
        for (std::size_t i = 0; i < students.size(); ++i) {
            for (const std::string& price : prices) {
                CostInputs inputs = base;
                inputs.Students = students[i];
                inputs.BusCount = busCounts[i];
                inputs.FuelPrice = price;
                BusCountGuard guard {counts[i], true};
                CalcResult result = Calculate(inputs, guard);
                benchmark::DoNotOptimize(result);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * Scenarios);
}
BENCHMARK(BM_BareCalculate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
