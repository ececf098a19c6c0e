#pragma once
// The calculator's command line tests run the real program, built with them.

#include "test_support.h"

#include <string>
#include <vector>

// Runs buscalc with the leading switches, then a table row's arguments.
inline ProgramRun RunBuscalc(
    std::vector<std::string> args, const std::vector<std::string>& more = {})
{
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(BUSCALC_PATH, args);
}
