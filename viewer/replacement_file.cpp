/*
 * Carries ReplacementFile through its calls. open creates a new temporary file beside the target,
 * finish flushes and closes it, and commit renames it over the target. Each step that fails prints
 * one line through fail() and returns false. The destructor closes a stream that is still open and
 * deletes the temporary file unless commit succeeded.
 */
#include "replacement_file.h"

#include "messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr int creationAttempts = 100;
constexpr std::size_t streamBufferSize = 1 << 16;
}

ReplacementFile::ReplacementFile(std::string name)
    : name_(std::move(name))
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
    // A name of our own beside the target (same folder, so the rename is
    // atomic); O_EXCL never reuses a file another process is writing.
    const std::string base = name_ + "." + std::to_string(getpid()) + ".";
    // Each name is the target, the process id and the attempt number. If all 100 names exist,
    // fail() reports the last errno, EEXIST.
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
            // Keeps fdopen's errno, because close could overwrite the reason that fail() prints.
            // temporaryName_ is already set, so the destructor removes the file.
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
    // If the flush failed, its errno is reported; otherwise the errno left by fclose stands.
    const int error = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written)
        errno = error;
    return (written && closed) || fail();
}

bool ReplacementFile::commit()
{
    // A commit needs a finished file: open has succeeded and finish has closed the stream.
    if (temporaryName_.empty() || file_)
        return false;
    if (std::rename(temporaryName_.c_str(), name_.c_str()) != 0)
        return fail();
    committed_ = true;
    return true;
}
