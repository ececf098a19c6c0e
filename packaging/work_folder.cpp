/*
 * Turns XDG_DATA_HOME or HOME into the menu's working folder and prepares that folder. Missing
 * folders are made one path prefix at a time. Each shipped file is then read whole into memory and
 * written through SaveFile with WhenPresent::Keep. Errors become readable lines built with
 * strerror. A folder that cannot be made stops all copies, while a failed copy only adds its line
 * and the next file is still tried.
 */
#include "work_folder.h"

#include "output_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Problem(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// mkdir -p with mode 0700 for what it creates.
std::optional<std::string> MakeFolders(const std::string& folder)
{
    // Starting the search at 1 skips the root slash. For "/a/b" the prefixes are "/a", then "/a/b"
    // on the last pass, where find gives npos and substr takes the whole path.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return Problem("cannot create folder", prefix, errno);
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also comes from a plain file of that name, so the last step checks that the path
    // really is a folder.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return Problem("cannot open folder", folder, errno);
    if (!S_ISDIR(info.st_mode))
        return Problem("cannot use folder", folder, ENOTDIR);
    return std::nullopt;
}

// Copies `source` to `name` in `folder` through the one output file, which
// never replaces a file (or link) that is there already, even one that got
// there while the copy was made.
std::optional<std::string> CopyIfAbsent(
    const std::string& source, const std::string& folder, const std::string& name)
{
    std::ifstream in(source, std::ios::binary);
    if (!in.is_open())
        return Problem("cannot read", source, errno);
    const std::string bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return Problem("cannot read", source, EIO);
    if (const std::optional<OutputError> error
        = SaveFile(folder + "/" + name, bytes, {source}, WhenPresent::Keep))
        return OutputErrorLine(*error);
    return std::nullopt;
}

}  // namespace

std::string MenuWorkFolder(const char* xdgDataHome, const char* home, const std::string& package)
{
    if (IsAbsolute(xdgDataHome))
        return std::string(xdgDataHome) + "/" + package;
    if (IsAbsolute(home))
        return std::string(home) + "/.local/share/" + package;
    return {};
}

std::vector<std::string> PrepareWorkFolder(
    const std::string& folder, const std::string& shippedFolder, std::span<const char* const> names)
{
    // A folder that cannot be made yields just that one problem, and nothing is copied.
    if (const auto problem = MakeFolders(folder))
        return {*problem};
    std::vector<std::string> problems;
    for (const char* name : names) {
        if (const auto problem = CopyIfAbsent(shippedFolder + "/" + name, folder, name))
            problems.push_back(*problem);
    }
    return problems;
}
