// The entry of routemap: the window, or one of the modes of the command line.

#include "build_info.h"
#include "command_line.h"
#include "offscreen_picture.h"
#include "output_file.h"
#include "propose_run.h"
#include "set_up.h"
#include "shortest_way.h"
#include "standard_output.h"
#include "svg_map.h"
#include "town_check.h"
#include "view.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // The descriptors and output signals are settled before any mode can write.
    SettleStandardDescriptors("routemap");
    PrepareOutputSignals();
    // A version request is answered before the command line is parsed.
    if (IsVersionRequest(argc, argv))
        return PrintVersion("routemap");
    const RunRequest request = parseCommandLine(argc, argv);
    // The modes' lines on standard output are checked when it is closed.
    switch (request.mode) {
    case RunMode::window:
        // argc and argv go on unchanged for GLUT to read its own options. This is not wrapped in
        // CloseStandardOutput, because glutMainLoop never returns.
        return runViewer(argc, argv);
    case RunMode::exportFiles:
        // The status is 1 when any step of the set-up left it incomplete.
        return CloseStandardOutput("routemap", runSetUp().complete() ? 0 : 1);
    case RunMode::picture:
        return CloseStandardOutput(
            "routemap", runOffscreenPicture(request.file, request.width, request.height));
    case RunMode::svgMap:
        return CloseStandardOutput(
            "routemap", runSvgMap(request.file, SvgOptions {request.numbers, request.light}));
    case RunMode::check:
        return CloseStandardOutput("routemap", runTownCheck());
    case RunMode::shortest:
        return CloseStandardOutput("routemap", runShortestWay());
    case RunMode::propose:
        return CloseStandardOutput("routemap",
            runRouteProposal({request.file, request.busCapacity, request.fleet,
                request.timeLimitSeconds, request.write}));
    case RunMode::cvrplib:
        return CloseStandardOutput("routemap", runCvrplib(request.file, request.timeLimitSeconds));
    case RunMode::help:
        printUsage(stdout);
        return CloseStandardOutput("routemap", 0);
    case RunMode::usageError:
        // A usage error leaves the switch to be reported on stderr below. Every other case
        // returns.
        break;
    }
    // The parser's message is followed by the usage text, and the run ends with usageExitStatus.
    std::fprintf(stderr, "routemap: %s\n", request.error.c_str());
    printUsage(stderr);
    return usageExitStatus;
}
