#include "viewer_launch.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool IsCandidate(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Writes the whole buffer; only used in the child, so no EINTR retry loop
// beyond the obvious one is needed.
void WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

// Reports an errno to the parent through the pipe and ends this process.
[[noreturn]] void ReportAndExit(int report, int status)
{
    const int error = errno;
    WriteAll(report, &error, sizeof error);
    ::_exit(status);
}

// In the grandchild: becomes the viewer, with the signal state of a fresh
// program, in a session of its own so that a Ctrl+C or hang-up aimed at
// buscalc's terminal does not end it. Returns only by reporting a failure.
[[noreturn]] void ExecViewer(const char* program, char* const* argv, int report)
{
    ::setsid();
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &fallback, nullptr);
    ::execve(program, argv, environ);
    ReportAndExit(report, 127);
}

// In the child: forks the viewer's process and ends at once, so that init
// adopts the viewer. Only async-signal-safe calls from here on.
[[noreturn]] void ForkViewer(const char* program, char* const* argv, int report)
{
    const pid_t grandchild = ::fork();
    if (grandchild < 0)
        ReportAndExit(report, 1);
    if (grandchild == 0)
        ExecViewer(program, argv, report);
    ::_exit(0);
}

// In the parent: reaps the child and reads the pipe. End of file without an
// errno means the exec went through (close-on-exec closed the pipe).
int AwaitStart(pid_t child, int report, const std::string& program)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}

    int error = 0;
    size_t received = 0;
    while (received < sizeof error) {
        const ssize_t got
            = ::read(report, reinterpret_cast<char*>(&error) + received, sizeof error - received);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        received += static_cast<size_t>(got);
    }
    ::close(report);
    if (received != sizeof error)
        return kLaunchStarted;
    // "Not found" from exec for a file that is there means its interpreter or
    // loader is missing: the program file itself is unusable.
    if (error == ENOENT && IsCandidate(program))
        return kLaunchBadFormat;
    return LaunchCodeForErrno(error);
}

}  // namespace

std::string FindProgram(
    std::string_view name, std::string_view ownFolder, std::string_view searchPath)
{
    if (!ownFolder.empty()) {
        const std::string own = JoinPath(ownFolder, name);
        if (IsCandidate(own))
            return own;
    }
    while (true) {
        const size_t colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = JoinPath(folder, name);
            if (IsCandidate(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            break;
        searchPath.remove_prefix(colon + 1);
    }
    return {};
}

std::string OwnProgramFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

int LaunchCodeForErrno(int error)
{
    switch (error) {
    case ENOENT:
        return kLaunchFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kLaunchPathNotFound;
    case EACCES:
    case EPERM:
    case ENOEXEC:
    case EISDIR:
    case ETXTBSY:
    case ELIBBAD:
        return kLaunchBadFormat;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
        return kLaunchOutOfMemory;
    default:
        return kLaunchOtherFailure;
    }
}

int StartDetached(
    const std::string& program, const std::string& argv0, const std::vector<std::string>& arguments)
{
    // Everything the children need is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(argv0.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return LaunchCodeForErrno(errno);

    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return LaunchCodeForErrno(error);
    }
    if (child == 0) {
        ::close(report[0]);
        ForkViewer(program.c_str(), argv.data(), report[1]);
    }
    ::close(report[1]);
    return AwaitStart(child, report[0], program);
}

int LaunchViewer()
{
    const char* searchPath = std::getenv("PATH");
    const std::string program
        = FindProgram(kViewerProgram, OwnProgramFolder(), searchPath ? searchPath : "");
    if (program.empty())
        return kLaunchFileNotFound;
    return StartDetached(program, kViewerProgram, {kViewerArgument1, kViewerArgument2});
}

std::string LaunchFailureMessage(int code)
{
    switch (code) {
    case kLaunchOutOfMemory:
        return "Для запуска визуализации не хватает памяти. Завершите ненужные приложения и "
               "попробуйте снова";
    case kLaunchFileNotFound:
        return "Не найден исполняемый файл визуализации. Переустановка программы, возможно, "
               "решит эту проблему";
    case kLaunchPathNotFound:
        return "Не найден путь к исполняемому файлу визуализации. Переустановка программы, "
               "возможно, решит эту проблему";
    case kLaunchBadFormat:
        return "Поврежден исполняемый файл визуализации. Не исключена активность вируса на "
               "Вашем компьютере. Переустановка программы, возможно, решит эту проблему";
    default:
        return {};
    }
}
