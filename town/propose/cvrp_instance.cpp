// The TSPLIB reader keeps only what the CVRP needs; the solver is the
// route pool of the proposal with one state a customer and capacity as the
// sets' limit.

#include "cvrp_instance.h"

#include "set_partition.h"
#include "stop_order.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

namespace {

// 8 << 20 is 8,388,608, the limit handed to bestOrders for the exact pool of short tours.
constexpr std::size_t cvrpCellBudget = std::size_t {8} << 20;
// Turns the gap's fraction of the cost into a percent.
constexpr double cvrpPercent = 100;

// Trims spaces, tabs and carriage returns at both ends, so a Windows line ending is dropped. An
// all-blank line gives an empty view.
std::string_view stripped(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Splits on the same three blanks. The min turns an npos from find_first_of into the line's end,
// so the last word runs to the end of the line. A blank line gives no words.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            return words;
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// The whole word must parse. "12a", an empty word, a leading '+' (from_chars takes none) and a
// value beyond long long all give none.
std::optional<long long> wholeOf(std::string_view word)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc {} || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// from_chars also parses "inf" and "nan", and isfinite turns those away.
std::optional<double> realOf(std::string_view word)
{
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc {} || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// TSPLIB's nint: the Euclidean distance rounded to the nearest integer.
int64_t roundedDistance(double dx, double dy)
{
    // The distance is never negative, so adding 0.5 and truncating rounds halves up. For example,
    // dx 3 and dy 4.6 give sqrt(30.16) = 5.49, plus 0.5 is 5.99, which truncates to 5.
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy) + 0.5);
}

// Which kind of data line the following lines are read as.
enum class Section { none, coordinates, demands, depots };

}  // namespace

