#pragma once
// A variant made into the scenario a single batch run of its inputs
// computes: its field texts, and for a variant of routes the mileage and
// bus count of its buses on the routes of the working folder. The window's
// "Варианты" and `buscalc --batch --variants` both come here, so that a
// variant's row equals its single run.

#include "route_buses.h"
#include "sweep.h"
#include "variants_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What keeps a variant's inputs from reaching the model, as a value; its
// texts live with each shower (English in the batch, Russian in the window).
enum class VariantRefusal {
    None,
    RouteBusesUnread,  // the route-buses text does not read: see BusesFault
    MileageAndRoutes,  // both "mileage-all" and "route-buses"
    BusCountDiffers,   // "bus-count" given and not the routes' total
    RoutesUndrivable,  // the routes' files cannot be read or driven: see TownFaults
};

struct VariantScenario {
    std::string Name;
    CostInputs Inputs;  // as the model gets them
    bool BusCountGiven = false;
    std::optional<RoutePlan> Plan;  // a variant of routes, once planned
    VariantRefusal Refusal = VariantRefusal::None;
    RouteBusesFault BusesFault = RouteBusesFault::None;
    std::vector<TownFault> TownFaults;
    CalcResult Result;          // computed only when there is no refusal
    int64_t RouteBusTotal = 0;  // the buses of the route-buses text, when it reads
};

// Resolves and computes one variant, routes read from `folder`.
VariantScenario ComputeVariant(const Variant& variant, const std::string& folder);

// The steps of ComputeVariant, for the batch's own --route-buses, which
// reports the texts' refusals before it reads any file.
// The variant's inputs and the first refusal of its texts, reading no
// file: MileageAndRoutes, then RouteBusesUnread, then BusCountDiffers (a
// bus count that does not read is the model's to report). `buses` gets
// the counts to plan by.
VariantScenario CheckVariant(const Variant& variant, RouteBuses& buses);
// The routes of a checked variant without a refusal planned from
// `folder` (the variant's own routes in place of its route file): the
// mileage, and the bus count unless given; RoutesUndrivable with the
// checker's faults when the plan cannot be made.
void PlanVariantRoutes(VariantScenario& scenario, const RouteBuses& buses,
    const std::string& folder, const std::optional<std::vector<std::string>>& routes = {});

// The route file's text of a variant's own routes: a line each.
std::string VariantRoutesText(const std::vector<std::string>& routes);

// The refusal in English, as the batch writes it: one line, or one per
// fault of the town's files for RoutesUndrivable; none without a refusal.
std::vector<std::string> VariantRefusalLines(
    const VariantScenario& scenario, const Variant& variant);
