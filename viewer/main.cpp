// The entry of routemap: the window, or the set-up alone with "--export".

#include "set_up.h"
#include "view.h"

#include <cstring>

int main(int argc, char** argv)
{
    // "--export" alone runs the readers and the export without a window.
    // Anything else, including the words the calculator passes, opens the viewer.
    if (argc == 2 && std::strcmp(argv[1], "--export") == 0)
        return runSetUp() ? 0 : 1;
    return runViewer(argc, argv);
}
