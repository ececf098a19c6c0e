// What every test folder shares.

#include "test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The process environment, walked by runProgram to build the child's environment.
extern char** environ;

std::string readText(const std::filesystem::path& path)
{
    // Binary mode keeps line ends byte for byte; a file that cannot be opened gives an empty
    // string, as streaming a closed buffer inserts nothing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    // A last line without a line feed is still returned; an empty text gives no lines.
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the six X's in place and creates the folder, so the pattern must be a
    // writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "buses-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // Leaving the folder first, when enter() made it the working folder, keeps the process from
    // sitting in a folder about to be removed.
    if (!previous_.empty())
        std::filesystem::current_path(previous_, ignored);
    // A test may have protected what it made; removing needs the rights back.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    // Owner rights are added to every subfolder found so remove_all can list and delete their
    // contents; symlinked folders are skipped. Every error goes to ignored, so the destructor
    // never throws.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::enter()
{
    // Only the first enter() records where to return, so entering twice still restores the
    // original working folder.
    if (previous_.empty())
        previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

std::vector<std::string> ScratchFolder::names() const
{
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}

ProgramRun runProgram(
    const std::string& program, const std::vector<std::string>& args, ProgramDisplay display)
{
    // Output and errors go to files in a folder of their own, read back before it is removed on
    // return.
    const ScratchFolder capture;
    const std::string outPath = capture.file("out"), errPath = capture.file("err");

    std::vector<char*> argv {const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const bool namesDisplay
            = entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=");
        // When hidden, the child gets the caller's environment minus DISPLAY and WAYLAND_DISPLAY.
        if (display == ProgramDisplay::kept || !namesDisplay)
            envp.push_back(*e);
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(
        &actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(
        &actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProgramRun run;
    // If the spawn fails, status stays -1 and out and err come back empty.
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int wstatus = 0;
        // waitpid is retried when a signal interrupts it; a child ended by a signal gives status
        // -1.
        while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readText(outPath);
    run.err = readText(errPath);
    return run;
}
