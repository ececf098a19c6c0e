#!/usr/bin/env python3
"""Draws the town that ships with the route viewer: data/town.fig and data/mars.dat.

The town is a grid of neighbourhoods in five bands of streets. Every street
crossing is a road node; each piece of street between two neighbouring nodes
is one two-point road. Blocks lie inside the streets, a little back from the
road lines. The depot stands at the north-west corner of the town, the
university at the north-east corner of its campus in the south.

The viewer relies on the order of the objects: blocks in the numbering of its
block label table, roads numbered so that the twenty roads that never carry a
bus (the excluded segments of the distance matrix) are the ones no route uses,
and road 1 (the scale reference of the export) a street of 1000 m. Both tables
are read from the sources (town/model/block_labels.h, town/export/road_export.h).

Usage: tools/make_town.py [OUTPUT_DIR]   (default: data/ beside this folder)
"""

import heapq
import os
import re
import sys

# Drawing units (XFig: 1200 per inch) per design unit; the town is 2 x 2
# design units. One design unit is 2500 m, so a 0.4 street is 1000 m.
UNITS_PER_DESIGN = 4000
ORIGIN_X = 600
ORIGIN_Y = 600
METRES_PER_DESIGN = 2500
BLOCK_INSET = 0.02  # how far a block stays back from the road line

# Street bands from north to south: top and bottom y, and the x of the
# north-south streets that cross the band (the town's east and west edges
# included).
BANDS = [
    (0.0, 0.4, [0.0, 0.4, 0.8, 1.2, 1.6, 2.0]),
    (0.4, 0.8, [0.0, 0.4, 0.8, 1.0, 1.4, 2.0]),
    (0.8, 1.2, [0.0, 0.2, 0.6, 1.0, 1.4, 1.6, 2.0]),
    (1.2, 1.6, [0.0, 0.4, 0.8, 1.0, 1.4, 1.6, 2.0]),
    (1.6, 2.0, [0.0, 0.4, 0.8, 1.2, 1.8, 2.0]),
]

# The district number of each block, band by band, west to east; None is an
# unnumbered block (a park, a yard, the campus, ...).
DISTRICTS = [
    ["1", "2", None, "4", "5"],
    ["6", "7", None, "9", "10"],
    [None, "12", "13", "14", None, "15"],
    ["16", "17", None, "18", None, "19"],
    ["20", "21", None, None, None],
]

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def viewer_table(header, name):
    """The items of the constant table `name` in a header (a path from the
    top of the tree): the sources' own table is the one home of its numbers."""
    with open(os.path.join(SOURCE_DIR, header), encoding="utf-8") as f:
        source = f.read()
    found = re.search(name + r"\s*(?:=\s*)?\{([^}]*)\}", source)
    if not found:
        raise SystemExit(f"no table {name} in {header}")
    return re.findall(r'"[^"]*"|-?\d+', found.group(1))


# The viewer's block label table, by block number (file order).
BLOCK_LABELS = [item.strip('"') for item in viewer_table("town/model/block_labels.h", "blockLabels")]
# The segments that never fill a cell of the viewer's distance matrix.
EXCLUDED_SEGMENTS = {int(item) for item in viewer_table("town/export/road_export.h", "excludedSegments")}

DEPOT = (0.0, 0.0)
UNIVERSITY = (1.8, 1.6)
# Each route runs from the depot through its waypoints to the university along
# shortest streets.
ROUTE_WAYPOINTS = [[(0.8, 0.4)], [(1.4, 0.8)], [(0.2, 1.2)], [(1.0, 1.2)], [(2.0, 0.8)],
                   [(0.4, 1.6), (0.4, 2.0), (1.8, 2.0)]]
# The scale reference: the street at the west edge of the southern band.
SCALE_REFERENCE = ((0.0, 1.6), (0.0, 2.0))


def key(x, y):
    return (round(x, 6), round(y, 6))


def street_segments():
    """Roads in drawing order: band by band, the band's northern street west to
    east, then its north-south streets; last the town's southern edge. Each
    road is drawn west to east or north to south."""
    segments = []
    lines = [b[0] for b in BANDS] + [BANDS[-1][1]]
    for index, y in enumerate(lines):
        xs = set()
        if index > 0:
            xs.update(BANDS[index - 1][2])
        if index < len(BANDS):
            xs.update(BANDS[index][2])
        xs = sorted(xs)
        horizontal = [(key(a, y), key(b, y)) for a, b in zip(xs, xs[1:])]
        vertical = []
        if index < len(BANDS):
            top, bottom, band_xs = BANDS[index]
            vertical = [(key(x, top), key(x, bottom)) for x in band_xs]
        segments.extend(horizontal + vertical)
    return segments


def shortest_path(segments, start, goal):
    """Segment indices of a shortest street path, ties broken by segment order."""
    adjacent = {}
    for index, (a, b) in enumerate(segments):
        adjacent.setdefault(a, []).append((index, b))
        adjacent.setdefault(b, []).append((index, a))
    best = {start: (0.0, [])}
    queue = [(0.0, [], start)]
    while queue:
        distance, path, node = heapq.heappop(queue)
        if node == goal:
            return path
        if best[node][0] < distance:
            continue
        for index, other in adjacent[node]:
            a, b = segments[index]
            length = abs(a[0] - b[0]) + abs(a[1] - b[1])
            candidate = (round(distance + length, 6), path + [index])
            if other not in best or candidate < best[other]:
                best[other] = candidate
                heapq.heappush(queue, (candidate[0], candidate[1], other))
    raise ValueError("no path")


