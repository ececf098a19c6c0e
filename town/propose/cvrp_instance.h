#pragma once
// The field's yardstick: a CVRPLIB instance (TSPLIB format, EUC_2D
// distances rounded to the nearest whole number, one depot) and the classic
// problem on it: closed tours from the depot, one vehicle a tour, any
// number of tours, the least total distance.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct CvrpInstance {
    std::string name;
    int capacity = 0;
    std::vector<int> ids;  // node ids as the file gives them; the depot first
    std::vector<double> x;
    std::vector<double> y;
    std::vector<int> demand;
    // Rounded Euclidean distances between nodes (index 0: the depot).
    std::vector<std::vector<int64_t>> distance;
};

enum class CvrpFaultKind {
    notCvrp,             // TYPE is not CVRP
    notEuclidean,        // EDGE_WEIGHT_TYPE is not EUC_2D
    badNumber,           // a value that is not the number it must be
    noDimension,         // DIMENSION missing (or before a section that needs it)
    noCapacity,          // CAPACITY missing or not positive
    unknownNode,         // a node id outside 1 … DIMENSION
    missingNode,         // a node without coordinates or demand
    notOneDepot,         // DEPOT_SECTION names no depot, or more than one
    demandOverCapacity,  // one customer needs more than a vehicle holds
};

// A fault of the whole file (no CAPACITY, a node left out, no depot) is on
// the last line read.
struct CvrpFault {
    int line = 0;
    CvrpFaultKind kind = CvrpFaultKind::badNumber;
    std::string word;
};

std::variant<CvrpInstance, CvrpFault> readCvrpInstance(std::string_view text);

// "FILE:LINE: what".
std::string cvrpFaultLine(const CvrpFault& fault, const std::string& fileName);

struct CvrpSolution {
    std::vector<std::vector<int>> tours;  // customer indices (1 …), depot left out
    int64_t cost = 0;
    int64_t lowerBound = 0;
    bool optimal = false;
    bool tooLarge = false;  // more customers than the solver takes: nothing solved
    double gapPercent() const;
};

CvrpSolution solveCvrp(const CvrpInstance& instance, double timeLimitSeconds);

// CVRPLIB's solution format: "Route #1: …" lines (customers numbered as
// the file's ids less one, the depot being node 1) and "Cost N".
std::string cvrpSolutionText(const CvrpInstance& instance, const CvrpSolution& solution);
