// Export of a synthetic scene of 1,000 roads that share no endpoint (2,000
// nodes, 4 million matrix cells), next to the floor of the format: the same
// cells formatted with std::to_chars into one buffer.

#include "road_export.h"
#include "town_records.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Both syntheticScene and syntheticCells size from this: each road brings 2 nodes, so the matrix
// has (2 × roadCount)² cells.
constexpr int roadCount = 1000;

// Heights run 1 to 7. For road 999, 999 % 7 = 5, so it ends at (999, 6). The two markers are
// therefore the start of road 0 and the end of road 999.
TownScene syntheticScene()
{
    // Road k runs from (k, 0) to (k, 1 + k % 7): all ends distinct.
    TownScene scene;
    for (int k = 0; k < roadCount; ++k)
        scene.segments.push_back(RoadSegment {{float(k), 0}, {float(k), float(1 + k % 7)}});
    // Kept equal to segments.size().
    scene.segmentCount = roadCount;
    scene.markers = {MarkerPoint {0, 0}, MarkerPoint {999, 1 + 999 % 7}};
    return scene;
}

// A scratch working folder for the files of the export.
class ScratchWorkingFolder {
public:
    // Changes the working directory of the whole process, so the export's relative file names land
    // in the scratch folder. If mkdtemp fails, the process aborts instead of writing into the
    // previous directory.
    ScratchWorkingFolder()
        : previous_(std::filesystem::current_path())
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "road-export-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchWorkingFolder()
    {
        // Restores the old working directory before removing the folder, so the process is not
        // left inside a deleted directory.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void BM_ExportRoadGraph(benchmark::State& state)
{
    ScratchWorkingFolder folder;
    // exportRoadGraph reads the globals townScene and routeTable, so both are filled here and
    // reset at the end for later benchmarks.
    townScene = syntheticScene();
    for (int r = 0; r < routeCountInTable; ++r) {
        // Route r takes every 50th road from r; route 0 gets roads 0, 50, …, 950, which is 20
        // roads.
        for (int k = r; k < roadCount; k += 50)
            routeTable.routeSegments[r].push_back(k);
        routeTable.routeCounts[r] = static_cast<int32_t>(routeTable.routeSegments[r].size());
    }
    for (auto _ : state) {
        if (!exportRoadGraph())
            state.SkipWithError("export failed");
    }
    // "mat.csv" is a relative path, read while the scratch folder is still current and before its
    // destructor removes it.
    state.SetBytesProcessed(
        state.iterations() * static_cast<int64_t>(std::filesystem::file_size("mat.csv")));
    townScene = TownScene {};
    routeTable = RouteTable {};
}
// Wall time includes the time spent waiting on file writes.
BENCHMARK(BM_ExportRoadGraph)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cell values of the synthetic scene's matrix, row by row: each road k
// fills row 2k + 1, column 2k, unless it is excluded.
std::vector<double> syntheticCells()
{
    const TownScene scene = syntheticScene();
    const std::size_t nodes = 2 * roadCount;
    // 100000.0 fills every cell that no road connects.
    std::vector<double> cells(nodes * nodes, 100000.0);
    std::vector<bool> excluded(roadCount, false);
    for (const int32_t k : excludedSegments)
        excluded[k] = true;
    for (int k = 0; k < roadCount; ++k) {
        if (!excluded[k]) {
            const RoadSegment& s = scene.segments[k];
            const float dy = s.start.y - s.end.y;
            // For road 3, dy = 0 − 4, so cell (7, 6) gets 4000. The value passes through float
            // before it is stored.
            cells[(2 * k + 1) * nodes + 2 * k] = static_cast<float>(std::fabs(double(dy)) * 1000.0);
        }
    }
    return cells;
}

void BM_ToCharsFloor(benchmark::State& state)
{
    const std::vector<double> cells = syntheticCells();
    const std::size_t nodes = 2 * roadCount;
    // Each cell takes 21 bytes: 20 for the right-aligned number plus ';'. Each row adds up to 8
    // bytes for its number, ';' and '\n'.
    std::string buffer(nodes * (nodes * 21 + 8), '\0');
    std::size_t written = 0;
    for (auto _ : state) {
        char* out = buffer.data();
        for (std::size_t r = 0; r < nodes; ++r) {
            out = std::to_chars(out, out + 16, r).ptr;
            *out++ = ';';
            for (std::size_t c = 0; c < nodes; ++c) {
                char digits[32];
                const char* end = std::to_chars(digits, digits + sizeof digits,
                    cells[r * nodes + c], std::chars_format::fixed, 6)
                                      .ptr;
                const std::size_t length = static_cast<std::size_t>(end - digits);
                // Pads to width 20; for example, 100000.0 prints as "100000.000000", 13 characters
                // after 7 spaces.
                for (std::size_t pad = length; pad < 20; ++pad)
                    *out++ = ' ';
                for (const char* d = digits; d != end; ++d)
                    *out++ = *d;
                *out++ = ';';
            }
            *out++ = '\n';
        }
        // Every pass writes the same cells, so the last length stands for each iteration.
        written = static_cast<std::size_t>(out - buffer.data());
        // Keeps the buffer's writes from being optimised away.
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(written));
}
BENCHMARK(BM_ToCharsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
