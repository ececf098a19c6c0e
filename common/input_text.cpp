#include "input_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kReadPiece = 1 << 16;

// Closes the descriptor however the reading ends.
class InputDescriptor {
public:
    explicit InputDescriptor(int fd)
        : fd_(fd)
    {
    }
    ~InputDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    InputDescriptor(const InputDescriptor&) = delete;
    InputDescriptor& operator=(const InputDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

InputText Refused(InputFault fault, int error = 0)
{
    InputText input;
    input.Fault = fault;
    input.Error = error;
    return input;
}

}  // namespace

InputText ReadInputText(const std::string& path, std::int64_t largestBytes)
{
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of
    // waiting for one, and a device is not waited on either; what was
    // opened is looked at before anything is read from it.
    const InputDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        return Refused(InputFault::CannotOpen, errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return Refused(InputFault::CannotRead, errno);
    if (S_ISDIR(status.st_mode))
        return Refused(InputFault::Folder, EISDIR);
    if (!S_ISREG(status.st_mode))
        return Refused(InputFault::NotRegularFile);
    if (status.st_size > largestBytes)
        return Refused(InputFault::TooLarge);

    // The size is only a hint (a file of /proc says 0, a file may grow
    // while it is read): reading stops one byte past the bound.
    InputText input;
    const auto bound = static_cast<std::size_t>(largestBytes);
    input.Text.reserve(static_cast<std::size_t>(status.st_size));
    char piece[kReadPiece];
    for (;;) {
        const std::size_t wanted = std::min(sizeof piece, bound + 1 - input.Text.size());
        const ssize_t got = ::read(file.Get(), piece, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Refused(InputFault::CannotRead, errno);
        if (got == 0)
            return input;
        input.Text.append(piece, static_cast<std::size_t>(got));
        if (input.Text.size() > bound)
            return Refused(InputFault::TooLarge);
    }
}

std::string InputFaultReason(const InputText& input, std::int64_t largestBytes)
{
    switch (input.Fault) {
    case InputFault::None:
        break;
    case InputFault::CannotOpen:
    case InputFault::Folder:
    case InputFault::CannotRead:
        return std::strerror(input.Error);
    case InputFault::NotRegularFile:
        return "it is not a regular file";
    case InputFault::TooLarge:
        return "it is larger than " + std::to_string(largestBytes) + " bytes";
    }
    return "it is read";
}
