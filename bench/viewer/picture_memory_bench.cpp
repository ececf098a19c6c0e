// Peak resident size and time of `routemap --picture` on the shipped town,
// run as a process. The picture is drawn in bands of rows, so the peak
// should stay near the program's own (Mesa and its compiler, about 90 MiB)
// plus one band, whatever the picture's size; peak_per_pixels is the peak
// over the picture's pixels at four bytes each (256 MiB at 8192 x 8192),
// where holding the whole picture once would be 1.
//   build/bench/viewer/picture_memory_bench --benchmark_filter=8192
// ROUTEMAP_BENCH_PROGRAM names another routemap to measure, such as an
// older build to compare with.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs routemap in `folder` and returns its peak resident size in KiB, or -1
// when it did not exit with 0.
long runPicture(const fs::path& folder, int side)
{
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        const char* other = std::getenv("ROUTEMAP_BENCH_PROGRAM");
        execl(other ? other : ROUTEMAP_PROGRAM, "routemap", "--picture", "picture.png", "--size",
            size.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_PicturePeakResident(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "picture-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path folder = pattern;
    for (const char* name : {"town.fig", "mars.dat"})
        fs::copy_file(fs::path(BUSES_DATA_DIR) / name, folder / name);
    long peak = 0;
    for (auto _ : state) {
        const long run = runPicture(folder, side);
        if (run < 0) {
            state.SkipWithError("routemap --picture failed");
            break;
        }
        peak = std::max(peak, run);
    }
    fs::remove_all(folder);
    // RGBA: the size of a framebuffer holding the picture's colour alone.
    constexpr double bytesPerPixel = 4;
    const double pixels = bytesPerPixel * side * side / (1 << 20);
    const double peakMiB = static_cast<double>(peak) / 1024;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["pixels_MiB"] = pixels;
    state.counters["peak_per_pixels"] = peakMiB / pixels;
}

BENCHMARK(BM_PicturePeakResident)
    ->Arg(640)
    ->Arg(2048)
    ->Arg(8192)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
