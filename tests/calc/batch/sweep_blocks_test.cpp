// A sweep cut into blocks on several threads writes what the walk of one
// thread writes, byte for byte in every format, and hands on the same
// scenarios in the same order: nothing is carried from one scenario to the
// next, and no block depends on where another began. Blocks that split
// the fast axis, a last block cut short, blocks of one scenario, scenarios
// that are not done and proposed bus counts are the rows.

#include "outcome_json.h"
#include "scenario_output.h"
#include "sweep.h"
#include "sweep_blocks.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

struct BlocksCase {
    const char* name;
    std::vector<std::string> sweeps;
    std::vector<std::pair<std::string CostInputs::*, std::string>> base;  // texts set first
    bool busCountGiven;
    int64_t blockScenarios;
    int64_t scenarios;  // the grid's size, so a row cannot shrink unseen
    bool allDone;
};

SweepGrid GridOf(const BlocksCase& c)
{
    SweepGrid grid;
    for (const auto& [member, text] : c.base)
        grid.Base.*member = text;
    grid.BusCountGiven = c.busCountGiven;
    for (const std::string& sweep : c.sweeps) {
        SweepAxisResult parsed = ParseSweepAxis(sweep);
        EXPECT_TRUE(parsed.Ok()) << parsed.Error;
        grid.Axes.push_back(std::move(parsed.Axis));
    }
    return grid;
}

// What a scenario came to, whole: its texts, the bus count it ran with and
// its outcome as the JSON object.
std::string ScenarioFacts(const Scenario& scenario)
{
    std::string facts;
    for (const std::string& text : scenario.Texts)
        facts += text + "|";
    return facts + scenario.Inputs.BusCount + "|" + OutcomeJson(scenario.Result);
}

// What a run wrote, the scenarios it handed on and whether all were done.
struct SweepOutput {
    std::string Written;
    std::vector<std::string> Scenarios;
    bool AllDone = true;
};

// The walk of one thread, as the batch writes it with one job.
SweepOutput OneThread(const SweepGrid& grid, SweepFormat format)
{
    SweepOutput run;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    ScenarioWriter writer = StartScenarioOutput(grid, format, out);
    WalkSweep(grid, [&](const Scenario& scenario) {
        WriteScenario(writer, scenario, out);
        run.Scenarios.push_back(ScenarioFacts(scenario));
        run.AllDone = run.AllDone && scenario.Result.Outcome == CalcOutcome::Done;
    });
    std::fclose(out);
    run.Written.assign(buffer, size);
    std::free(buffer);
    return run;
}

SweepOutput InBlocks(const SweepGrid& grid, SweepFormat format, const SweepWorkers& workers)
{
    SweepOutput run;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    const ScenarioWriter writer = StartScenarioOutput(grid, format, out);
    std::fflush(out);
    run.Written.assign(buffer, size);
    std::fclose(out);
    std::free(buffer);
    WalkSweepInBlocks(grid, writer, true, workers, [&](const SweepBlock& block) {
        run.Written += block.Lines;
        for (const Scenario& scenario : block.Kept)
            run.Scenarios.push_back(ScenarioFacts(scenario));
        run.AllDone = run.AllDone && block.AllDone;
    });
    return run;
}

class SweepBlocks : public testing::TestWithParam<BlocksCase> {};

TEST_P(SweepBlocks, WriteWhatOneThreadWrites)
{
    const BlocksCase& c = GetParam();
    const SweepGrid grid = GridOf(c);
    ASSERT_EQ(ScenarioCount(grid), c.scenarios);
    for (const SweepFormat format :
        {SweepFormat::Table, SweepFormat::Csv, SweepFormat::JsonLines}) {
        const SweepOutput alone = OneThread(grid, format);
        ASSERT_EQ(alone.Scenarios.size(), static_cast<std::size_t>(c.scenarios));
        EXPECT_EQ(alone.AllDone, c.allDone);
        for (const int jobs : {1, 2, 7}) {
            SCOPED_TRACE("format " + std::to_string(static_cast<int>(format)) + ", "
                + std::to_string(jobs) + " threads");
            const SweepOutput blocks = InBlocks(grid, format, {jobs, c.blockScenarios});
            EXPECT_EQ(blocks.Written, alone.Written);
            EXPECT_EQ(blocks.Scenarios, alone.Scenarios);
            EXPECT_EQ(blocks.AllDone, alone.AllDone);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SweepBlocks,
    testing::Values(BlocksCase {"OneScenario", {"students=450..450"}, {}, false, 1024, 1, true},
        // The single run as a sweep of no field: one row.
        BlocksCase {"NoSweptField", {}, {}, false, 3, 1, true},
        BlocksCase {"LastBlockCutShort", {"fuel-price=10..19,9/0,1"}, {}, false, 7, 100, true},
        // A mileage of 0 is invalid: one row in the middle is not done.
        BlocksCase {"BlocksOfOne", {"mileage-to-parking=-1..1/0,25"}, {}, false, 1, 9, false},
        // Blocks of 5 over rows of 7 begin anywhere in a row of the fast axis.
        BlocksCase {"BlocksSplitTheFastAxis", {"students=470..482", "fuel-price=10..10,6/0,1"}, {},
            false, 5, 91, true},
        BlocksCase {"BlockLargerThanTheGrid", {"students=1..30", "work-days=20..22"}, {}, false,
            1024, 90, true},
        // Each student count proposes its own bus count: 475 gives 9, 476 gives 10.
        BlocksCase {"ProposedBusCounts", {"students=440..520"}, {}, false, 4, 81, true},
        BlocksCase {"BusCountSwept", {"bus-count=1..40"}, {{&CostInputs::Students, "500"}}, false,
            6, 40, true},
        BlocksCase {
            "BusCountGiven", {"students=1..25"}, {{&CostInputs::BusCount, "7"}}, true, 4, 25, true},
        BlocksCase {
            "NotDoneRows", {"work-days=-2..2", "depreciation=0,5..1,5"}, {}, false, 3, 10, false},
        BlocksCase {"ConversionErrors", {"students=1..10"}, {{&CostInputs::DriverSalary, "x"}},
            false, 3, 10, false},
        BlocksCase {"ClockTimes", {"class-start=00:00..01:00/7", "work-days=1..3"}, {}, false, 4,
            27, true}),
    rowName);

// Small grids are cut finer than the largest block, so that every thread
// has blocks; large ones are cut into the largest.
TEST(SweepBlockSize, SmallGridsGiveEveryThreadBlocks)
{
    for (const int jobs : {2, 7})
        for (const int64_t scenarios : {1, 2, 100, 1000, 1'000'000}) {
            const int64_t size = BlockScenariosFor(scenarios, jobs);
            EXPECT_GE(size, 1);
            EXPECT_LE(size, kMaxBlockScenarios);
            const int64_t blocks = (scenarios + size - 1) / size;
            EXPECT_GE(blocks, std::min<int64_t>(scenarios, jobs)) << scenarios << " on " << jobs;
        }
}

// The threads by default: the cores the process may run on, as taskset
// restricts them, not the machine's.
TEST(UsableCores, FollowTheAffinity)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(UsableCores(), CPU_COUNT(&all));
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &first);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof first, &first), 0);
    const int restricted = UsableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(restricted, 1);
}

}  // namespace
