// Writing the route file: the viewer's format, through the one output file.

#include "route_file.h"

#include "output_file.h"

std::string routeLine(const std::vector<int32_t>& route)
{
    // Count first, then the numbers, one space apart; an empty route gives "0".
    std::string line = std::to_string(route.size());
    for (const int32_t road : route)
        line += " " + std::to_string(road);
    return line;
}

std::string routeFileText(const RouteTable& routes)
{
    std::string text;
    for (const std::vector<int32_t>& route : routes.routeSegments)
        text += routeLine(route) + "\n";
    return text;
}

std::string writeRouteFile(
    const std::string& path, const RouteTable& routes, const std::vector<std::string>& inputs)
{
    // An empty path, or one beginning with '-', is refused before anything is saved, and the
    // message quotes it.
    if (path.empty() || path.front() == '-')
        return "'" + path + "' is no name for the route file";
    if (const std::optional<OutputError> error = saveRouteFile(path, routes, inputs))
        return OutputErrorLine(*error);
    return "";
}

std::optional<OutputError> saveRouteFile(
    const std::string& path, const RouteTable& routes, const std::vector<std::string>& inputs)
{
    // The text is built in full first and handed to SaveFile as one piece.
    return SaveFile(path, routeFileText(routes), inputs);
}
