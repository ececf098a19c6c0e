// The sweep's blocks through a pipeline of oneTBB: one stage cuts the grid
// into blocks in order, any number compute and write them, and one stage
// hands them on in order.

#include "sweep_blocks.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <sched.h>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// libtbb is not built with ThreadSanitizer, which therefore cannot see how
// the pipeline hands a block from stage to stage, nor how a serial stage
// goes from one thread to the next. Each hand-over is declared where it
// happens: the side that lets go releases, the side that takes over
// acquires. Outside that build they are nothing. (The threads' start and
// end it sees: they are made and joined by each sweep.)
#if defined(__SANITIZE_THREAD__)
void LetGo(const void* what)
{
    __tsan_release(const_cast<void*>(what));
}
void TakeOver(const void* what)
{
    __tsan_acquire(const_cast<void*>(what));
}
#else
void LetGo(const void*)
{
}
void TakeOver(const void*)
{
}
#endif

// Blocks in flight per thread: one being computed and one waiting for its
// turn to be handed on, so a thread need not wait for a slower neighbour.
constexpr std::size_t kBlocksPerThread = 2;
// A grid too small for full blocks is cut into this many blocks a thread.
constexpr int64_t kSmallGridBlocksPerThread = 8;

// A block's place in the grid and what its worker made of it. Blocks are
// reused: a writer's and a scenario's strings keep their room.
struct Block {
    SweepPosition Start;
    int64_t Count = 0;
    ScenarioWriter Writer;
    std::vector<Scenario> Kept;
    bool AllDone = true;
};

// The blocks made so far and those free for the next cut. The two serial
// stages run at the same time, so the free list has a lock.
class BlockStore {
public:
    explicit BlockStore(const ScenarioWriter& writer)
        : writer_(writer)
    {
    }

    Block* Take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty()) {
            made_.push_back(std::make_unique<Block>());
            made_.back()->Writer = writer_;
            return made_.back().get();
        }
        Block* block = free_.back();
        free_.pop_back();
        return block;
    }

    void Give(Block* block)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(block);
    }

private:
    const ScenarioWriter& writer_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Block>> made_;
    std::vector<Block*> free_;
};

}  // namespace

int UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
    // More processors than a cpu_set_t holds: the machine's count will do.
    return std::max(1u, std::thread::hardware_concurrency());
}

int64_t BlockScenariosFor(int64_t scenarios, int jobs)
{
    const int64_t blocks = std::max<int64_t>(1, jobs) * kSmallGridBlocksPerThread;
    return std::clamp<int64_t>((scenarios + blocks - 1) / blocks, 1, kMaxBlockScenarios);
}

void WalkSweepInBlocks(const SweepGrid& grid, const ScenarioWriter& writer, bool keepScenarios,
    const SweepWorkers& workers, const std::function<void(const SweepBlock&)>& take,
    const std::function<bool()>& moreWanted)
{
    const int jobs = std::max(1, workers.Jobs);
    const int64_t blockScenarios = std::max<int64_t>(1, workers.BlockScenarios);
    const int64_t scenarios = ScenarioCount(grid);
    BlockStore store(writer);
    SweepPosition next = SweepStart(grid);
    int64_t cut = 0;

    // The cursors of each block's first scenario are carried from the
    // block before, so a block starts where the walk of one thread would.
    // Each serial stage runs on any thread, one call after the other.
    const auto cutBlock = [&](tbb::flow_control& control) -> Block* {
        TakeOver(&next);
        Block* block = nullptr;
        if (cut == scenarios || (moreWanted && !moreWanted())) {
            control.stop();
        } else {
            block = store.Take();
            TakeOver(block);
            block->Count = std::min(blockScenarios, scenarios - cut);
            block->Start = next;
            for (int64_t k = 0; k < block->Count; ++k)
                StepSweep(grid, next);
            cut += block->Count;
            LetGo(block);
        }
        LetGo(&next);
        return block;
    };
    const auto computeBlock = [&](Block* block) -> Block* {
        TakeOver(block);
        block->Writer.Line.clear();
        block->AllDone = true;
        block->Kept.resize(keepScenarios ? static_cast<std::size_t>(block->Count) : 0);
        std::size_t k = 0;
        WalkSweepFrom(grid, std::move(block->Start), block->Count, [&](const Scenario& scenario) {
            AppendScenario(block->Writer, scenario);
            block->AllDone = block->AllDone && scenario.Result.Outcome == CalcOutcome::Done;
            if (keepScenarios)
                block->Kept[k++] = scenario;
        });
        LetGo(block);
        return block;
    };
    const auto handBlock = [&](Block* block) {
        TakeOver(&take);
        TakeOver(block);
        take(SweepBlock {block->Writer.Line, block->Kept, block->AllDone});
        LetGo(block);
        store.Give(block);
        LetGo(&take);
    };
    const auto stages = tbb::make_filter<void, Block*>(tbb::filter_mode::serial_in_order, cutBlock)
        & tbb::make_filter<Block*, Block*>(tbb::filter_mode::parallel, computeBlock)
        & tbb::make_filter<Block*, void>(tbb::filter_mode::serial_in_order, handBlock);

    // The sweep's own threads, as many as asked for (more than the cores
    // too), the calling thread one of them. They start after all above is
    // made and are joined before the caller goes on, so no thread is left
    // idle for what the program does next.
    tbb::task_scheduler_handle sweepThreads(tbb::attach {});
    {
        const tbb::global_control threads(
            tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(jobs));
        tbb::task_arena arena(jobs);
        arena.execute([&] {
            // The workers compute with the calling thread's floating-point
            // settings, as the walk of one thread would.
            tbb::task_group_context context;
            context.capture_fp_settings();
            tbb::parallel_pipeline(
                static_cast<std::size_t>(jobs) * kBlocksPerThread, stages, context);
        });
    }
    tbb::finalize(sweepThreads, std::nothrow);
}
