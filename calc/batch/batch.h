#pragma once
// The windowless mode of buscalc: one report, or a sweep of scenarios, from
// the command line. No Qt here: the program hands in the report writer.

#include "report_writer.h"

// True when the command line asks for the windowless mode (--batch or --help).
bool IsBatchInvocation(int argc, char** argv);

// Computes one report, or every scenario of the sweeps, from command-line
// field texts and prints it; with --report also writes the printable report
// made by `renderReport`. Exit status: 0 every calculation Done, 1 any other
// outcome or a failed write, 2 usage error or malformed sweep.
int RunBatch(int argc, char** argv, ReportRenderer renderReport);
