#pragma once

// Runs the set-up's readers and the export in the working folder without a
// window. Returns 0 when both files were written, 1 otherwise.
int runHeadlessExport();
