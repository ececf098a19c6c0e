#pragma once

// True when the command line asks for the windowless mode (--batch or --help).
bool IsBatchInvocation(int argc, char** argv);

// Computes one report from command-line field texts and prints it.
// Exit status: 0 Done, 1 InvalidInput or error, 2 usage error.
int RunBatch(int argc, char** argv);