// Reads the text in one pass and returns at the first fault. Data lines go into maps keyed by node
// id, and a repeated id keeps the later line. After the pass, the depot count, each node's data
// and each demand are checked. The instance is then built with the depot at index 0, followed by
// the other ids in ascending order.
std::variant<CvrpInstance, CvrpFault> readCvrpInstance(std::string_view text)
{
    CvrpInstance instance;
    std::optional<long long> dimension;
    std::map<long long, std::pair<double, double>> coordinates;
    std::map<long long, int> demands;
    std::map<long long, int> demandLine;
    std::vector<long long> depots;
    int secondDepotLine = 0;
    Section section = Section::none;
    int lineNumber = 0;
    // Takes lineNumber by reference, so each fault carries the line being read when it is made.
    const auto fault = [&lineNumber](CvrpFaultKind kind, std::string_view word = {}) {
        return CvrpFault {lineNumber, kind, std::string(word)};
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = stripped(text.substr(0, end));
        // A last line without '\n' is still read, and the text becomes empty after it.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        if (line.empty())
            continue;
        // Nothing after EOF is read.
        if (line == "EOF")
            break;
        const std::size_t colon = line.find(':');
        const std::vector<std::string_view> words = wordsOf(line);
        // The line is not empty after stripping, so it holds at least one word.
        const std::string_view first = words.front();
        if (first == "NODE_COORD_SECTION" || first == "DEMAND_SECTION"
            || first == "DEPOT_SECTION") {
            // nodeId checks ids against *dimension, so no section may begin before DIMENSION.
            if (!dimension)
                return fault(CvrpFaultKind::noDimension);
            section = first == "NODE_COORD_SECTION" ? Section::coordinates
                : first == "DEMAND_SECTION"         ? Section::demands
                                                    : Section::depots;
            continue;
        }
        // Any line with a colon is a header and ends the current section. Keys not matched below,
        // such as COMMENT, are skipped.
        if (colon != std::string_view::npos) {
            section = Section::none;
            const std::string_view key = stripped(line.substr(0, colon));
            const std::string_view value = stripped(line.substr(colon + 1));
            if (key == "NAME") {
                instance.name = std::string(value);
            } else if (key == "TYPE" && value != "CVRP") {
                return fault(CvrpFaultKind::notCvrp, value);
            } else if (key == "EDGE_WEIGHT_TYPE" && value != "EUC_2D") {
                return fault(CvrpFaultKind::notEuclidean, value);
            } else if (key == "DIMENSION") {
                dimension = wholeOf(value);
                if (!dimension || *dimension < 1)
                    return fault(CvrpFaultKind::badNumber, value);
            } else if (key == "CAPACITY") {
                const std::optional<long long> capacity = wholeOf(value);
                // The bounds let the value fit the int field and make the capacity at least 1.
                if (!capacity || *capacity < 1 || *capacity > INT32_MAX)
                    return fault(CvrpFaultKind::noCapacity, value);
                instance.capacity = static_cast<int>(*capacity);
            }
            continue;
        }
        // dimension always holds a value here, because a section is entered only after DIMENSION
        // and a bad DIMENSION ends the read.
        const auto nodeId = [&](std::string_view word) -> std::variant<long long, CvrpFault> {
            const std::optional<long long> id = wholeOf(word);
            if (!id)
                return fault(CvrpFaultKind::badNumber, word);
            if (*id < 1 || *id > *dimension)
                return fault(CvrpFaultKind::unknownNode, word);
            return *id;
        };
        switch (section) {
        case Section::coordinates: {
            // A coordinate line must be exactly "id x y".
            if (words.size() != 3)
                return fault(CvrpFaultKind::badNumber, line);
            const auto id = nodeId(words[0]);
            if (const CvrpFault* bad = std::get_if<CvrpFault>(&id))
                return *bad;
            const std::optional<double> x = realOf(words[1]);
            const std::optional<double> y = realOf(words[2]);
            if (!x || !y)
                return fault(CvrpFaultKind::badNumber, x ? words[2] : words[1]);
            coordinates[std::get<long long>(id)] = {*x, *y};
            break;
        }
        case Section::demands: {
            if (words.size() != 2)
                return fault(CvrpFaultKind::badNumber, line);
            const auto id = nodeId(words[0]);
            if (const CvrpFault* bad = std::get_if<CvrpFault>(&id))
                return *bad;
            const std::optional<long long> demand = wholeOf(words[1]);
            if (!demand || *demand < 0 || *demand > INT32_MAX)
                return fault(CvrpFaultKind::badNumber, words[1]);
            demands[std::get<long long>(id)] = static_cast<int>(*demand);
            // Kept so that a demand over capacity is reported on the line of that demand.
            demandLine[std::get<long long>(id)] = lineNumber;
            break;
        }
        case Section::depots:
            for (const std::string_view word : words) {
                // -1 ends only this line's scan. The section stays open, so later lines still name
                // depots.
                if (word == "-1")
                    break;
                const auto id = nodeId(word);
                if (const CvrpFault* bad = std::get_if<CvrpFault>(&id))
                    return *bad;
                depots.push_back(std::get<long long>(id));
                if (depots.size() == 2)
                    secondDepotLine = lineNumber;
            }
            break;
        case Section::none:
            // A data line before any section header, or after a header line, is a fault.
            return fault(CvrpFaultKind::badNumber, line);
        }
    }
    if (!dimension)
        return fault(CvrpFaultKind::noDimension);
    if (instance.capacity < 1)
        return fault(CvrpFaultKind::noCapacity);
    if (depots.size() != 1) {
        CvrpFault notOne = fault(CvrpFaultKind::notOneDepot, std::to_string(depots.size()));
        // With no depot, the fault falls on the last line read; with several, on the line naming
        // the second. The fault's word is the count.
        notOne.line = depots.empty() ? lineNumber : secondDepotLine;
        return notOne;
    }
    // With DIMENSION 4 and depot 3, the order is 3, 1, 2, 4, so index 0 is node 3 and index 1 is
    // node 1.
    std::vector<long long> order {depots.front()};
    for (long long id = 1; id <= *dimension; ++id)
        if (id != depots.front())
            order.push_back(id);
    for (const long long id : order) {
        if (!coordinates.count(id) || !demands.count(id))
            return fault(CvrpFaultKind::missingNode, std::to_string(id));
        if (demands[id] > instance.capacity) {
            CvrpFault over = fault(CvrpFaultKind::demandOverCapacity, std::to_string(id));
            over.line = demandLine[id];
            return over;
        }
        instance.ids.push_back(static_cast<int>(id));
        instance.x.push_back(coordinates[id].first);
        instance.y.push_back(coordinates[id].second);
        // The depot's demand is set to 0 whatever the file gives it.
        instance.demand.push_back(id == depots.front() ? 0 : demands[id]);
    }
    const std::size_t n = instance.ids.size();
    // Both directions are computed, so the matrix is symmetric with zeros on the diagonal.
    instance.distance.assign(n, std::vector<int64_t>(n, 0));
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            instance.distance[a][b]
                = roundedDistance(instance.x[a] - instance.x[b], instance.y[a] - instance.y[b]);
    return instance;
}

