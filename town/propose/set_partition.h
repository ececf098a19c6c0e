#pragma once
// Choosing routes from a pool so that every stop is on exactly one, by
// GLPK's branch and cut: the least buses, or the least bus-km with the
// buses fixed. What GLPK proves is kept apart from what it only found.

#include "stop_order.h"

#include <optional>
#include <vector>

struct PartitionColumn {
    StopSet stops = 0;
    int buses = 1;
    double length = 0;  // one bus's; the column's cost is buses × length
};

enum class PartitionGoal {
    fewestBuses,
    leastBusLength,  // Σ buses × length
};

struct PartitionRequest {
    int stopCount = 0;
    std::vector<PartitionColumn> columns;
    PartitionGoal goal = PartitionGoal::leastBusLength;
    std::optional<int> mostColumns;  // at most this many routes
    std::optional<int> busesExactly;
    double timeLimitSeconds = 10;
    std::vector<int> startColumns;  // a known choice, tried first
};

enum class PartitionStatus {
    optimal,     // proven over the pool
    feasible,    // the best found when the time ran out
    infeasible,  // proven: no choice from the pool
    noneFound,   // the time ran out before any choice was found
};

struct PartitionResult {
    PartitionStatus status = PartitionStatus::noneFound;
    std::vector<int> chosen;  // column indices
    double value = 0;
    double bound = 0;  // proven over the pool: no choice is better
};

PartitionResult solvePartition(const PartitionRequest& request);
