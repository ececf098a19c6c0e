/*
 * RunWindows writes a one-line notice to standard error pointing to --batch and returns exit code
 * 1.
 */
#include "app.h"

#include <cstdio>

int RunWindows(int, char**)
{
    std::fputs("buscalc: the windows are not built yet; use --batch\n", stderr);
    return 1;
}