// For example, "a.vrp:7: node 9 is outside 1 to DIMENSION".
std::string cvrpFaultLine(const CvrpFault& fault, const std::string& fileName)
{
    std::string what;
    switch (fault.kind) {
    case CvrpFaultKind::notCvrp:
        what = "TYPE " + fault.word + " is not CVRP";
        break;
    case CvrpFaultKind::notEuclidean:
        what = "EDGE_WEIGHT_TYPE " + fault.word + " is not EUC_2D";
        break;
    case CvrpFaultKind::badNumber:
        what = "'" + fault.word + "' is not the number expected here";
        break;
    case CvrpFaultKind::noDimension:
        what = "no DIMENSION before the node sections";
        break;
    case CvrpFaultKind::noCapacity:
        what = "no positive CAPACITY";
        break;
    case CvrpFaultKind::unknownNode:
        what = "node " + fault.word + " is outside 1 to DIMENSION";
        break;
    case CvrpFaultKind::missingNode:
        what = "node " + fault.word + " has no coordinates or no demand";
        break;
    case CvrpFaultKind::notOneDepot:
        what = "DEPOT_SECTION names " + fault.word + " depots, not one";
        break;
    case CvrpFaultKind::demandOverCapacity:
        what = "node " + fault.word + " demands more than CAPACITY";
        break;
    }
    return fileName + ":" + std::to_string(fault.line) + ": " + what;
}

double CvrpSolution::gapPercent() const
{
    // Returning 0 here also keeps a zero cost out of the division.
    if (optimal || cost <= 0)
        return 0;
    // For example, cost 1050 and lowerBound 1000 give 50 / 1050 × 100 = 4.76.
    return std::max(0.0, double(cost - lowerBound) / double(cost) * cvrpPercent);
}

