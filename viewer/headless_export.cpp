#include "headless_export.h"

#include <cstdio>

int runHeadlessExport()
{
    std::puts("routemap: export is not built yet");
    return 1;
}
