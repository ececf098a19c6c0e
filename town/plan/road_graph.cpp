// Dijkstra over the road end points, with ties settled by road count and then
// by the list of road numbers.

#include "road_graph.h"

#include "route_drive.h"
#include "route_table.h"
#include "ruler.h"

#include <algorithm>
#include <cmath>

namespace {

// Lengths closer than this share of the longer one are equal.
constexpr double equalLengthShare = 1e-9;

// A way found so far: its summed road length in drawing units and its road numbers in driving
// order. The start node's own way is empty, with length 0 and no roads.
struct Way {
    double length = 0;
    std::vector<int32_t> roads;
};

// True when `a` is the better way: shorter beyond float noise, else fewer
// roads, else the smaller list of road numbers.
bool betterWay(const Way& a, const Way& b)
{
    // The tolerance grows with the longer length, so 1000 and 1000.0000005 differ by less than the
    // tolerance of 1e-6 and count as equal. When both lengths are 0 the tolerance is 0, neither
    // test holds, and the road counts decide.
    const double tolerance = equalLengthShare * std::max(a.length, b.length);
    if (a.length < b.length - tolerance)
        return true;
    if (b.length < a.length - tolerance)
        return false;
    // For equal lengths, fewer roads wins. Equal counts are then compared as number lists, so [2,
    // 5] beats [2, 7] and [3, 1]. Identical lists are better neither way, so the way found first
    // keeps its place.
    if (a.roads.size() != b.roads.size())
        return a.roads.size() < b.roads.size();
    return std::lexicographical_compare(
        a.roads.begin(), a.roads.end(), b.roads.begin(), b.roads.end());
}

// One direction of a road leaving a node: the road's number and the index of the node at its other
// end.
struct Edge {
    int32_t road;
    std::size_t to;
};

// The distinct road end points and, for each, the roads that leave it.
struct RoadNetwork {
    // numbers gives each end point its node index. nodes and edges grow together, one entry per
    // new point, and roadLength is indexed by road number.
    PointNumbers numbers;
    std::vector<RoadPoint> nodes;
    std::vector<std::vector<Edge>> edges;
    std::vector<double> roadLength;

    // Only points that `numbers` takes for a known end point are found; any other point has no
    // node.
    std::optional<std::size_t> nodeAt(const RoadPoint& p) const
    {
        const std::optional<int32_t> node = numbers.find(p);
        if (!node)
            return std::nullopt;
        return static_cast<std::size_t>(*node);
    }
};

RoadNetwork roadNetwork(const TownScene& scene)
{
    RoadNetwork network;
    // A point gets a node and an empty edge list only when add reports it as new, so nodes and
    // edges stay the same size.
    auto nodeFor = [&network](const RoadPoint& p) {
        const auto [node, added] = network.numbers.add(p);
        if (added) {
            network.nodes.push_back(p);
            network.edges.emplace_back();
        }
        return static_cast<std::size_t>(node);
    };
    // roadLength gets exactly one entry per k, so roadLength[k] is road k's length, as Edge::road
    // indexes it.
    for (int32_t k = 0; k < scene.segmentCount; ++k) {
        const RoadSegment& road = scene.segments[static_cast<std::size_t>(k)];
        const std::size_t a = nodeFor(road.start);
        const std::size_t b = nodeFor(road.end);
        network.roadLength.push_back(drawnRoadLength(scene, static_cast<std::size_t>(k)));
        network.edges[a].push_back({k, b});
        // A road whose two ends are one node is listed once in that node's edges, not twice.
        if (b != a)
            network.edges[b].push_back({k, a});
    }
    return network;
}

// The best way from node `from` to every node (none where no way leads);
// no way starts along `noFirstRoad`, so a route is never extended by
// turning back over its last road.
std::vector<std::optional<Way>> bestWaysFrom(
    const RoadNetwork& network, std::size_t from, int32_t noFirstRoad = -1)
{
    // Dijkstra with a linear search for the next node. best holds the tentative ways, and a way is
    // final once its node is settled.
    std::vector<std::optional<Way>> best(network.nodes.size());
    std::vector<bool> settled(network.nodes.size(), false);
    best[from] = Way {};
    for (;;) {
        std::optional<std::size_t> next;
        // Takes the unsettled reached node whose way is best by betterWay. On a full tie the lower
        // index stays, because the comparison is strict.
        for (std::size_t n = 0; n < best.size(); ++n)
            if (!settled[n] && best[n] && (!next || betterWay(*best[n], *best[*next])))
                next = n;
        // Every reachable node is settled; nodes never reached keep no way.
        if (!next)
            return best;
        settled[*next] = true;
        for (const Edge& edge : network.edges[*next]) {
            // The ban on noFirstRoad holds only for edges out of `from`, so the same road may
            // still appear later in a way.
            if (settled[edge.to] || (*next == from && edge.road == noFirstRoad))
                continue;
            Way candidate = *best[*next];
            candidate.length += network.roadLength[static_cast<std::size_t>(edge.road)];
            candidate.roads.push_back(edge.road);
            // A tie never replaces a way, so the first way found for a node stands.
            if (!best[edge.to] || betterWay(candidate, *best[edge.to]))
                best[edge.to] = std::move(candidate);
        }
    }
}

// Numbers that routeSegmentValid rejects are dropped, so the rest of the route is taken as if they
// were not there.
std::vector<RoadEnds<RoadPoint>> roadEndsOf(
    const TownScene& scene, const std::vector<int32_t>& route)
{
    std::vector<RoadEnds<RoadPoint>> ends;
    for (const int32_t k : route)
        if (routeSegmentValid(scene, k))
            ends.push_back({scene.segments[static_cast<std::size_t>(k)].start,
                scene.segments[static_cast<std::size_t>(k)].end});
    return ends;
}

}  // namespace