def number_segments(segments, used):
    """Gives the segments their numbers in drawing order, except that the
    excluded numbers go to segments no route uses, and number 1 to the scale
    reference."""
    reference = segments.index((key(*SCALE_REFERENCE[0]), key(*SCALE_REFERENCE[1])))
    assert reference not in used
    remaining = [i for i in range(len(segments)) if i != reference]
    order = []
    for number in range(len(segments)):
        if number == 1:
            order.append(reference)
            continue
        later = range(number + 1, len(segments))
        excluded_after = sum(1 for n in later if n in EXCLUDED_SEGMENTS and n != 1)
        open_after = sum(1 for n in later if n not in EXCLUDED_SEGMENTS)

        def fits(pick):
            rest = [i for i in remaining if i != pick]
            unused_rest = sum(1 for i in rest if i not in used)
            used_rest = len(rest) - unused_rest
            if number in EXCLUDED_SEGMENTS and pick in used:
                return False
            return unused_rest >= excluded_after and used_rest <= open_after

        pick = next(i for i in remaining if fits(i))
        order.append(pick)
        remaining.remove(pick)
    assert not any(order[n] in used for n in EXCLUDED_SEGMENTS)
    return order


def blocks():
    """Block outlines (closed: the last point repeats the first) by block number."""
    by_label = {}
    unnamed = []
    for (top, bottom, xs), districts in zip(BANDS, DISTRICTS):
        for (west, east), district in zip(zip(xs, xs[1:]), districts):
            w, e = west + BLOCK_INSET, east - BLOCK_INSET
            n, s = top + BLOCK_INSET, bottom - BLOCK_INSET
            outline = [(w, n), (e, n), (e, s), (w, s), (w, n)]
            if district:
                by_label[district] = outline
            else:
                unnamed.append(outline)
    ordered = []
    for label in BLOCK_LABELS:
        ordered.append(by_label.pop(label) if label else unnamed.pop(0))
    assert not by_label and not unnamed
    return ordered


def to_fig(x, y):
    return (ORIGIN_X + round(x * UNITS_PER_DESIGN), ORIGIN_Y + round(y * UNITS_PER_DESIGN))


def polyline(sub_type, pen, depth, thickness, points):
    header = f"2 {sub_type} 0 {thickness} {pen} 7 {depth} -1 -1 0.000 0 0 -1 0 0 {len(points)}\n"
    body = " ".join(f"{x} {y}" for x, y in (to_fig(*p) for p in points))
    return header + "\t " + body + "\n"


def ellipse(colour, point):
    cx, cy = to_fig(*point)
    radius = 90
    return (f"1 3 0 2 {colour} {colour} 30 -1 20 0.000 1 0.0000 "
            f"{cx} {cy} {radius} {radius} {cx} {cy} {cx + radius} {cy}\n")


def text(label, outline):
    xs = [p[0] for p in outline]
    ys = [p[1] for p in outline]
    x, y = to_fig((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
    return f"4 1 0 40 -1 16 14 0.0000 4 165 240 {x} {y + 80} {label}\\001\n"


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    segments = street_segments()
    assert len(segments) == 73, len(segments)
    routes = []
    for waypoints in ROUTE_WAYPOINTS:
        stops = [key(*p) for p in [DEPOT] + waypoints + [UNIVERSITY]]
        route = [i for a, b in zip(stops, stops[1:]) for i in shortest_path(segments, a, b)]
        assert len(set(route)) == len(route), "a route runs a road twice"
        routes.append(route)
    used = {i for route in routes for i in route}
    order = number_segments(segments, used)
    number_of = {segment: number for number, segment in enumerate(order)}
    outlines = blocks()
    assert len(outlines) == 27

    fig = ["#FIG 3.2  Produced by tools/make_town.py\n", "Portrait\n", "Center\n", "Metric\n", "A4\n",
           "100.00\n", "Single\n", "-2\n", "1200 2\n"]
    fig.append(ellipse(1, DEPOT))
    fig.append(ellipse(4, UNIVERSITY))
    fig.extend(polyline(3, 15, 60, 1, outline) for outline in outlines)
    fig.extend(polyline(1, 12, 50, 2, segments[i]) for i in order)
    # After the roads the viewer reads nothing: the district numbers are
    # there for people looking at the drawing in XFig.
    fig.extend(text(label, outline) for label, outline in zip(BLOCK_LABELS, outlines) if label)

    routes_text = "".join(" ".join(str(n) for n in [len(r)] + [number_of[i] for i in r]) + "\n" for r in routes)
    with open(os.path.join(out_dir, "town.fig"), "w", newline="\n") as f:
        f.write("".join(fig))
    with open(os.path.join(out_dir, "mars.dat"), "w", newline="\n") as f:
        f.write(routes_text)
    print(f"{len(used)} roads carry routes; road 1 is "
          f"{abs(SCALE_REFERENCE[1][1] - SCALE_REFERENCE[0][1]) * METRES_PER_DESIGN:.0f} m")


if __name__ == "__main__":
    main()