// Builds an order problem over the customers and takes the exact pool of short tours that fit a
// vehicle. It adds longer stretches of one long tour and that tour's best split, then lets the set
// partition choose columns that cover every customer once. The chosen columns become tours with
// their summed rounded cost and a lower bound.
CvrpSolution solveCvrp(const CvrpInstance& instance, double timeLimitSeconds)
{
    CvrpSolution solution;
    const int customers = static_cast<int>(instance.ids.size()) - 1;
    if (customers > largestStopCount) {
        // Only tooLarge is set; tours, cost and bound stay empty or zero.
        solution.tooLarge = true;
        return solution;
    }
    // Customer c (1 …) is stop c - 1 with one state.
    OrderProblem problem;
    problem.stopCount = customers;
    for (int c = 1; c <= customers; ++c) {
        problem.stopOfState.push_back(c - 1);
        // Start cost is the leg from the depot (row 0); finish cost is the leg back to it (column
        // 0).
        problem.startCost.push_back(
            static_cast<double>(instance.distance[0][static_cast<std::size_t>(c)]));
        problem.finishCost.push_back(
            static_cast<double>(instance.distance[static_cast<std::size_t>(c)][0]));
    }
    problem.legCost.assign(static_cast<std::size_t>(customers), {});
    for (int a = 1; a <= customers; ++a)
        for (int b = 1; b <= customers; ++b)
            problem.legCost[static_cast<std::size_t>(a - 1)].push_back(static_cast<double>(
                instance.distance[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)]));
    // Clears the lowest set bit each round. Bit i is stop i, which is customer i + 1, so set 0b101
    // sums the demands of customers 1 and 3.
    const auto load = [&instance](StopSet set) {
        int64_t total = 0;
        for (; set; set &= set - 1)
            total += instance.demand[static_cast<std::size_t>(std::countr_zero(set)) + 1];
        return total;
    };
    const auto fits = [&](StopSet set) { return load(set) <= instance.capacity; };
    const OrderedPool ordered = bestOrders(problem, fits, cvrpCellBudget);
    std::vector<PartitionColumn> columns;
    std::vector<std::vector<int>> orders;
    std::vector<int> singles;
    // Columns and orders grow together, so a column's index also finds its state order. One-stop
    // columns are kept as a fallback start.
    const auto add = [&](const OrderedSet& set) {
        if (std::popcount(set.stops) == 1)
            singles.push_back(static_cast<int>(columns.size()));
        columns.push_back({set.stops, 1, set.cost});
        orders.push_back(set.states);
    };
    for (const OrderedSet& set : ordered.sets)
        add(set);
    // Every stretch of one long tour that a vehicle can carry (beyond the
    // exact pool), and the long tour's best cut into them (Beasley's split),
    // the search's first choice.
    const std::vector<int> order = longRouteOrder(problem);
    // When the pool is complete or empty, this is the customer count, so no stretch is added.
    // Otherwise it is the stop count of the pool's last set, and only stretches with more stops
    // than that are added.
    const int exactSize = ordered.complete || ordered.sets.empty()
        ? customers
        : std::popcount(ordered.sets.back().stops);
    const std::size_t n = order.size();
    // cutCost[i] is the least cost of covering the first i stops of the order with consecutive
    // stretches, and max means not reached. cutFrom[i] is where the last of those stretches
    // begins.
    std::vector<int64_t> cutCost(n + 1, std::numeric_limits<int64_t>::max());
    std::vector<std::size_t> cutFrom(n + 1, 0);
    // stretches[first][last - first] is the best tour of order[first..last], or none.
    std::vector<std::vector<std::optional<OrderedSet>>> stretches(n);
    cutCost[0] = 0;
    for (std::size_t first = 0; first < n; ++first) {
        StopSet set = 0;
        for (std::size_t last = first; last < n; ++last) {
            set |= stopBit(order[last]);
            // Demands are never negative, so once a stretch is over capacity, every longer stretch
            // from the same first stop is too.
            if (!fits(set))
                break;
            const std::vector<int> stretch(order.begin() + static_cast<std::ptrdiff_t>(first),
                order.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            stretches[first].push_back(bestStatesInOrder(problem, stretch));
            const std::optional<OrderedSet>& tour = stretches[first].back();
            if (!tour)
                continue;
            if (std::popcount(set) > exactSize)
                add(*tour);
            if (cutCost[first] == std::numeric_limits<int64_t>::max())
                continue;
            // For example, cutCost[first] 30 and a tour of 12.4 offer 42 for cutCost[last + 1].
            const int64_t cost = cutCost[first] + std::llround(tour->cost);
            if (cost < cutCost[last + 1]) {
                cutCost[last + 1] = cost;
                cutFrom[last + 1] = first;
            }
        }
    }
    std::vector<int> start = singles;
    // The split replaces the singles only when it covers all n stops.
    if (n > 0 && cutCost[n] != std::numeric_limits<int64_t>::max()) {
        start.clear();
        // Walks back through cutFrom. With n = 5, cutFrom[5] = 3 and cutFrom[3] = 0, it adds
        // stretches[3][1] (stops 3 to 4), then stretches[0][2] (stops 0 to 2). Each is added as a
        // new column, so start names it.
        for (std::size_t last = n; last > 0; last = cutFrom[last]) {
            start.push_back(static_cast<int>(columns.size()));
            add(*stretches[cutFrom[last]][last - 1 - cutFrom[last]]);
        }
    }
    PartitionRequest request;
    request.stopCount = customers;
    request.columns = columns;
    request.timeLimitSeconds = timeLimitSeconds;
    request.startColumns = start;
    const PartitionResult best = solvePartition(request);
    std::vector<int> chosen = best.chosen;
    if (best.status == PartitionStatus::noneFound || best.status == PartitionStatus::infeasible)
        chosen = start;
    for (const int c : chosen) {
        std::vector<int> tour;
        for (const int state : orders[static_cast<std::size_t>(c)])
            tour.push_back(problem.stopOfState[static_cast<std::size_t>(state)] + 1);
        solution.cost
            += static_cast<int64_t>(std::llround(columns[static_cast<std::size_t>(c)].length));
        solution.tours.push_back(std::move(tour));
    }
    solution.optimal = ordered.complete && best.status == PartitionStatus::optimal;
    // Without the whole pool: each tour is at least twice as long as its
    // farthest customer is from the depot, and a customer weighs its demand's
    // share of a vehicle; rounding each leg may shorten a tour by half a
    // unit a leg, at most one a customer in all.
    double radial = -customers;
    for (int c = 1; c <= customers; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        // For example, a customer 10 from the depot with demand 20 and capacity 100 adds 2 × 10 ×
        // 0.2 = 4.
        radial += 2.0 * std::hypot(instance.x[i] - instance.x[0], instance.y[i] - instance.y[0])
            * instance.demand[i] / instance.capacity;
    }
    // The partition's bound is used only when the pool is complete and the search ended feasible
    // but unproven.
    const double bound = ordered.complete && best.status == PartitionStatus::feasible
        ? std::max(best.bound, radial)
        : radial;
    solution.lowerBound = solution.optimal
        ? solution.cost
        : std::min(solution.cost, static_cast<int64_t>(std::ceil(bound - 1e-6)));
    return solution;
}

std::string cvrpSolutionText(const CvrpInstance& instance, const CvrpSolution& solution)
{
    std::ostringstream text;
    int number = 0;
    for (const std::vector<int>& tour : solution.tours) {
        text << "Route #" << ++number << ":";
        for (const int c : tour)
            text << ' ' << instance.ids[static_cast<std::size_t>(c)] - 1;
        text << '\n';
    }
    text << "Cost " << solution.cost << '\n';
    return text.str();
}
