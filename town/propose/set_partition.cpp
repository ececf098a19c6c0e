// One row a stop (= 1), an optional row of routes (≤) and of buses (=); a
// binary column a route of the pool.

#include "set_partition.h"

#include <glpk.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double millisecondsPerSecond = 1000;

// Fewest buses counts each column's buses, while least bus-km weighs them by one bus's length. A
// 2-bus column of length 30 therefore costs 2 or 60.
double objectiveOf(const PartitionColumn& column, PartitionGoal goal)
{
    return goal == PartitionGoal::fewestBuses ? column.buses : column.buses * column.length;
}

// Shared with the GLPK callback through cb_info. The request gives the callback the start choice,
// bound collects the best node bound seen, and startOffered ensures the choice is offered only
// once.
struct SearchWatch {
    const PartitionRequest* request = nullptr;
    double bound = -std::numeric_limits<double>::infinity();
    bool startOffered = false;
};

// Keeps the best bound of the open nodes (it only rises) and offers the
// known choice as the first solution.
void watchSearch(glp_tree* tree, void* info)
{
    // glp_ios_best_node gives 0 when no node is open, and then the bound is left as it stands.
    SearchWatch& watch = *static_cast<SearchWatch*>(info);
    if (const int best = glp_ios_best_node(tree); best != 0)
        watch.bound = std::max(watch.bound, glp_ios_node_bound(tree, best));
    // GLPK asks for heuristic solutions when the reason is GLP_IHEUR. Its column values are
    // indexed from 1, so slot 0 stays unused and column c goes to slot c + 1.
    if (glp_ios_reason(tree) == GLP_IHEUR && !watch.startOffered
        && !watch.request->startColumns.empty()) {
        watch.startOffered = true;
        std::vector<double> values(watch.request->columns.size() + 1, 0.0);
        for (const int c : watch.request->startColumns)
            values[static_cast<std::size_t>(c) + 1] = 1.0;
        glp_ios_heur_sol(tree, values.data());
    }
}

}  // namespace

PartitionResult solvePartition(const PartitionRequest& request)
{
    glp_term_out(GLP_OFF);
    const std::unique_ptr<glp_prob, void (*)(glp_prob*)> problem(
        glp_create_prob(), glp_delete_prob);
    glp_prob* p = problem.get();
    glp_set_obj_dir(p, GLP_MIN);
    const int stopRows = request.stopCount;
    // Stop i is row i + 1, fixed at exactly 1, so each stop lies on exactly one chosen route.
    glp_add_rows(p, stopRows);
    for (int r = 1; r <= stopRows; ++r)
        glp_set_row_bnds(p, r, GLP_FX, 1, 1);
    int routeRow = 0;
    int busRow = 0;
    if (request.mostColumns) {
        routeRow = glp_add_rows(p, 1);
        glp_set_row_bnds(p, routeRow, GLP_UP, 0, *request.mostColumns);
    }
    if (request.busesExactly) {
        busRow = glp_add_rows(p, 1);
        glp_set_row_bnds(p, busRow, GLP_FX, *request.busesExactly, *request.busesExactly);
    }
    const int columns = static_cast<int>(request.columns.size());
    if (columns > 0)
        glp_add_cols(p, columns);
    // GLPK reads the index and value arrays from position 1, so both start with a placeholder and
    // the count passed is one less than their size. For example, a 2-bus column over stops 0 and
    // 2, with both extra rows present as rows 4 and 5, gives rows 0, 1, 3, 4, 5, values 0, 1, 1,
    // 1, 2, and count 4.
    std::vector<int> rows {0};
    std::vector<double> values {0};
    for (int c = 1; c <= columns; ++c) {
        const PartitionColumn& column = request.columns[static_cast<std::size_t>(c - 1)];
        glp_set_col_kind(p, c, GLP_BV);
        glp_set_obj_coef(p, c, objectiveOf(column, request.goal));
        rows.assign(1, 0);
        values.assign(1, 0);
        for (StopSet rest = column.stops; rest; rest &= rest - 1) {
            rows.push_back(std::countr_zero(rest) + 1);
            values.push_back(1);
        }
        if (routeRow) {
            rows.push_back(routeRow);
            values.push_back(1);
        }
        if (busRow) {
            rows.push_back(busRow);
            values.push_back(column.buses);
        }
        glp_set_mat_col(p, c, static_cast<int>(rows.size()) - 1, rows.data(), values.data());
    }
    PartitionResult result;
    // With no columns GLPK is not called. No stops is solved by choosing nothing, while any stop
    // leaves its row unmet.
    if (columns == 0) {
        result.status = stopRows == 0 ? PartitionStatus::optimal : PartitionStatus::infeasible;
        return result;
    }
    // The relaxation first, without presolving, so that the search sees the
    // columns as given and can take the known choice.
    glp_smcp simplex;
    glp_init_smcp(&simplex);
    simplex.msg_lev = GLP_MSG_OFF;
    // glp_intopt without presolve needs an optimal basis of the relaxation, so the simplex must
    // succeed here first. Its objective then also gives the first lower bound.
    if (glp_simplex(p, &simplex) != 0) {
        result.status = PartitionStatus::noneFound;
        return result;
    }
    // An infeasible relaxation proves that no choice of columns exists.
    if (glp_get_status(p) == GLP_NOFEAS) {
        result.status = PartitionStatus::infeasible;
        return result;
    }
    SearchWatch watch {&request};
    watch.bound = glp_get_obj_val(p);
    glp_iocp parameters;
    glp_init_iocp(&parameters);
    parameters.msg_lev = GLP_MSG_OFF;
    // The limit in milliseconds is kept between 1 and INT32_MAX so that it fits GLPK's int field.
    parameters.tm_lim = static_cast<int>(
        std::clamp(request.timeLimitSeconds * millisecondsPerSecond, 1.0, double(INT32_MAX)));
    parameters.cb_func = watchSearch;
    parameters.cb_info = &watch;
    const int outcome = glp_intopt(p, &parameters);
    const int status = glp_mip_status(p);
    if (status == GLP_NOFEAS) {
        result.status = PartitionStatus::infeasible;
        return result;
    }
    if (status != GLP_OPT && status != GLP_FEAS) {
        result.status = PartitionStatus::noneFound;
        result.bound = watch.bound;
        return result;
    }
    // Columns are binary, so values above one half are the ones taken.
    for (int c = 1; c <= columns; ++c)
        if (glp_mip_col_val(p, c) > 0.5)
            result.chosen.push_back(c - 1);
    result.value = 0;
    for (const int c : result.chosen)
        result.value += objectiveOf(request.columns[static_cast<std::size_t>(c)], request.goal);
    // A run cut short by the time limit can still report a feasible status. Only a normal return
    // with GLP_OPT counts as proven, and an unproven bound is kept no higher than the value found.
    const bool proven = outcome == 0 && status == GLP_OPT;
    result.status = proven ? PartitionStatus::optimal : PartitionStatus::feasible;
    result.bound = proven ? result.value : std::min(watch.bound, result.value);
    return result;
}
