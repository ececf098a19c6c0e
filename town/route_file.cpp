// Writing the route file: the viewer's format, replaced as a whole, through
// a symbolic link, and never over a file its owner protected.

#include "route_file.h"

#include "message_capture.h"
#include "replacement_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the text goes: the file a symbolic link (or chain of them) leads to,
// so the link stays a link; the path itself otherwise.
std::string writtenPath(const std::string& path)
{
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    // A dangling link: its target is made, as the link asks.
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0)
        return path;
    target.resize(static_cast<std::size_t>(length));
    if (target.front() == '/')
        return target;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
}

}  // namespace

std::string routeFileText(const RouteTable& routes)
{
    std::string text;
    for (const std::vector<int32_t>& route : routes.routeSegments) {
        text += std::to_string(route.size());
        for (const int32_t road : route)
            text += " " + std::to_string(road);
        text += "\n";
    }
    return text;
}

std::string writeRouteFile(const std::string& path, const RouteTable& routes)
{
    if (path.empty() || path.front() == '-')
        return "'" + path + "' is no name for the route file";
    const std::string target = writtenPath(path);
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return "cannot write " + path + ": it is a folder";
    // We may run with the rights to write anything: the owner's wish is read
    // from the permission bits themselves.
    if (exists && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return "cannot write " + path + ": the file is protected against writing";

    const std::string text = routeFileText(routes);
    MessageCapture capture;
    ReplacementFile file(target);
    bool written = file.open();
    // The new file keeps the old one's permissions.
    if (written && exists && fchmod(fileno(file.stream()), old.st_mode & 07777) != 0)
        written = false;
    written = written && std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size();
    written = file.finish() && written && file.commit();
    if (written)
        return "";
    const std::vector<std::string> lines = capture.lines();
    return lines.empty() ? "cannot write " + path + ": " + std::strerror(errno) : lines.front();
}
