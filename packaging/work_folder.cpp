#include "work_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Problem(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// mkdir -p with mode 0700 for what it creates.
std::optional<std::string> MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return Problem("cannot create folder", prefix, errno);
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return Problem("cannot open folder", folder, errno);
    if (!S_ISDIR(info.st_mode))
        return Problem("cannot use folder", folder, ENOTDIR);
    return std::nullopt;
}

bool CopyBytes(int from, int to)
{
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

// Writes a complete copy under a temporary name, then links it to `target`:
// link() never replaces, so a file that got there first stays.
std::optional<std::string> CopyIfAbsent(
    const std::string& source, const std::string& folder, const std::string& name)
{
    const std::string target = folder + "/" + name;
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0)
        return std::nullopt;

    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Problem("cannot read", source, errno);
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return Problem("cannot write in", folder, error);
    }
    bool copied = CopyBytes(in, out);
    int error = copied ? 0 : errno;
    ::close(in);
    if (copied && ::fchmod(out, 0644) != 0) {
        copied = false;
        error = errno;
    }
    if (::close(out) != 0 && copied) {
        copied = false;
        error = errno;
    }
    std::optional<std::string> problem;
    if (!copied)
        problem = Problem("cannot write", temporary, error);
    else if (::link(temporary.c_str(), target.c_str()) != 0 && errno != EEXIST)
        problem = Problem("cannot create", target, errno);
    ::unlink(temporary.c_str());
    return problem;
}

}  // namespace

std::string MenuWorkFolder(const char* xdgDataHome, const char* home, const std::string& package)
{
    if (IsAbsolute(xdgDataHome))
        return std::string(xdgDataHome) + "/" + package;
    if (IsAbsolute(home))
        return std::string(home) + "/.local/share/" + package;
    return {};
}

std::vector<std::string> PrepareWorkFolder(
    const std::string& folder, const std::string& shippedFolder, std::span<const char* const> names)
{
    if (const auto problem = MakeFolders(folder))
        return {*problem};
    std::vector<std::string> problems;
    for (const char* name : names) {
        if (const auto problem = CopyIfAbsent(shippedFolder + "/" + name, folder, name))
            problems.push_back(*problem);
    }
    return problems;
}
