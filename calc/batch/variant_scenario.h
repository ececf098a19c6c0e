#pragma once
// A variant made into the scenario a single batch run of its inputs
// computes: its field texts, and for a variant of routes the mileage and
// bus count of its buses on the routes of the working folder. The window's
// "Варианты" and `buscalc --batch --variants` both come here, so that a
// variant's row equals its single run.

#include "route_buses.h"
#include "sweep.h"
#include "variants_file.h"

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
    CalcResult Result;  // computed only when there is no refusal
};

// Resolves and computes one variant, routes read from `folder`.
VariantScenario ComputeVariant(const Variant& variant, const std::string& folder);