MarkerPlace drawnMarkerPlace(const TownScene& scene, int marker)
{
    // Every segment is measured as drawn, and the marker's drawn position is placed against all of
    // them.
    std::vector<RoadSegment> roads;
    for (std::size_t k = 0; k < scene.segments.size(); ++k)
        roads.push_back(drawnRoad(scene, k));
    const MarkerPoint place = drawnMarker(scene, static_cast<std::size_t>(marker));
    return markerPlace({place.x, place.y}, roads);
}

std::optional<RoadPoint> markerRoadEnd(const TownScene& scene, int marker)
{
    // A marker number outside the scene's markers has no road end.
    if (marker < 0 || marker >= static_cast<int>(scene.markers.size()))
        return std::nullopt;
    const std::size_t m = static_cast<std::size_t>(marker);
    const RoadPoint place {scene.markers[m].x, scene.markers[m].y};
    // On a road end as the viewer sees it.
    for (const RoadSegment& road : scene.segments)
        for (const RoadPoint& end : {road.start, road.end})
            if (samePoint(end, place))
                return end;
    // Else the nearest, measured in the drawing.
    const MarkerPlace nearest = drawnMarkerPlace(scene, marker);
    if (!nearest.road)
        return std::nullopt;
    const RoadSegment& road = scene.segments[static_cast<std::size_t>(*nearest.road)];
    // isEnd picks which end of the nearest road is meant.
    return nearest.isEnd ? road.end : road.start;
}

std::optional<std::vector<int32_t>> shortestWay(
    const TownScene& scene, const RoadPoint& from, const RoadPoint& to)
{
    // The network is built afresh on each call. Both points must be road end points, or there is
    // no way.
    const RoadNetwork network = roadNetwork(scene);
    const std::optional<std::size_t> start = network.nodeAt(from);
    const std::optional<std::size_t> goal = network.nodeAt(to);
    if (!start || !goal)
        return std::nullopt;
    // When start and goal are the same node, this is the empty start way, so the result is an
    // empty list.
    std::optional<Way> way = bestWaysFrom(network, *start)[*goal];
    if (!way)
        return std::nullopt;
    return std::move(way->roads);
}

std::optional<std::vector<int32_t>> shortestRoute(const TownScene& scene)
{
    const std::optional<RoadPoint> depot = markerRoadEnd(scene, 0);
    const std::optional<RoadPoint> university = markerRoadEnd(scene, 1);
    if (!depot || !university)
        return std::nullopt;
    return shortestWay(scene, *depot, *university);
}

