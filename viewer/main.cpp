// The entry of routemap: the window, or one of the modes of the command line.

#include "build_info.h"
#include "command_line.h"
#include "offscreen_picture.h"
#include "set_up.h"
#include "svg_map.h"
#include "town_check.h"
#include "view.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (IsVersionRequest(argc, argv))
        return PrintVersion("routemap");
    const RunRequest request = parseCommandLine(argc, argv);
    switch (request.mode) {
    case RunMode::window:
        return runViewer(argc, argv);
    case RunMode::exportFiles:
        return runSetUp().complete() ? 0 : 1;
    case RunMode::picture:
        return runOffscreenPicture(request.file, request.width, request.height);
    case RunMode::svgMap:
        return runSvgMap(request.file, SvgOptions{request.numbers, request.light});
    case RunMode::check:
        return runTownCheck();
    case RunMode::help:
        printUsage(stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case RunMode::usageError:
        break;
    }
    std::fprintf(stderr, "routemap: %s\n", request.error.c_str());
    printUsage(stderr);
    return usageExitStatus;
}
