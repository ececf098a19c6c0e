#include "output_file.h"

#include "digits.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <linux/fs.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kLargestLinkChain = 40;  // as the kernel's own limit
constexpr int kNameAttempts = 100;
constexpr std::string_view kTemporarySuffix = ".tmp";

// The signals that end a run from outside; a named temporary file is
// removed before they do, and none may fall between linking a finished
// file beside its target and renaming it over the target.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Named temporary files alive now, for the signal handler: each a name in
// a folder open as a descriptor, so that a path near PATH_MAX is no bar.
// Fixed slots, as a handler may not allocate; a run has a handful of
// outputs at most.
constexpr int kNamedSlots = 16;
int gNamedFolders[kNamedSlots];
char gNamedTemporaries[kNamedSlots][PATH_MAX];
std::atomic<bool> gSlotUsed[kNamedSlots];

void RemoveNamedTemporaries(int signal)
{
    for (int slot = 0; slot < kNamedSlots; ++slot)
        if (gSlotUsed[slot].load())
            unlinkat(gNamedFolders[slot], gNamedTemporaries[slot], 0);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void InstallRemovalHandlers()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (const int signal : kEndingSignals) {
            struct sigaction old {};
            // A signal the program chose to ignore stays ignored.
            if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
                std::signal(signal, RemoveNamedTemporaries);
        }
    });
}

int RegisterNamedTemporary(int folder, const std::string& name)
{
    if (name.size() >= PATH_MAX)
        return -1;
    InstallRemovalHandlers();
    for (int slot = 0; slot < kNamedSlots; ++slot) {
        if (gSlotUsed[slot].load())
            continue;
        gNamedFolders[slot] = folder;
        std::memcpy(gNamedTemporaries[slot], name.c_str(), name.size() + 1);
        gSlotUsed[slot].store(true);
        return slot;
    }
    return -1;
}

void ForgetNamedTemporary(int folder, const std::string& name)
{
    for (int slot = 0; slot < kNamedSlots; ++slot)
        if (gSlotUsed[slot].load() && gNamedFolders[slot] == folder
            && name == gNamedTemporaries[slot])
            gSlotUsed[slot].store(false);
}

// Blocks the ending signals for the few calls that must not be cut apart.
class EndingSignalsHeld {
public:
    EndingSignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kEndingSignals)
            sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t old_;
};

// Whether the permission bits forbid this process to write `name` (in the
// folder open as `folder`). An ordinary user gets the kernel's answer, the
// one cp gets; root may write anything, so for root the owner's write bit
// decides.
bool ProtectedAgainstWriting(int folder, const char* name, const struct stat& status, int access)
{
    if (geteuid() != 0)
        return faccessat(folder, name, access, AT_EACCESS) != 0 && errno == EACCES;
    return (status.st_mode & S_IWUSR) == 0;
}

