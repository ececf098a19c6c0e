#pragma once
// routemap's command line: which mode a run is, from a declarative table of
// the modes and their options. No GL here.

#include "route_proposal.h"

#include <cstdio>
#include <optional>
#include <string>

enum class RunMode {
    window,       // the viewer window (also for any words that are no mode)
    exportFiles,  // --export: len.txt and mat.csv only
    picture,      // --picture FILE.png [--size WxH]
    svgMap,       // --svg FILE.svg [--numbers] [--light]
    check,        // --check: town.fig and mars.dat against the drawing rules
    shortest,     // --shortest: the shortest way from the depot to the university
    propose,      // --propose STOPS.csv [--bus-capacity N] [--buses N] [--time-limit S] [--write]
    cvrplib,      // --cvrplib FILE.vrp [--time-limit S]
    help,         // --help: the usage on standard output
    usageError,
};

constexpr int defaultPictureWidth = 640;
constexpr int defaultPictureHeight = 480;
constexpr int largestPictureSide = 8192;
// --propose's and --cvrplib's limits.
constexpr int largestBusCapacity = 1000;
constexpr int largestFleet = 10000;
constexpr int largestTimeLimitSeconds = 86400;

struct RunRequest {
    RunMode mode = RunMode::window;
    std::string file;
    int width = defaultPictureWidth;
    int height = defaultPictureHeight;
    bool numbers = false;
    bool light = false;  // the SVG map for print: white paper, dark ink
    int busCapacity = defaultBusCapacity;
    std::optional<int> fleet;
    double timeLimitSeconds = defaultProposalSeconds;
    bool write = false;  // --propose: also write mars.dat
    std::string error;   // what is wrong, for usageError
};

// A command line whose first word is a mode, one of the modes' options or
// "--help" is a mode's command line: its words may come in any order, each
// file name right after its mode's word. Anything else, such as the two
// words the calculator passes or GLUT's own options, opens the window as it
// always has; so does "--export" followed by other words, as it did before
// the other modes existed.
//
// A mode's input file (the stops of --propose, the instance of --cvrplib)
// is refused only when its name begins with '-'. A mode's output file is refused (usageError) when
// its name begins with
// '-', lacks the mode's suffix, or resolves to one of the files the viewer
// reads or writes in the working folder.
RunRequest parseCommandLine(int argc, const char* const* argv);

// The modes and options, one line each, the files each mode writes and the
// exit statuses.
void printUsage(std::FILE* out);

constexpr int usageExitStatus = 2;
