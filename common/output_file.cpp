#include "output_file.h"

#include "digits.h"
#include <acl/libacl.h>

#include <algorithm>
#include <atomic>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <cerrno>
#include <csignal>
#include <cstdarg>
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

// A sticky folder anyone may write, such as /tmp: where the kernel's
// fs.protected_symlinks and fs.protected_regular rules apply.
bool SharedStickyFolder(const struct stat& folder)
{
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & kShared) == kShared;
}

// Whether what `owner` put in a shared sticky folder may be trusted: the
// folder's owner's or this process's user's.
bool TrustedOwner(const struct stat& folder, uid_t owner)
{
    return owner == folder.st_uid || owner == geteuid();
}

// fs.protected_symlinks: a link in a shared sticky folder is followed only
// when it belongs to the folder's owner or to this process's user. The
// links of an output are followed here by hand, where the kernel's own rule
// never applies.
bool ForbiddenLink(const fs::path& link, const struct stat& linkStatus)
{
    struct stat folder {};
    if (::stat(FolderOf(link.string()).c_str(), &folder) != 0)
        return false;
    return SharedStickyFolder(folder) && !TrustedOwner(folder, linkStatus.st_uid);
}

// fs.protected_regular and fs.protected_fifos, for a replacement as the
// kernel applies them to O_CREAT: a file or FIFO of another user in a
// shared sticky folder may be a trap laid for this run, and the text
// written there would be handed to that user.
bool ForeignFileInSharedFolder(const struct stat& folder, const struct stat& file)
{
    return SharedStickyFolder(folder) && !TrustedOwner(folder, file.st_uid);
}

