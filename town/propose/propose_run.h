#pragma once
// `routemap --propose` and `routemap --cvrplib`: the proposal for the
// working folder's town.fig and a stops file, and the classic problem on a
// CVRPLIB instance, printed as lines.

#include "route_proposal.h"

#include <string>

struct ProposalRun {
    std::string stopsFile;
    int busCapacity = defaultBusCapacity;
    std::optional<int> fleet;
    double timeLimitSeconds = defaultProposalSeconds;
    bool write = false;  // also write mars.dat
};

// Prints six lines of mars.dat, "route R: B buses, S students, L km" for
// each route in use, then "optimal" or "best found, gap G %"; with `write`
// writes mars.dat first. Returns 0 when a proposal is printed, 1 when the
// town or the stops file cannot be read, a stop cannot be served, the
// fleet is too small or mars.dat cannot be written, 2 for faults of the
// stops file (one line each).
int runRouteProposal(const ProposalRun& run);

// Prints the solution in CVRPLIB's format, then "optimal" or "best found,
// gap G %". Returns 0 when printed, 1 when the file cannot be read or is
// too large, 2 for a fault of its text.
int runCvrplib(const std::string& file, double timeLimitSeconds);
