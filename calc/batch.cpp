#include "batch.h"

#include <cstdio>
#include <cstring>

bool IsBatchInvocation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--batch") == 0 || std::strcmp(argv[i], "--help") == 0)
            return true;
    return false;
}

int RunBatch(int, char**)
{
    std::fputs("buscalc: batch mode is not built yet\n", stderr);
    return 1;
}
