// A variant's inputs resolved as the command line resolves its own, and
// computed; the batch's --route-buses goes through the same steps.

#include "variant_scenario.h"

#include "fault_texts.h"
#include "number_text.h"
#include "route_table.h"

// A variant's routes are the lines of the route file.
static_assert(kVariantRouteLines == routeCountInTable);

namespace {

// The English line of each refusal of a variant's texts; "{text}" stands
// for its route-buses text, "{count}" for its bus count, "{total}" for the
// buses on its routes and "{most}" for the largest bus count.
struct RefusalText {
    VariantRefusal Refusal;
    RouteBusesFault BusesFault;  // None for a refusal that is not about the reading
    const char* Text;
};

constexpr RefusalText kRefusalTexts[] = {
    {VariantRefusal::MileageAndRoutes, RouteBusesFault::None,
        "options '--route-buses' and '--mileage-all' exclude each other"},
    {VariantRefusal::RouteBusesUnread, RouteBusesFault::NotSixCounts,
        "--route-buses '{text}': give six bus counts separated by commas, such as 2,2,2,1,1,1"},
    {VariantRefusal::RouteBusesUnread, RouteBusesFault::NoBuses,
        "--route-buses '{text}': no route has a bus; give at least one"},
    {VariantRefusal::RouteBusesUnread, RouteBusesFault::TooManyBuses,
        "--route-buses '{text}': the buses add up to more than {most}, the largest bus count"},
    {VariantRefusal::BusCountDiffers, RouteBusesFault::None,
        "--bus-count {count} differs from the {total} buses of --route-buses"},
};

std::string Filled(std::string text, std::string_view name, const std::string& value)
{
    const std::string mark = "{" + std::string(name) + "}";
    if (const std::size_t at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

}  // namespace

VariantScenario CheckVariant(const Variant& variant, RouteBuses& buses)
{
    VariantScenario scenario;
    scenario.Name = variant.Name;
    scenario.Inputs = variant.Inputs;
    scenario.BusCountGiven = variant.BusCountGiven;
    if (!variant.RouteBuses)
        return scenario;
    if (variant.MileageGiven) {
        scenario.Refusal = VariantRefusal::MileageAndRoutes;
        return scenario;
    }
    const RouteBusesReading reading = ParseRouteBuses(*variant.RouteBuses);
    scenario.BusesFault = reading.Fault;
    if (reading.Fault != RouteBusesFault::None) {
        scenario.Refusal = VariantRefusal::RouteBusesUnread;
        return scenario;
    }
    scenario.RouteBusTotal = reading.Total;
    buses = reading.Buses;
    // A bus count that does not read is the model's to report, as always.
    const Reading<int32_t> busCount = ReadInteger(variant.Inputs.BusCount);
    if (variant.BusCountGiven && busCount.Ok() && busCount.Value != reading.Total)
        scenario.Refusal = VariantRefusal::BusCountDiffers;
    return scenario;
}

std::string VariantRoutesText(const std::vector<std::string>& routes)
{
    std::string text;
    for (const std::string& route : routes)
        text += route + "\n";
    return text;
}

void PlanVariantRoutes(VariantScenario& scenario, const RouteBuses& buses,
    const std::string& folder, const std::optional<std::vector<std::string>>& routes)
{
    const std::optional<std::string> routesText
        = routes ? std::optional<std::string>(VariantRoutesText(*routes)) : std::nullopt;
    RoutePlan plan = PlanRouteBuses(buses, folder, routesText ? &*routesText : nullptr);
    if (!plan.Faults.empty()) {
        scenario.Refusal = VariantRefusal::RoutesUndrivable;
        scenario.TownFaults = std::move(plan.Faults);
        return;
    }
    scenario.Inputs.MileageAll = plan.MileageText;
    // As the planner's "В форму" does: the buses on the routes are the bus count.
    if (!scenario.BusCountGiven) {
        scenario.Inputs.BusCount = std::to_string(plan.BusCount);
        scenario.BusCountGiven = true;
    }
    scenario.Plan = std::move(plan);
}

VariantScenario ComputeVariant(const Variant& variant, const std::string& folder)
{
    RouteBuses buses {};
    VariantScenario scenario = CheckVariant(variant, buses);
    if (variant.RouteBuses && scenario.Refusal == VariantRefusal::None)
        PlanVariantRoutes(scenario, buses, folder, variant.Routes);
    if (scenario.Refusal == VariantRefusal::None)
        scenario.Result = ComputeScenario(scenario.Inputs, scenario.BusCountGiven);
    return scenario;
}

std::vector<std::string> VariantRefusalLines(
    const VariantScenario& scenario, const Variant& variant)
{
    if (scenario.Refusal == VariantRefusal::RoutesUndrivable)
        return englishLines(scenario.TownFaults);
    for (const RefusalText& row : kRefusalTexts) {
        if (row.Refusal != scenario.Refusal
            || (row.BusesFault != RouteBusesFault::None && row.BusesFault != scenario.BusesFault))
            continue;
        std::string line = Filled(row.Text, "text", variant.RouteBuses.value_or(""));
        line = Filled(line, "count", variant.Inputs.BusCount);
        line = Filled(line, "total", std::to_string(scenario.RouteBusTotal));
        return {Filled(line, "most", std::to_string(kMostBuses))};
    }
    return {};
}
