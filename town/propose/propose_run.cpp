/*
 * Runs the two command-line jobs. The proposal job reads only the drawing and a stops file, asks
 * proposeRoutes for routes and prints them as a route table with a line for each route, writing
 * mars.dat first when asked. The CVRPLIB job reads an instance, solves it and prints the solution
 * in CVRPLIB form. Both end with the outcome line, and any fault ends the run with one line per
 * fault and a nonzero status.
 */
#include "propose_run.h"

#include "cvrp_instance.h"
#include "input_file.h"
#include "messages.h"
#include "road_export.h"
#include "route_file.h"
#include "ruler.h"
#include "stop_order.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr double metresPerKilometre = 1000;

// The whole text of `file`; none (one line said why) when it cannot be read.
std::optional<std::string> inputText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad()) {
        // errno can be zero when the stream fails without a system error, and EIO then still gives
        // the line a reason.
        writeMessage("cannot read %s: %s\n", file.c_str(), std::strerror(errno ? errno : EIO));
        return std::nullopt;
    }
    return text.str();
}

void writeOutcomeLine(bool optimal, double gapPercent)
{
    // The gap is printed with two decimals, for example "best found, gap 4.76 %".
    if (optimal)
        writeMessage("optimal\n");
    else
        writeMessage("best found, gap %.2f %%\n", gapPercent);
}

}  // namespace

int runRouteProposal(const ProposalRun& run)
{
    // Only the drawing: mars.dat is not read, it may be what is written.
    TownScene scene;
    if (readInputFile(drawingFileName, FaultFile::drawing, readDrawing, scene) != FileRead::read)
        return 1;
    normalizeQuietly(scene);
    const std::optional<RoadScale> scale = measureScale(scene);
    if (!scale) {
        writeMessage("road segment 1 has no usable length, so there is no scale\n");
        return 1;
    }
    const std::optional<std::string> stopsText = inputText(run.stopsFile);
    if (!stopsText)
        return 1;
    const StopsRead stops
        = readStops(*stopsText, static_cast<int32_t>(roadNodes(scene).nodes.size()));
    if (!stops.faults.empty()) {
        for (const StopsFault& fault : stops.faults)
            writeMessage("%s\n", stopsFaultLine(fault, run.stopsFile).c_str());
        // Every fault of the stops file is printed before returning 2.
        return 2;
    }
    ProposalRequest request;
    request.stops = stops.stops;
    request.busCapacity = run.busCapacity;
    request.fleet = run.fleet;
    request.timeLimitSeconds = run.timeLimitSeconds;
    const ProposalOutcome outcome = proposeRoutes(scene, request);
    if (const ProposalRefusal* refusal = std::get_if<ProposalRefusal>(&outcome)) {
        writeMessage("%s\n", refusalLine(*refusal, request).c_str());
        return 1;
    }
    const Proposal& proposal = std::get<Proposal>(outcome);
    RouteTable routes;
    for (std::size_t r = 0; r < proposal.routes.size(); ++r) {
        routes.routeSegments[r] = proposal.routes[r].roads;
        routes.routeCounts[r] = static_cast<int32_t>(proposal.routes[r].roads.size());
    }
    // The file is written before anything is printed, so a failed write prints no table.
    if (run.write) {
        const std::string fault
            = writeRouteFile(routeFileName, routes, {drawingFileName, run.stopsFile});
        if (!fault.empty()) {
            writeMessage("%s\n", fault.c_str());
            return 1;
        }
    }
    writeMessage("%s", routeFileText(routes).c_str());
    for (std::size_t r = 0; r < proposal.routes.size(); ++r) {
        const ProposedRoute& route = proposal.routes[r];
        writeMessage("route %d: %d buses, %d students, %.3f km\n", static_cast<int>(r), route.buses,
            route.students, routeLength(scene, route.roads, *scale) / metresPerKilometre);
    }
    writeOutcomeLine(proposal.optimal, proposal.gapPercent());
    return 0;
}

// Returns 2 for a fault in the instance's text, and 1 when the file cannot be read or has too many
// customers.
int runCvrplib(const std::string& file, double timeLimitSeconds)
{
    const std::optional<std::string> text = inputText(file);
    if (!text)
        return 1;
    const std::variant<CvrpInstance, CvrpFault> read = readCvrpInstance(*text);
    if (const CvrpFault* fault = std::get_if<CvrpFault>(&read)) {
        writeMessage("%s\n", cvrpFaultLine(*fault, file).c_str());
        return 2;
    }
    const CvrpInstance& instance = std::get<CvrpInstance>(read);
    const CvrpSolution solution = solveCvrp(instance, timeLimitSeconds);
    if (solution.tooLarge) {
        writeMessage("%s: %zu customers: at most %d are solved\n", file.c_str(),
            instance.ids.size() - 1, largestStopCount);
        return 1;
    }
    writeMessage("%s", cvrpSolutionText(instance, solution).c_str());
    writeOutcomeLine(solution.optimal, solution.gapPercent());
    return 0;
}
