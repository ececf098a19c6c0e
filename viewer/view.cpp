/*
 * Window mode prints one line naming --export and exits with status 1.
 */
#include "view.h"

#include <cstdio>

int runViewer(int, char**)
{
    std::puts("routemap: the window is not built yet; use --export");
    return 1;
}
