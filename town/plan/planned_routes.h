#pragma once
// The route plan: the six routes on a town, the buses on each and every
// route's state, the edits the route planner makes to them (its undo steps
// wrap these), and the one rule of when the plan is ready to give the input
// form its mileage and bus count, which the planner's "В форму" and the
// batch's `--route-buses` both follow.

#include "route_mileage.h"
#include "route_state.h"
#include "route_table.h"
#include "ruler.h"
#include "town_scene.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What keeps a plan from giving the form its mileage, in the order asked.
enum class PlanRefusal {
    none,
    withoutScale,  // the drawing gives no scale, so no route has a length
    brokenRoutes,  // a route with buses cannot be driven without a fault
    noBuses,       // no route has a bus
};

struct PlanReadiness {
    PlanRefusal refusal = PlanRefusal::none;
    // For brokenRoutes: the routes with buses whose state is not fine, in
    // order.
    std::vector<int> brokenRoutes;
    // For none: the mileage and the bus count that go into the form.
    RouteMileage mileage;

    bool ready() const { return refusal == PlanRefusal::none; }
};

class PlannedRoutes {
public:
    // Six empty routes without buses on an empty town.
    PlannedRoutes();
    // The routes of `routes` with `buses` on the town of `scene`, which
    // outlives the plan and its copies (a town's scene is not copied).
    PlannedRoutes(const TownScene& scene, const RouteTable& routes, const RouteBuses& buses = {});
    PlannedRoutes(TownScene&& scene, const RouteTable& routes, const RouteBuses& buses = {})
        = delete;

    const TownScene& scene() const { return *scene_; }
    const std::optional<RoadScale>& scale() const { return scale_; }
    const RouteTable& routes() const { return routes_; }
    const std::vector<int32_t>& roads(int route) const;
    const RouteBuses& buses() const { return buses_; }
    int32_t busesOn(int route) const;
    const RouteState& state(int route) const;
    // Some route has a road.
    bool anyRoads() const;
    // Buses on all routes together.
    int64_t busCount() const;
    // The buses of `formBusCount` that no route has; none when the routes
    // have as many or more.
    int64_t unassignedBuses(int64_t formBusCount) const;

    // The edits. Each keeps the states with the routes.
    // Route `route` driven on `roads`, its buses as they were.
    void setRoads(int route, std::vector<int32_t> roads);
    // Route `route` driven on `roads` with its buses following its roads: a
    // route without roads or buses given its first roads gets
    // `firstRoadBuses`, and a route whose roads all come off gives its buses
    // up.
    void setRoadsWithBuses(int route, std::vector<int32_t> roads, int32_t firstRoadBuses);
    void setBuses(int route, int32_t buses);
    void setAllBuses(const RouteBuses& buses);
    // `busCount` buses spread over the routes that have roads (spreadBuses).
    void spreadBuses(int64_t busCount);

    // The daily mileage of the buses on the routes fit to drive: a broken
    // route has no way to the university, so its length is no bus's day.
    RouteMileage mileage() const;
    // Whether the plan can give the form its mileage and bus count: a scale
    // first, then every route with buses fit to drive, then some bus at all.
    PlanReadiness readiness() const;

private:
    const TownScene* scene_;
    std::optional<RoadScale> scale_;
    RouteTable routes_;
    RouteBuses buses_ {};
    std::array<RouteState, routeCountInTable> states_ {};
};
