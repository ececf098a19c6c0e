// Peak resident size and time of `routemap --picture` on the shipped town,
// run as a process: at 8192 x 8192 the picture is 192 MiB of RGB and the GL
// surface 256 MiB of colour plus its depth buffer, so the peak shows whether
// the PNG is written from the read-back buffer or from a copy of it.
//   build/bench/viewer/picture_memory_bench --benchmark_filter=8192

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
        execl(ROUTEMAP_PROGRAM, "routemap", "--picture", "picture.png", "--size", size.c_str(),
            static_cast<char*>(nullptr));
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
    const double image = 3.0 * side * side / (1 << 20);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["image_MiB"] = image;
}

BENCHMARK(BM_PicturePeakResident)
    ->Arg(640)
    ->Arg(2048)
    ->Arg(8192)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
