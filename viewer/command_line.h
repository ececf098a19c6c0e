#pragma once
// routemap's command line: which mode a run is, from a declarative table of
// the modes and their options. No GL here.

#include <cstdio>
#include <string>

enum class RunMode {
    window,      // the viewer window (also for any words that are no mode)
    exportFiles, // --export: len.txt and mat.csv only
    picture,     // --picture FILE.png [--size WxH]
    svgMap,      // --svg FILE.svg [--numbers]
    check,       // --check: town.fig and mars.dat against the drawing rules
    usageError,
};

constexpr int defaultPictureWidth = 640;
constexpr int defaultPictureHeight = 480;
constexpr int largestPictureSide = 8192;

struct RunRequest {
    RunMode mode = RunMode::window;
    std::string file;
    int width = defaultPictureWidth;
    int height = defaultPictureHeight;
    bool numbers = false;
    std::string error; // what is wrong, for usageError
};

// Only a first word naming a mode chooses it; anything else, such as the two
// words the calculator passes or GLUT's own options, opens the window as it
// always has. "--export" followed by other words opens the window too, as
// it did before the other modes existed.
RunRequest parseCommandLine(int argc, const char* const* argv);

// The modes and options, one line each, and the exit statuses.
void printUsage(std::FILE* out);

constexpr int usageExitStatus = 2;
