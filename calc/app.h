#pragma once

// Starts the windowed calculator: application, input form, hidden results
// form, event loop. Returns the process exit code.
int RunWindows(int argc, char** argv);