std::string FolderOf(const std::string& target)
{
    const fs::path parent = fs::path(target).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string BaseName(const std::string& target)
{
    return fs::path(target).filename().string();
}

// The longest name the folder's file system takes.
std::size_t LongestName(int folder)
{
    const long longest = fpathconf(folder, _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// ".NAME.PID.N.tmp" beside the target: hidden, and recognisable by the
// next run when a crash left it. NAME is cut so that the whole is no longer
// than the longest name the folder takes: any name the file system takes
// can be written.
std::string NamedTemporary(const std::string& base, int attempt, std::size_t longest)
{
    const std::string tail = "." + std::to_string(getpid()) + "." + std::to_string(attempt)
        + std::string(kTemporarySuffix);
    const std::size_t room = longest > tail.size() + 1 ? longest - tail.size() - 1 : 1;
    return "." + base.substr(0, room) + tail;
}

bool AllDigits(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return IsDecimalDigit(c); });
}

// The process that made `name` when it is a temporary file of `base` by
// NamedTemporary's rule (its NAME whole, or cut to the longest name); 0
// when it is not one.
pid_t TemporaryOwner(std::string_view name, const std::string& base, std::size_t longest)
{
    if (!name.starts_with('.') || !name.ends_with(kTemporarySuffix))
        return 0;
    std::string_view rest = name.substr(1, name.size() - 1 - kTemporarySuffix.size());
    const std::size_t attemptDot = rest.rfind('.');
    if (attemptDot == std::string_view::npos || !AllDigits(rest.substr(attemptDot + 1)))
        return 0;
    rest = rest.substr(0, attemptDot);
    const std::size_t pidDot = rest.rfind('.');
    if (pidDot == std::string_view::npos || !AllDigits(rest.substr(pidDot + 1)))
        return 0;
    const std::string_view stem = rest.substr(0, pidDot);
    const bool whole = stem == base;
    const bool cut = name.size() == longest && !stem.empty() && stem.size() < base.size()
        && std::string_view(base).starts_with(stem);
    if (!whole && !cut)
        return 0;
    pid_t pid = 0;
    for (const char c : rest.substr(pidDot + 1))
        pid = pid * 10 + (c - '0');
    return pid;
}

// Removes what an earlier run of a process that is gone left of `base`.
void RemoveLeftovers(int folder, const std::string& base)
{
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return;
    }
    const std::size_t longest = LongestName(folder);
    while (const dirent* entry = readdir(dir)) {
        const pid_t pid = TemporaryOwner(entry->d_name, base, longest);
        if (pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// The chattr flags that forbid replacing or removing a file's name.
constexpr int kUnchangeable = FS_IMMUTABLE_FL | FS_APPEND_FL;

// The inode flags (chattr) of `name` in `folder`; 0 when they cannot be
// read (no such file system, no right to open it): the rename then tells.
int InodeFlags(int folder, const char* name, int openFlags)
{
    const int fd = openat(
        folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | openFlags);
    if (fd < 0)
        return 0;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = 0;
    ::close(fd);
    return flags;
}

// "/proc/self/fd/N": a name that opens the file open as `fd` again, and
// lets an unnamed file be linked without privilege.
std::string SelfPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Whether SelfPath works: not where /proc is not mounted.
bool SelfPathWorks(int fd)
{
    return faccessat(AT_FDCWD, SelfPath(fd).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

// The absolute path of `name` once links and dots are resolved, as far as
// the name exists; nothing when links loop.
std::optional<std::string> ResolvedPath(const std::string& name)
{
    const std::optional<std::string> target = FinalTarget(name);
    if (!target)
        return std::nullopt;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(*target, error), error);
    if (error)
        return std::nullopt;
    return resolved.string();
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int OpenScratch(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // No unnamed files there: a named one, gone from the folder at once.
    std::string name = folder + "/.scratch-XXXXXX";
    const int named = mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        unlink(name.c_str());
    return named;
}

namespace {

// The stdio stream's side of Stream(): every byte goes through Write.
ssize_t StreamWrite(void* cookie, const char* data, std::size_t size)
{
    return static_cast<OutputFile*>(cookie)->Write(std::string_view(data, size))
        ? static_cast<ssize_t>(size)
        : 0;
}

int StreamClose(void*)
{
    return 0;
}

}  // namespace

std::string OutputReason(const OutputError& error)
{
    switch (error.Fault) {
    case OutputFault::OptionWord:
        return "a file name may not begin with '-'";
    case OutputFault::LeadsToInput:
        return "it leads to " + error.Other + ", which is read";
    case OutputFault::LeadsToOutput:
        return "it leads to " + error.Other + ", which is written too";
    case OutputFault::Folder:
        return "it is a folder";
    case OutputFault::ProtectedFile:
        return "the file is protected against writing";
    case OutputFault::ProtectedFolder:
        return "the folder is protected against writing";
    case OutputFault::System:
        return std::strerror(error.SystemError);
    case OutputFault::Content:
        return error.Other;
    case OutputFault::HeldBack:
        return "another file of the run could not be written";
    }
    return std::strerror(error.SystemError);
}

std::string OutputErrorLine(const OutputError& error)
{
    return "cannot write " + error.Name + ": " + OutputReason(error);
}

std::optional<std::string> FinalTarget(const std::string& name)
{
    fs::path path = name;
    for (int hop = 0; hop < kLargestLinkChain; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error)
            return path.string();
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return path.string();
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::nullopt;
}

std::optional<OutputError> RenameHindrance(
    int folder, const std::string& base, const std::string& name)
{
    const auto hindrance = [&name](OutputFault fault, int systemError) {
        return std::optional<OutputError>(OutputError {fault, name, {}, systemError});
    };
    if (base.size() > LongestName(folder))
        return hindrance(OutputFault::System, ENAMETOOLONG);
    // Nothing in an immutable or append-only folder is renamed or removed.
    if ((InodeFlags(folder, ".", O_DIRECTORY) & kUnchangeable) != 0)
        return hindrance(OutputFault::ProtectedFolder, EPERM);
    struct stat folderStatus {};
    struct stat targetStatus {};
    if (fstat(folder, &folderStatus) != 0
        || fstatat(folder, base.c_str(), &targetStatus, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    if (S_ISREG(targetStatus.st_mode) && (InodeFlags(folder, base.c_str(), 0) & kUnchangeable) != 0)
        return hindrance(OutputFault::ProtectedFile, EPERM);
    // The sticky folder's rule: a name there is replaced only by the owner
    // of the file or of the folder (or by root).
    const uid_t user = geteuid();
    if ((folderStatus.st_mode & S_ISVTX) != 0 && user != 0 && targetStatus.st_uid != user
        && folderStatus.st_uid != user)
        return hindrance(OutputFault::System, EPERM);
    return std::nullopt;
}

bool LeadsToSameFile(const std::string& a, const std::string& b)
{
    struct stat statusA {};
    struct stat statusB {};
    const bool existsA = ::stat(a.c_str(), &statusA) == 0;
    const bool existsB = ::stat(b.c_str(), &statusB) == 0;
    if (existsA && existsB)
        return statusA.st_dev == statusB.st_dev && statusA.st_ino == statusB.st_ino;
    if (existsA != existsB)
        return false;
    const std::optional<std::string> resolvedA = ResolvedPath(a);
    const std::optional<std::string> resolvedB = ResolvedPath(b);
    return resolvedA && resolvedB && *resolvedA == *resolvedB;
}

void PrepareOutputSignals()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

OutputFile::OutputFile(std::string name, WhenPresent present)
    : name_(std::move(name))
    , present_(present)
{
}

OutputFile::~OutputFile()
{
    CloseStream();
    Discard();
}

void OutputFile::CloseFolder()
{
    if (folderFd_ >= 0)
        ::close(std::exchange(folderFd_, -1));
}

void OutputFile::CloseStream()
{
    if (stream_)
        std::fclose(std::exchange(stream_, nullptr));
}

// Never closes the stream: a failed write may be reported from inside it.
void OutputFile::Discard()
{
    if (spool_ >= 0)
        ::close(std::exchange(spool_, -1));
    RemoveSpoolName();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryName_.empty()) {
        unlinkat(folderFd_, temporaryName_.c_str(), 0);
        ForgetNamedTemporary(folderFd_, temporaryName_);
        temporaryName_.clear();
    }
    CloseFolder();
}

void OutputFile::RemoveSpoolName()
{
    if (spoolName_.empty())
        return;
    unlink(spoolName_.c_str());
    ForgetNamedTemporary(AT_FDCWD, spoolName_);
    spoolName_.clear();
}

bool OutputFile::Refuse(OutputFault fault, int systemError, std::string other)
{
    if (!error_)
        error_ = OutputError {fault, name_, std::move(other), systemError};
    Discard();
    return false;
}

void OutputFile::Fail(int systemError)
{
    Refuse(OutputFault::System, systemError);
}

void OutputFile::FailWith(std::string reason)
{
    Refuse(OutputFault::Content, 0, std::move(reason));
}

void OutputFile::Abandon()
{
    CloseStream();
    Discard();
    if (!error_)
        state_ = State::Abandoned;
}

bool OutputFile::Open()
{
    PrepareOutputSignals();
    if (name_.starts_with('-'))
        return Refuse(OutputFault::OptionWord);
    if (name_.empty())
        return Refuse(OutputFault::System, ENOENT);
    struct stat status {};
    if (present_ == WhenPresent::Keep && ::lstat(name_.c_str(), &status) == 0) {
        state_ = State::Abandoned;
        return true;
    }
    // A device or a FIFO reached through links is opened as the kernel
    // follows them: a link to /dev/stdout leads on to "pipe:[N]", which is
    // no name when read as text.
    if (::stat(name_.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return OpenDirect(name_, status);
    const std::optional<std::string> target = FinalTarget(name_);
    if (!target)
        return Refuse(OutputFault::System, ELOOP);
    target_ = *target;
    folder_ = FolderOf(target_);
    base_ = BaseName(target_);

    if (::stat(target_.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return Refuse(OutputFault::Folder, EISDIR);
        if (!S_ISREG(status.st_mode))
            return OpenDirect(target_, status);
        if (ProtectedAgainstWriting(AT_FDCWD, target_.c_str(), status, W_OK))
            return Refuse(OutputFault::ProtectedFile, EACCES);
        replaces_ = true;
        mode_ = status.st_mode & 07777;
        owner_ = status.st_uid;
        group_ = status.st_gid;
    } else if (errno != ENOENT) {
        return Refuse(OutputFault::System, errno);
    }

    // Every later step names files in the folder open here, so that a
    // path near PATH_MAX is no bar to its temporary file.
    folderFd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat folder {};
    if (folderFd_ < 0 || fstat(folderFd_, &folder) != 0)
        return Refuse(OutputFault::System, errno);
    if (ProtectedAgainstWriting(folderFd_, ".", folder, W_OK | X_OK))
        return Refuse(OutputFault::ProtectedFolder, EACCES);
    if (present_ == WhenPresent::Replace)
        if (const std::optional<OutputError> hindrance = RenameHindrance(folderFd_, base_, name_))
            return Refuse(hindrance->Fault, hindrance->SystemError);

    RemoveLeftovers(folderFd_, base_);
    // A new file gets 0666 less the umask, as any program's.
    fd_ = openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0 && SelfPathWorks(fd_)) {
        unnamed_ = true;
    } else if (fd_ >= 0 || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        // No unnamed files on this file system, or no /proc to link one
        // by: a named one, removed on failure and on the ending signals.
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
        const std::size_t longest = LongestName(folderFd_);
        for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
            const std::string candidate = NamedTemporary(base_, attempt, longest);
            fd_ = openat(
                folderFd_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                temporaryName_ = candidate;
                RegisterNamedTemporary(folderFd_, candidate);
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    if (fd_ < 0)
        return Refuse(OutputFault::System, errno);
    buffer_.reserve(kBufferSize);
    state_ = State::Open;
    return true;
}

// A device or a FIFO is written into, never replaced.
bool OutputFile::OpenDirect(const std::string& path, const struct stat& status)
{
    if (ProtectedAgainstWriting(AT_FDCWD, path.c_str(), status, W_OK))
        return Refuse(OutputFault::ProtectedFile, EACCES);
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0)
        return Refuse(OutputFault::System, errno);
    direct_ = true;
    state_ = State::Open;
    return true;
}

bool OutputFile::FlushBuffer()
{
    if (error_ || fd_ < 0)
        return false;
    if (!WriteAll(fd_, buffer_.data(), buffer_.size()))
        return Refuse(OutputFault::System, errno);
    buffer_.clear();
    return true;
}

bool OutputFile::Write(std::string_view bytes)
{
    if (state_ != State::Open || error_)
        return false;
    if (buffer_.size() + bytes.size() > kBufferSize) {
        if (!FlushBuffer())
            return false;
        if (bytes.size() >= kBufferSize) {
            if (!WriteAll(fd_, bytes.data(), bytes.size()))
                return Refuse(OutputFault::System, errno);
            return true;
        }
    }
    buffer_.append(bytes);
    return true;
}

std::FILE* OutputFile::Stream()
{
    if (stream_ || state_ != State::Open)
        return stream_;
    stream_ = fopencookie(
        this, "w", cookie_io_functions_t {nullptr, StreamWrite, nullptr, StreamClose});
    if (stream_ == nullptr)
        Refuse(OutputFault::System, errno);
    return stream_;
}

std::string OutputFile::ReopenPath()
{
    if (fd_ < 0)
        return {};
    if (!direct_)
        return unnamed_ || SelfPathWorks(fd_) ? SelfPath(fd_) : folder_ + "/" + temporaryName_;
    // A library that opens the file by name may seek in it, which a FIFO or
    // a device cannot do: it writes a spool, which Finish copies in.
    if (spool_ < 0) {
        spool_ = OpenScratch(ScratchFolder());
        if (spool_ >= 0 && !SelfPathWorks(spool_))
            OpenNamedSpool();
        if (spool_ < 0) {
            Refuse(OutputFault::System, errno);
            return {};
        }
    }
    return spoolName_.empty() ? SelfPath(spool_) : spoolName_;
}

// Without /proc the spool needs a name: one in the scratch folder, removed
// once copied, on failure and on the ending signals.
void OutputFile::OpenNamedSpool()
{
    ::close(std::exchange(spool_, -1));
    std::string name = ScratchFolder() + "/.spool-XXXXXX";
    spool_ = mkostemp(name.data(), O_CLOEXEC);
    if (spool_ < 0)
        return;
    spoolName_ = name;
    RegisterNamedTemporary(AT_FDCWD, spoolName_);
}

std::string OutputFile::ScratchFolder() const
{
    if (!direct_)
        return folder_;
    const char* temporary = std::getenv("TMPDIR");
    return temporary != nullptr && temporary[0] == '/' ? temporary : P_tmpdir;
}

bool OutputFile::CopySpool()
{
    char chunk[kBufferSize];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(spool_, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Refuse(OutputFault::System, errno);
        if (got == 0)
            break;
        if (!WriteAll(fd_, chunk, static_cast<std::size_t>(got)))
            return Refuse(OutputFault::System, errno);
        at += got;
    }
    ::close(std::exchange(spool_, -1));
    RemoveSpoolName();
    return true;
}

bool OutputFile::Finish()
{
    if (state_ == State::Finished)
        return true;
    if (state_ != State::Open || error_) {
        CloseStream();
        return false;
    }
    if (stream_) {
        const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
        CloseStream();
        if (!flushed && !error_)
            return Refuse(OutputFault::System, EIO);
        if (error_)
            return false;
    }
    if (!FlushBuffer())
        return false;
    if (direct_) {
        if (spool_ >= 0 && !CopySpool())
            return false;
        state_ = State::Finished;
        return true;
    }
    // The replacement looks like the file it replaces. The owner first:
    // changing it may clear the set-id bits the mode then restores.
    if (replaces_) {
        if (fchown(fd_, owner_, group_) != 0 && errno != EPERM)
            return Refuse(OutputFault::System, errno);
        if (fchmod(fd_, mode_) != 0)
            return Refuse(OutputFault::System, errno);
    }
    if (fsync(fd_) != 0)
        return Refuse(OutputFault::System, errno);
    state_ = State::Finished;
    return true;
}

bool OutputFile::Commit()
{
    if (!Finish())
        return false;
    if (direct_) {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0)
            return Refuse(OutputFault::System, errno);
        state_ = State::Committed;
        return true;
    }
    const EndingSignalsHeld held;
    const std::size_t longest = LongestName(folderFd_);
    if (unnamed_) {
        // Named beside the target only now, with the ending signals held
        // until the rename; /proc needs no privilege, AT_EMPTY_PATH does.
        const std::string self = SelfPath(fd_);
        for (int attempt = 0; attempt < kNameAttempts && temporaryName_.empty(); ++attempt) {
            const std::string candidate = NamedTemporary(base_, attempt, longest);
            int linked
                = linkat(AT_FDCWD, self.c_str(), folderFd_, candidate.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno == ENOENT)
                linked = linkat(fd_, "", folderFd_, candidate.c_str(), AT_EMPTY_PATH);
            if (linked == 0)
                temporaryName_ = candidate;
            else if (errno != EEXIST)
                return Refuse(OutputFault::System, errno);
        }
        if (temporaryName_.empty())
            return Refuse(OutputFault::System, EEXIST);
    }
    // A failure that only close reports (a network file system's) is one.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0)
        return Refuse(OutputFault::System, errno);
    if (present_ == WhenPresent::Keep) {
        // link() never replaces: a file that got there first stays.
        if (linkat(folderFd_, temporaryName_.c_str(), folderFd_, base_.c_str(), 0) != 0
            && errno != EEXIST)
            return Refuse(OutputFault::System, errno);
        unlinkat(folderFd_, temporaryName_.c_str(), 0);
    } else if (renameat(folderFd_, temporaryName_.c_str(), folderFd_, base_.c_str()) != 0) {
        return Refuse(OutputFault::System, errno);
    }
    ForgetNamedTemporary(folderFd_, temporaryName_);
    temporaryName_.clear();
    // The rename itself reaches the disk with its folder.
    const int dir = openat(folderFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    CloseFolder();
    state_ = State::Committed;
    return true;
}

bool OutputFile::Renamable()
{
    if (direct_ || present_ == WhenPresent::Keep)
        return true;
    if (const std::optional<OutputError> hindrance = RenameHindrance(folderFd_, base_, name_))
        return Refuse(hindrance->Fault, hindrance->SystemError);
    return true;
}

OutputRun::OutputRun(std::vector<std::string> inputs)
    : inputs_(std::move(inputs))
{
}

OutputFile& OutputRun::Add(std::string name, WhenPresent present)
{
    files_.push_back(std::make_unique<OutputFile>(std::move(name), present));
    return *files_.back();
}

std::optional<OutputError> OutputRun::Check() const
{
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const std::string& name = files_[i]->Name();
        if (name.starts_with('-'))
            return OutputError {OutputFault::OptionWord, name, {}, 0};
        for (const std::string& input : inputs_)
            if (LeadsToSameFile(name, input))
                return OutputError {OutputFault::LeadsToInput, name, input, 0};
        for (std::size_t j = 0; j < i; ++j)
            if (LeadsToSameFile(name, files_[j]->Name()))
                return OutputError {OutputFault::LeadsToOutput, name, files_[j]->Name(), 0};
    }
    return std::nullopt;
}

std::optional<OutputError> OutputRun::Open()
{
    if (std::optional<OutputError> fault = Check())
        return fault;
    for (const std::unique_ptr<OutputFile>& file : files_) {
        if (!file->Open()) {
            for (const std::unique_ptr<OutputFile>& other : files_)
                other->Discard();
            return file->Error();
        }
    }
    return std::nullopt;
}

OutputRun::Outcome OutputRun::Commit()
{
    bool ready = true;
    for (const std::unique_ptr<OutputFile>& file : files_)
        if (!file->Abandoned() && !file->Finish())
            ready = false;
    // Every rename is checked before the first, so that the files are
    // written together or not at all, save for what changes in between.
    for (const std::unique_ptr<OutputFile>& file : files_)
        if (ready && !file->Abandoned() && !file->Renamable())
            ready = false;
    Outcome outcome;
    for (const std::unique_ptr<OutputFile>& file : files_) {
        if (file->Abandoned()) {
            outcome.NotWritten.push_back(file.get());
            continue;
        }
        if (!ready && !file->Failed())
            file->Refuse(OutputFault::HeldBack);
        if (ready && file->Commit()) {
            outcome.Written.push_back(file.get());
        } else {
            // Once a rename failed, the rest stay as they were.
            outcome.NotWritten.push_back(file.get());
            ready = false;
        }
    }
    return outcome;
}

namespace {

std::string NameList(const std::vector<const OutputFile*>& files)
{
    std::string text;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            text += i + 1 == files.size() ? " and " : ", ";
        text += files[i]->Name();
    }
    return text;
}

}  // namespace

const OutputError* FirstFailure(const OutputRun::Outcome& outcome)
{
    for (const OutputFile* file : outcome.NotWritten)
        if (file->Error() && file->Error()->Fault != OutputFault::HeldBack)
            return &*file->Error();
    return nullptr;
}

std::string WrittenLine(const OutputRun::Outcome& outcome)
{
    if (outcome.Written.empty() || outcome.NotWritten.empty())
        return {};
    return NameList(outcome.Written) + (outcome.Written.size() == 1 ? " is" : " are") + " written; "
        + NameList(outcome.NotWritten) + (outcome.NotWritten.size() == 1 ? " is" : " are") + " not";
}

std::optional<OutputError> SaveFile(const std::string& name, std::string_view bytes,
    std::vector<std::string> inputs, WhenPresent present)
{
    OutputRun run(std::move(inputs));
    OutputFile& file = run.Add(name, present);
    if (std::optional<OutputError> fault = run.Open())
        return fault;
    file.Write(bytes);
    if (!run.Commit().AllWritten())
        return file.Error();
    return std::nullopt;
}
