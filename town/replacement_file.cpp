#include "replacement_file.h"

#include "messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr int creationAttempts = 100;
constexpr std::size_t streamBufferSize = 1 << 16;
constexpr int largestLinkChain = 40;  // as the kernel's own limit

// Whether the file or folder at `path` (which exists) was protected against
// writing. An ordinary user gets the kernel's answer, the one cp gets; root
// may write anything, so for root a file whose write bits are all clear
// counts as protected on purpose.
bool protectedAgainstWriting(const fs::path& path, const struct stat& status)
{
    if (geteuid() != 0)
        return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Sets errno to what writing `target` would meet, or 0 when nothing
// protects it: the file itself, or the folder its replacement goes into.
int protectionError(const fs::path& target)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)
        && protectedAgainstWriting(target, status))
        return EACCES;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)
        && protectedAgainstWriting(folder, status))
        return EACCES;
    return 0;
}

}  // namespace

std::optional<fs::path> finalTarget(const std::string& name)
{
    fs::path path = name;
    for (int hop = 0; hop < largestLinkChain; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error)
            return path;
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return path;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::nullopt;
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    const std::optional<fs::path> targetA = finalTarget(a);
    const std::optional<fs::path> targetB = finalTarget(b);
    if (!targetA || !targetB)
        return false;
    const fs::path resolvedA = fs::weakly_canonical(*targetA, error);
    if (error)
        return false;
    const fs::path resolvedB = fs::weakly_canonical(*targetB, error);
    return !error && resolvedA == resolvedB;
}

ReplacementFile::ReplacementFile(std::string name, std::vector<std::string> inputs)
    : name_(std::move(name))
    , inputs_(std::move(inputs))
{
}

ReplacementFile::~ReplacementFile()
{
    if (file_)
        std::fclose(file_);
    if (!committed_ && !temporaryName_.empty())
        std::remove(temporaryName_.c_str());
}

bool ReplacementFile::fail()
{
    writeMessage("cannot write %s: %s\n", name_.c_str(), std::strerror(errno));
    return false;
}

bool ReplacementFile::open()
{
    const std::optional<fs::path> target = finalTarget(name_);
    if (!target) {
        errno = ELOOP;
        return fail();
    }
    target_ = target->string();
    for (const std::string& input : inputs_) {
        if (sameFile(target_, input)) {
            writeMessage(
                "cannot write %s: it leads to %s, which is read\n", name_.c_str(), input.c_str());
            return false;
        }
    }
    if (const int error = protectionError(*target); error != 0) {
        errno = error;
        return fail();
    }
    // A name of our own beside the target (same folder, so the rename is
    // atomic); O_EXCL never reuses a file another process is writing.
    const std::string base = target_ + "." + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < creationAttempts; ++attempt) {
        std::string candidate = base + std::to_string(attempt) + ".tmp";
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail();
        }
        temporaryName_ = std::move(candidate);
        file_ = fdopen(fd, "w");
        if (!file_) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return fail();
        }
        std::setvbuf(file_, nullptr, _IOFBF, streamBufferSize);
        return true;
    }
    return fail();
}

bool ReplacementFile::finish()
{
    if (!file_)
        return false;
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    const int error = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written)
        errno = error;
    return (written && closed) || fail();
}

bool ReplacementFile::commit()
{
    if (temporaryName_.empty() || file_)
        return false;
    if (std::rename(temporaryName_.c_str(), target_.c_str()) != 0)
        return fail();
    committed_ = true;
    return true;
}
