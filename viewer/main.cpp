#include "build_info.h"
#include "headless_export.h"
#include "view.h"

#include <cstring>

int main(int argc, char** argv)
{
    if (IsVersionRequest(argc, argv))
        return PrintVersion("routemap");
    // "--export" alone runs the readers and the export without a window.
    // Anything else, including the words the calculator passes, opens the viewer.
    if (argc == 2 && std::strcmp(argv[1], "--export") == 0)
        return runHeadlessExport();
    return runViewer(argc, argv);
}