std::vector<RoadPoint> routeOpenEnds(const TownScene& scene, const std::vector<int32_t>& route)
{
    const std::optional<RoadPoint> depot = markerRoadEnd(scene, 0);
    const std::vector<RoadEnds<RoadPoint>> roads = roadEndsOf(scene, route);
    // A route with no valid roads stands at the depot's road end, or nowhere when the depot has
    // none.
    if (roads.empty())
        return depot ? std::vector<RoadPoint> {*depot} : std::vector<RoadPoint> {};
    const RoadEnds<RoadPoint>& first = roads.front();
    // Driving from the depot is tried only when the first road touches it. If that yields no
    // places, the route is driven from either end of its first road.
    if (depot && (first.a == *depot || first.b == *depot)) {
        std::vector<RoadPoint> ends = placesAfterDriving<RoadPoint>(roads, {*depot});
        if (!ends.empty())
            return ends;
    }
    std::vector<RoadPoint> ends = placesAfterDriving<RoadPoint>(roads, {first.a, first.b});
    if (!ends.empty())
        return ends;
    // A route with a gap may go on from either end of its last road.
    return {roads.back().b, roads.back().a};
}

std::vector<int32_t> extendRoute(
    const TownScene& scene, const std::vector<int32_t>& route, int32_t road)
{
    // An invalid road number returns the route unchanged.
    if (!routeSegmentValid(scene, road))
        return route;
    std::vector<int32_t> extended = route;
    // For example, route [4, 7] clicked on 7 gives [4].
    if (!extended.empty() && extended.back() == road) {
        extended.pop_back();
        return extended;
    }
    const RoadNetwork network = roadNetwork(scene);
    const RoadSegment& target = scene.segments[static_cast<std::size_t>(road)];
    const double targetLength = network.roadLength[static_cast<std::size_t>(road)];
    // A road never follows itself: no turning back over the last road, and
    // no way that ends along the clicked road before driving it again.
    const int32_t lastRoad = route.empty() ? -1 : route.back();
    std::optional<Way> best;
    // Each open end runs its own Dijkstra, and the best over all ends and both entries is kept. On
    // a full tie the earlier open end and the start entry win. For example, a way [5] of length 3
    // to the road's start, plus road 9 of length 2, gives candidate [5, 9] of length 5.
    for (const RoadPoint& end : routeOpenEnds(scene, route)) {
        const std::optional<std::size_t> from = network.nodeAt(end);
        if (!from)
            continue;
        const std::vector<std::optional<Way>> ways = bestWaysFrom(network, *from, lastRoad);
        // Up to either end of the road, then along it.
        for (const RoadPoint& entry : {target.start, target.end}) {
            const std::optional<std::size_t> node = network.nodeAt(entry);
            if (!node)
                continue;
            const std::optional<Way>& toEntry = ways[*node];
            // A way that already ends along the clicked road would put that road twice in a row.
            if (!toEntry || (!toEntry->roads.empty() && toEntry->roads.back() == road))
                continue;
            Way candidate = *toEntry;
            candidate.length += targetLength;
            candidate.roads.push_back(road);
            if (!best || betterWay(candidate, *best))
                best = std::move(candidate);
        }
    }
    // When no way reaches the road, it is appended bare, leaving a gap.
    if (best)
        extended.insert(extended.end(), best->roads.begin(), best->roads.end());
    else
        extended.push_back(road);
    return extended;
}

std::vector<int32_t> continuingRoads(const TownScene& scene, const std::vector<int32_t>& route)
{
    const RoadNetwork network = roadNetwork(scene);
    const int32_t lastRoad = route.empty() ? -1 : route.back();
    std::vector<int32_t> roads;
    // Roads from every open end are gathered, then sorted and made unique, so a road reachable
    // from two ends is listed once.
    for (const RoadPoint& end : routeOpenEnds(scene, route))
        if (const std::optional<std::size_t> node = network.nodeAt(end))
            for (const Edge& edge : network.edges[*node])
                if (edge.road != lastRoad)
                    roads.push_back(edge.road);
    std::sort(roads.begin(), roads.end());
    roads.erase(std::unique(roads.begin(), roads.end()), roads.end());
    return roads;
}

std::vector<int32_t> clickRoad(
    const TownScene& scene, const std::vector<int32_t>& route, int32_t road, ClickMode mode)
{
    if (mode == ClickMode::edit && routeSegmentValid(scene, road)) {
        // Searches from the back for the road's last occurrence. base() points just past it, so
        // [3, 5, 8, 5, 9] clicked on 5 gives [3, 5, 8, 5]. A click on the last road itself falls
        // through to extendRoute, which takes that road off.
        const auto last = std::find(route.rbegin(), route.rend(), road);
        if (last != route.rend() && last != route.rbegin())
            return std::vector<int32_t>(route.begin(), last.base());
    }
    return extendRoute(scene, route, road);
}
