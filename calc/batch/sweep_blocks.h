#pragma once
// A sweep on several cores: the grid cut into blocks of consecutive
// scenarios, each block computed and written as lines by one worker, the
// blocks handed on in grid order. What comes out is what one thread writes.

#include "scenario_output.h"
#include "sweep.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// The most scenarios a block holds: enough that a block's hand-over costs
// little beside its computing, few enough that the blocks in flight stay
// small.
inline constexpr int64_t kMaxBlockScenarios = 1024;

// The number of cores this process may run on, at least 1.
int UsableCores();

// How a sweep is spread: `Jobs` threads, blocks of at most `BlockScenarios`.
struct SweepWorkers {
    int Jobs = 1;
    int64_t BlockScenarios = kMaxBlockScenarios;
};

// The block size for a grid of `scenarios` on `jobs` threads: small grids
// are cut finer, so that every thread has blocks to take.
int64_t BlockScenariosFor(int64_t scenarios, int jobs);

// One block as its worker left it.
struct SweepBlock {
    std::string_view Lines;          // its rows in the writer's format
    std::span<const Scenario> Kept;  // its scenarios, when they are kept
    bool AllDone = true;             // every scenario of it is Done
};

// Walks the grid in blocks on `workers.Jobs` threads. Each block is
// computed and its rows written by a copy of `writer` (header written,
// JSON members set); `take` gets the blocks one at a time in grid order.
// With `keepScenarios` a block also keeps its scenarios for `take`. At
// most two blocks a thread are in flight, so memory does not grow with the
// grid. Once `moreWanted` (when given) says no, no further block is cut;
// those in flight are still handed on.
void WalkSweepInBlocks(const SweepGrid& grid, const ScenarioWriter& writer, bool keepScenarios,
    const SweepWorkers& workers, const std::function<void(const SweepBlock&)>& take,
    const std::function<bool()>& moreWanted = nullptr);
