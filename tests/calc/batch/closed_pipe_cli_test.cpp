// A consumer that stops reading (`buscalc --batch ... | head -1`), run as
// the real program with standard output a pipe whose reading end is closed
// before it writes: the run fails with one line and status 1, never dies of
// SIGPIPE, and its report and spreadsheet stay as they were.

#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr char OldContent[] = "an earlier file\n";

// What a run into a closed pipe left: its exit status (128 + the signal
// that ended it) and its standard error.
struct PipeRun {
    int status = -1;
    std::string err;
};

PipeRun RunIntoClosedPipe(const std::vector<std::string>& args)
{
    const ScratchFolder capture;
    const std::string errPath = capture.file("err");
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    // The reader is gone before the first byte is written.
    ::close(ends[0]);
    std::vector<char*> argv {const_cast<char*>(BUSCALC_PATH)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(
        &actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program starts with SIGPIPE at its default, as from a shell.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    PipeRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, BUSCALC_PATH, &actions, &attributes, argv.data(), environ) == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ::close(ends[1]);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    run.err = readText(errPath);
    return run;
}

struct ClosedPipeCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the folder
    std::vector<std::string> kept;  // files there before, left as they were
    std::string line;               // the one line on standard error, "@" as above
};

class ClosedPipe : public testing::TestWithParam<ClosedPipeCase> {};

TEST_P(ClosedPipe, FailsWithOneLineAndKeepsTheFiles)
{
    const ClosedPipeCase& c = GetParam();
    const ScratchFolder scratch;
    for (const std::string& name : c.kept)
        writeText(scratch.path() / name, OldContent);
    std::vector<std::string> args {"--batch"};
    for (std::string arg : c.args) {
        if (const std::size_t at = arg.find('@'); at != std::string::npos)
            arg.replace(at, 1, scratch.path().string());
        args.push_back(arg);
    }
    const PipeRun run = RunIntoClosedPipe(args);
    EXPECT_EQ(run.status, 1) << "141 is death by SIGPIPE";
    std::string line = c.line;
    for (std::size_t at; (at = line.find('@')) != std::string::npos;)
        line.replace(at, 1, scratch.path().string());
    EXPECT_EQ(run.err, line);
    EXPECT_EQ(scratch.names(), c.kept) << "nothing left behind";
    for (const std::string& name : c.kept)
        EXPECT_EQ(readText(scratch.path() / name), OldContent) << name;
}

using tablerows::operator<<;

const std::vector<std::string> Sweep {"--sweep", "students=400..600"};

std::vector<std::string> SweepWith(std::vector<std::string> more)
{
    std::vector<std::string> args = Sweep;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(Table, ClosedPipe,
    testing::Values(ClosedPipeCase {"CsvAlone", SweepWith({"--csv"}), {},
                        "buscalc: cannot write to standard output\n"},
        ClosedPipeCase {"CsvWithSpreadsheet", SweepWith({"--csv", "--xlsx", "@/b.xlsx"}),
            {"b.xlsx"}, "buscalc: cannot write to standard output, so '@/b.xlsx' is not written\n"},
        ClosedPipeCase {"CsvOnOneThread", SweepWith({"--csv", "--jobs", "1", "--xlsx", "@/b.xlsx"}),
            {"b.xlsx"}, "buscalc: cannot write to standard output, so '@/b.xlsx' is not written\n"},
        ClosedPipeCase {"JsonLinesWithReport", SweepWith({"--json", "--report", "@/r.pdf"}),
            {"r.pdf"}, "buscalc: cannot write to standard output, so '@/r.pdf' is not written\n"},
        ClosedPipeCase {"SingleJsonWithBoth",
            {"--json", "--report", "@/r.pdf", "--xlsx", "@/b.xlsx"}, {"b.xlsx", "r.pdf"},
            "buscalc: cannot write to standard output, so '@/r.pdf' and '@/b.xlsx' are not "
            "written\n"},
        ClosedPipeCase {"SingleReportWithSpreadsheet", {"--xlsx", "@/b.xlsx"}, {"b.xlsx"},
            "buscalc: cannot write to standard output, so '@/b.xlsx' is not written\n"},
        ClosedPipeCase {"VariantsWithSpreadsheet",
            {"--variants", BUSES_VARIANTS_FIXTURE, "--csv", "--xlsx", "@/b.xlsx"}, {"b.xlsx"},
            "buscalc: cannot write to standard output, so '@/b.xlsx' is not written\n"}),
    rowName);

}  // namespace
