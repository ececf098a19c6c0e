// buscalc-menu: the program behind the calculator's desktop menu entry.

#include "build_info.h"
#include "menu_start.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    const MenuStart start {
        std::getenv("XDG_DATA_HOME"),
        std::getenv("HOME"),
        kBusesPackageName,
        kBusesInstalledDataFolder,
        std::string(kBusesInstalledProgramFolder) + "/buscalc",
    };
    return RunMenuStart(start, argc, argv);
}
