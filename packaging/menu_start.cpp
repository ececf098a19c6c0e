/*
 * Finds the per-user working folder, creates and fills it, makes it the current folder, and then
 * replaces the process with the calculator through execv. Each problem is only reported on
 * standard error, and the start carries on, in the current folder if need be.
 */
#include "menu_start.h"

#include "work_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

void Report(const std::string& line)
{
    std::fprintf(stderr, "buscalc-menu: %s\n", line.c_str());
}

}  // namespace

int RunMenuStart(const MenuStart& start, int argc, char** argv)
{
    const std::string folder = MenuWorkFolder(start.xdgDataHome, start.home, start.package);
    if (folder.empty()) {
        Report("neither XDG_DATA_HOME nor HOME names an absolute folder; "
               "starting in the current folder");
    } else {
        for (const std::string& problem :
            PrepareWorkFolder(folder, start.shippedFolder, kShippedTownFiles))
            Report(problem);
        if (::chdir(folder.c_str()) != 0)
            Report("cannot enter " + folder + ": " + std::strerror(errno)
                + "; starting in the current folder");
    }

    // The calculator gets the menu's arguments under its own name.
    std::vector<char*> arguments {const_cast<char*>("buscalc")};
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    // execv needs the argument list to end in a null pointer.
    arguments.push_back(nullptr);
    // Flushed first because execv replaces the process, and anything still buffered would be
    // dropped.
    std::fflush(stderr);
    ::execv(start.program.c_str(), arguments.data());
    Report("cannot start " + start.program + ": " + std::strerror(errno));
    return 127;
}
