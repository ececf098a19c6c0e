#pragma once
// The end of a program's output on standard output, checked: a full disk or
// a closed pipe is one line and status 1, never a silent 0.

#include <csignal>
#include <cstdio>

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
