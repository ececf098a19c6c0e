// Reading an input file whole, for the checker and the route planner.

#include "input_file.h"

std::optional<std::string> readFileText(
    const std::string& path, FaultFile file, std::vector<TownFault>& faults)
{
    std::FILE* opened = openInputFile(path.c_str());
    if (!opened) {
        faults.push_back({.file = file, .kind = FaultKind::fileNotFound});
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, opened)) > 0;)
        text.append(buffer, n);
    const bool failed = std::ferror(opened) != 0;
    std::fclose(opened);
    if (failed) {
        faults.push_back({.file = file, .kind = FaultKind::fileCannotBeRead});
        return std::nullopt;
    }
    return text;
}
