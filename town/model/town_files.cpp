/*
 * Joins a folder and a file name into the paths of the town's input files.
 */
#include "town_files.h"

std::string fileInFolder(const std::string& folder, const char* name)
{
    if (folder.empty() || folder == ".")
        return name;
    // A trailing '/' is not doubled: "maps/" and "maps" both give "maps/town.fig".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::vector<std::string> townInputs(const std::string& folder)
{
    return {fileInFolder(folder, drawingFileName), fileInFolder(folder, routeFileName)};
}
