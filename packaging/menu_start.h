#pragma once
// What the desktop menu entry runs: prepares the per-user working folder,
// makes it the current folder and replaces itself with the calculator, so the
// viewer it starts finds the town there and writes its files there. Started
// from a terminal, the calculator is run directly and none of this happens.

#include <string>

struct MenuStart {
    const char* xdgDataHome;    // the environment's XDG_DATA_HOME, or null
    const char* home;           // the environment's HOME, or null
    std::string package;        // the working folder's name
    std::string shippedFolder;  // where the package put town.fig and mars.dat
    std::string program;        // the calculator's program file
};

// Problems are reported on standard error as "buscalc-menu: ..." lines; the
// calculator starts all the same, in the current folder when the working
// folder cannot be used. Returns only when the calculator cannot be started
// (exit status 127).
int RunMenuStart(const MenuStart& start, int argc, char** argv);