// The sticky rule: in a sticky folder only the file's owner, the folder's
// owner or root may rename over a file; anyone who may write it may still
// write into it, as cp does.
bool StickyForbidsRenaming(const struct stat& folder, const struct stat& file)
{
    const uid_t user = geteuid();
    return (folder.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user
        && folder.st_uid != user;
}

// The links of `name` followed to the file they end at; `forbidden`, when
// given, gets the first link the rule above forbids following, where the
// walk stops. Nothing when the links loop.
// The first link among the folders on the way to `path` that the rule
// above forbids: the kernel would refuse it while walking the path, but
// the folder is opened by the name the links resolve to.
std::optional<fs::path> ForbiddenLinkOnTheWay(const fs::path& path)
{
    fs::path prefix;
    for (const fs::path& part : path.parent_path()) {
        prefix /= part;
        struct stat status {};
        if (::lstat(prefix.c_str(), &status) == 0 && S_ISLNK(status.st_mode)
            && ForbiddenLink(prefix, status))
            return prefix;
    }
    return std::nullopt;
}

std::optional<std::string> FollowLinks(const std::string& name, std::string* forbidden)
{
    fs::path path = name;
    for (int hop = 0; hop < kLargestLinkChain; ++hop) {
        if (forbidden != nullptr)
            if (const std::optional<fs::path> link = ForbiddenLinkOnTheWay(path)) {
                *forbidden = link->string();
                return path.string();
            }
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path.string();
        if (forbidden != nullptr && ForbiddenLink(path, status)) {
            *forbidden = path.string();
            return path.string();
        }
        std::error_code error;
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return path.string();
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::nullopt;
}

// What libacl and libattr report while copying: the first cause. The
// context is the first member, so the library's pointer leads back here.
struct CopyErrors {
    error_context Context;
    int First = 0;
};

void RecordCopyError(error_context* context, const char*, ...)
{
    const int cause = errno;
    CopyErrors* errors = reinterpret_cast<CopyErrors*>(context);
    if (errors->First == 0)
        errors->First = cause != 0 ? cause : EIO;
}

CopyErrors NewCopyErrors()
{
    CopyErrors errors {};
    errors.Context.error = RecordCopyError;
    return errors;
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
    case OutputFault::ForeignLink:
        return (error.Other.empty() ? std::string("it is")
                                    : "it leads through " + error.Other + ",")
            + " a link of another user in a sticky folder anyone may write";
    case OutputFault::ForeignFile:
        return "it is a file of another user in a sticky folder anyone may write";
    }
    return std::strerror(error.SystemError);
}

std::string OutputErrorLine(const OutputError& error)
{
    return "cannot write " + error.Name + ": " + OutputReason(error);
}

std::optional<std::string> FinalTarget(const std::string& name)
{
    return FollowLinks(name, nullptr);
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
    if (replaced_ >= 0)
        ::close(std::exchange(replaced_, -1));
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
    std::string forbiddenLink;
    const std::optional<std::string> target = FollowLinks(name_, &forbiddenLink);
    if (!target)
        return Refuse(OutputFault::System, ELOOP);
    target_ = *target;
    folder_ = FolderOf(target_);
    base_ = BaseName(target_);

    struct stat status {};
    if (present_ == WhenPresent::Keep && ::lstat(name_.c_str(), &status) == 0) {
        state_ = State::Abandoned;
        return true;
    }
    if (!forbiddenLink.empty())
        return Refuse(OutputFault::ForeignLink, EACCES,
            forbiddenLink == name_ ? std::string() : forbiddenLink);
    // A device or a FIFO reached through links is opened as the kernel
    // follows them: a link to /dev/stdout leads on to "pipe:[N]", which is
    // no name when read as text.
    if (::stat(name_.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return OpenDirect(name_, status);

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
        replacedDevice_ = status.st_dev;
        replacedInode_ = status.st_ino;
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
    if (replaces_) {
        if (ForeignFileInSharedFolder(folder, status))
            return Refuse(OutputFault::ForeignFile, EACCES);
        inPlace_ = StickyForbidsRenaming(folder, status);
        // Read for its access list and attributes.
        if (!inPlace_)
            replaced_ = openat(folderFd_, base_.c_str(),
                O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    }
    if (present_ == WhenPresent::Replace && !inPlace_)
        if (const std::optional<OutputError> hindrance = RenameHindrance(folderFd_, base_, name_))
            return Refuse(hindrance->Fault, hindrance->SystemError);

    RemoveLeftovers(folderFd_, base_);
    // A new file gets 0666 less the umask, as any program's.
    fd_ = openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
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
            fd_ = openat(folderFd_, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    struct stat folder {};
    if (S_ISFIFO(status.st_mode) && ::stat(folder_.c_str(), &folder) == 0
        && ForeignFileInSharedFolder(folder, status))
        return Refuse(OutputFault::ForeignFile, EACCES);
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
    if (replaces_ && !inPlace_ && !KeepLooks())
        return false;
    if (fsync(fd_) != 0)
        return Refuse(OutputFault::System, errno);
    state_ = State::Finished;
    return true;
}

// The replacement looks like the file it replaces, as cp -p makes it.
bool OutputFile::KeepLooks()
{
    // The owner and group first: changing them may clear the set-id bits
    // the mode then restores. An ordinary user may not give the file away
    // but may keep its group when a member of it; a set-id bit is kept only
    // with the owner or group it speaks for.
    mode_t mode = mode_;
    if (fchown(fd_, owner_, group_) != 0) {
        if (errno != EPERM)
            return Refuse(OutputFault::System, errno);
        mode &= ~S_ISUID;
        if (fchown(fd_, static_cast<uid_t>(-1), group_) != 0) {
            if (errno != EPERM)
                return Refuse(OutputFault::System, errno);
            mode &= ~S_ISGID;
        }
    }
    if (fchmod(fd_, mode) != 0)
        return Refuse(OutputFault::System, errno);
    if (replaced_ < 0) {
        // A file this process may write but not read: its access list is
        // still read by name, which needs no read permission, and set on
        // the new file through /proc (its user attributes are closed to
        // it). Without /proc it keeps its mode alone.
        CopyErrors errors = NewCopyErrors();
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (perm_copy_file(target_.c_str(), self.c_str(), &errors.Context) != 0
            && errors.First != ENOENT)
            return Refuse(OutputFault::System, errors.First != 0 ? errors.First : EIO);
        return true;
    }
    // The access list sets the group's bits from its own group entry, not
    // the mask the mode holds; a list that cannot be kept would widen or
    // narrow the rights, so it fails the output.
    CopyErrors aclErrors = NewCopyErrors();
    if (perm_copy_fd(target_.c_str(), replaced_, name_.c_str(), fd_, &aclErrors.Context) != 0)
        return Refuse(OutputFault::System, aclErrors.First != 0 ? aclErrors.First : EIO);
    // Attributes of a namespace this process may not set, or that the file
    // system does not hold, are left behind, as cp -p leaves them.
    CopyErrors attrErrors = NewCopyErrors();
    if (attr_copy_fd(target_.c_str(), replaced_, name_.c_str(), fd_, nullptr, &attrErrors.Context)
            != 0
        && attrErrors.First != EPERM && attrErrors.First != ENOTSUP)
        return Refuse(OutputFault::System, attrErrors.First != 0 ? attrErrors.First : EIO);
    ::close(std::exchange(replaced_, -1));
    return true;
}

// The finished text copied into the file it replaces, which stays the same
// file: with the ending signals held, over the old bytes (no new room is
// needed for them), then cut to its length and synced.
bool OutputFile::CommitInPlace()
{
    const EndingSignalsHeld held;
    const int file = openat(
        folderFd_, base_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return Refuse(OutputFault::System, errno);
    struct stat status {};
    int failure = 0;
    if (fstat(file, &status) != 0)
        failure = errno;
    else if (status.st_dev != replacedDevice_ || status.st_ino != replacedInode_)
        failure = ESTALE;  // another file took its name meanwhile
    char chunk[kBufferSize];
    off_t at = 0;
    while (failure == 0) {
        const ssize_t got = ::pread(fd_, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failure = got < 0 ? errno : 0;
            break;
        }
        if (!WriteAll(file, chunk, static_cast<std::size_t>(got)))
            failure = errno;
        at += got;
    }
    if (failure == 0 && (ftruncate(file, at) != 0 || fsync(file) != 0))
        failure = errno;
    if (::close(file) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        return Refuse(OutputFault::System, failure);
    Discard();
    state_ = State::Committed;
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
    if (inPlace_)
        return CommitInPlace();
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
    // A file written in place is never renamed.
    if (direct_ || inPlace_ || present_ == WhenPresent::Keep)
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
