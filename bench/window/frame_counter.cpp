// Preloaded into a GLUT program to time its frames from outside, without any
// hook in the program itself. Every glutSwapBuffers counts as a frame.
//   FRAME_COUNTER_MODE=first   end the process right after the first frame
//   FRAME_COUNTER_MODE=count   after FRAME_COUNTER_SKIP_MS (default 1500) from
//                              the first frame, count frames for
//                              FRAME_COUNTER_SECONDS (default 5), write the
//                              count to FRAME_COUNTER_OUT (or stderr), end.

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

const char* setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void report(long frames, double seconds)
{
    FILE* out = stderr;
    if (const char* path = std::getenv("FRAME_COUNTER_OUT"))
        out = std::fopen(path, "w");
    if (!out)
        out = stderr;
    std::fprintf(out, "%ld frames in %.3f s\n", frames, seconds);
    std::fflush(out);
}

}  // namespace

extern "C" void glutSwapBuffers()
{
    using Swap = void (*)();
    static const Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    static const bool firstOnly = std::strcmp(setting("FRAME_COUNTER_MODE", "count"), "first") == 0;
    static const auto skip
        = std::chrono::milliseconds(std::atol(setting("FRAME_COUNTER_SKIP_MS", "1500")));
    static const auto span = std::chrono::seconds(std::atol(setting("FRAME_COUNTER_SECONDS", "5")));
    static Clock::time_point firstFrame;
    static Clock::time_point countFrom;
    static long frames = -1;

    realSwap();
    const Clock::time_point now = Clock::now();
    if (firstOnly)
        _exit(0);
    if (frames < 0) {
        frames = 0;
        firstFrame = now;
        countFrom = firstFrame + skip;
        return;
    }
    if (now < countFrom)
        return;
    ++frames;
    if (now >= countFrom + span) {
        report(frames, std::chrono::duration<double>(now - countFrom).count());
        _exit(0);
    }
}
