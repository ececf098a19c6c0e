// Replays fuzz inputs (files, or every file of a folder) through a fuzz
// target's entry point, so the seeds run as ordinary regression tests.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The fuzz target linked in with this file; its return value is ignored here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
                inputs.push_back(entry.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    // Sorting makes the replay order the same on every run, whatever order a folder lists its
    // entries in.
    std::sort(inputs.begin(), inputs.end());
    // No arguments, or only empty folders, exits with status 1 rather than reporting success.
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        // An unreadable input stops the replay at once with status 1; the inputs sorted before it
        // have already run.
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        const std::vector<char> bytes {
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Each input is one call with all its bytes; a crash in the target ends the whole run.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "replayed %zu inputs\n", inputs.size());
    return 0;
}
