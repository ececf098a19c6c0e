#pragma once
// Whether a route's roads can be driven one after the other: each road may be
// driven either way, and each must start where the one before it ended. The
// checker and the route planner both ask this, on their own point types.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

template <class Point> struct RoadEnds {
    Point a;
    Point b;
};

// The points where a route may stand after `road`, having stood at one of
// `here` before it (each point once, in the order of `here`).
template <class Point>
std::vector<Point> placesAfter(const std::vector<Point>& here, const RoadEnds<Point>& road)
{
    std::vector<Point> next;
    auto reach = [&next](const Point& p) {
        for (const Point& q : next)
            if (q == p)
                return;
        next.push_back(p);
    };
    for (const Point& p : here) {
        if (road.a == p)
            reach(road.b);
        if (road.b == p)
            reach(road.a);
    }
    return next;
}

// The index (1 or more) of the first road that no orientation of the roads up
// to it lets follow the road before it; nothing when the whole list can be
// driven (an empty list and a single road can). Points compare with ==.
template <class Point>
std::optional<std::size_t> firstUndrivableRoad(std::span<const RoadEnds<Point>> roads)
{
    if (roads.empty())
        return std::nullopt;
    // The points where the route may stand after the roads so far.
    std::vector<Point> here {roads[0].a, roads[0].b};
    for (std::size_t i = 1; i < roads.size(); ++i) {
        std::vector<Point> next = placesAfter(here, roads[i]);
        if (next.empty())
            return i;
        here = std::move(next);
    }
    return std::nullopt;
}

// The points where a route may stand after all its roads when it starts at
// one of `start`; empty when it cannot be driven from there.
template <class Point>
std::vector<Point> placesAfterDriving(
    std::span<const RoadEnds<Point>> roads, std::vector<Point> start)
{
    for (const RoadEnds<Point>& road : roads) {
        start = placesAfter(start, road);
        if (start.empty())
            break;
    }
    return start;
}
