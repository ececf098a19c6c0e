#pragma once
// What every test folder shares: names for the rows of parameterised tables,
// reading and writing text files, a scratch folder, and running a program
// from an argument list with its output, errors and exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Table rows (structs with a `name`) show as their names in test output:
// `using tablerows::operator<<;` in the rows' namespace, and `rowName` as the
// name generator of INSTANTIATE_TEST_SUITE_P.
namespace tablerows {
template <class Row>
requires requires(const Row& row)
{
    row.name;
}
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.name;
}
}  // namespace tablerows
inline constexpr auto rowName = [](const auto& info) { return std::string(info.param.name); };

// The whole content of a file, or "" when it cannot be read.
std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);
// The lines of a text, without their line feeds.
std::vector<std::string> lines(const std::string& text);

// A fresh folder under the temporary folder, removed with all it holds when
// the object goes (protected files and folders too). enter() makes it the
// working folder until then.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    void enter();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A program run to its end: its exit status (-1 when it did not start or did
// not exit), and what it wrote to standard output and standard error.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Whether the program sees the caller's display; by default it runs as
// without one, as on a server.
enum class ProgramDisplay { hidden, kept };

// Runs `program` (looked up along PATH when it has no slash) with `args`, in
// the working folder, with no standard input, and waits for it to end.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
    ProgramDisplay display = ProgramDisplay::hidden);
