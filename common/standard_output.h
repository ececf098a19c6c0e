#pragma once
// The standard descriptors settled at start, and the end of a program's
// output on standard output, checked: a full disk or a closed pipe is one
// line and status 1, never a silent 0.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Settles descriptors 0, 1 and 2 before anything opens a file, so that no
// file of the run can take one of them (a report that got descriptor 1
// would take the table too). A closed one is opened onto /dev/null the
// wrong way round, as gnulib's stdopen does: reading standard input or
// writing standard output or error then fails as on the closed descriptor,
// so a table written to a closed standard output is still a failed write.
// Both programs call it first thing; when /dev/null cannot be opened the
// program ends with status 1.
inline void SettleStandardDescriptors(const char* program)
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened == fd)
            continue;
        // The lower ones are open, so it can only be another when open failed.
        std::fprintf(
            stderr, "%s: cannot open /dev/null for a closed standard descriptor\n", program);
        std::_Exit(1);
    }
}

// A consumer that stops reading (`| head -1`) closes the pipe. Left to
// SIGPIPE, the next write would end the program at once without a word,
// before its files are committed and before it can say that they are not.
// With SIGPIPE ignored that write fails (EPIPE) like any other, as GNU
// tools fail when SIGPIPE is ignored: the run ends as for a full disk, its
// files not committed, one line on standard error and status 1. A program
// that runs others gives them SIGPIPE back (an ignored signal survives exec).
inline void LetClosedPipesFail()
{
    std::signal(SIGPIPE, SIG_IGN);
}

// Flushes standard output and says whether all that was written to it got
// there so far.
inline bool StandardOutputWritten()
{
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

// Closes standard output, checked to the end. Returns `status` when all
// got there; otherwise writes "PROGRAM: cannot write to standard output"
// on standard error and returns 1.
inline int CloseStandardOutput(const char* program, int status)
{
    const bool written = StandardOutputWritten();
    if (std::fclose(stdout) == 0 && written)
        return status;
    std::fprintf(stderr, "%s: cannot write to standard output\n", program);
    return 1;
}
