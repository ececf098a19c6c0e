// The SVG top view: the picture content collected by part and written in the drawing's plane.

#include "svg_map.h"

#include "messages.h"
#include "route_lanes.h"
#include "ruler.h"
#include "scene_content.h"
#include "scene_layout.h"
#include "set_up.h"
#include "town_records.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// frameAround scales the larger of the drawing's two spans to this length. A drawing from x = -1
// to 1 (span 2) gets a scale of 400.
constexpr double mapSide = 800;  // user units across the longer side of the map
// Added on each side: frame.x and frame.y add it once, and svgMapText adds 2 * margin to the page.
constexpr double margin = 24;
// Vertical distance between legend entries; the legend's height is routeCountInTable of these
// rows.
constexpr double legendRow = 22;
constexpr double numberSize = 10;   // road numbers, user units
constexpr double numberOffset = 5;  // from the road's midpoint, across it
// Font size as a fraction of a label cell's height: size = 0.85 * |height.y| * frame.scale.
constexpr double labelSizeOfCell = 0.85;
constexpr double metresPerKilometre = 1000;
constexpr double routeLineWidth = 3;
// laneOffset is multiplied by this. Lines are 3 units wide, so lanes 5 apart leave 2 units of
// background between them.
constexpr double routeLaneWidth
    = 5;  // between the middles of neighbouring lanes: a dark line apart

// One vertex as the scene hands it over. Only x and y are read in this file.
struct Vertex {
    float x;
    float y;
    float z;
};

// What one part of the picture drew: its colour and its vertices.
struct Stroke {
    float red = 0;
    float green = 0;
    float blue = 0;
    std::vector<Vertex> vertices;
};

// One text given to the sink: where it starts, the step per character cell and the cell's height,
// all in drawing coordinates.
struct Label {
    Vec3 origin;
    Vec3 advance;
    Vec3 height;
    std::string text;
};

// Keeps the picture's parts apart as the scene content hands them over.
class SvgSceneSink final : public SceneSink {
public:
    // Each list is indexed by the index passed to part(). A slot that no stroke filled stays an
    // empty Stroke, and every writer skips those.
    std::vector<Stroke> blocks;
    std::vector<Stroke> roads;   // index: segment number
    std::vector<Stroke> routes;  // index: route number
    std::vector<Stroke> markers;
    // Appended in arrival order, whatever part is current.
    std::vector<Label> labels;

    // The colour is copied into a stroke only at begin(), so a change after begin() does not
    // affect the stroke in progress.
    void color(float red, float green, float blue) override
    {
        red_ = red;
        green_ = green;
        blue_ = blue;
    }
    // SVG sets its own widths, so the point size and line width sent are ignored.
    void pointSize(float) override {}
    void lineWidth(float) override {}
    // Starts a fresh stroke in the last colour given. The primitive kind is not kept; each writer
    // interprets the vertices itself.
    void begin(Primitive) override { current_ = {red_, green_, blue_, {}}; }
    void vertex(float x, float y, float z) override { current_.vertices.push_back({x, y, z}); }
    // Puts the stroke in its part's list at index_ and pads the list with empty strokes as needed.
    // With index 5 and an empty list, the list grows to 6 and slots 0–4 stay empty. A later stroke
    // with the same part and index replaces the earlier one.
    void end() override
    {
        if (std::vector<Stroke>* list = partList()) {
            list->resize(std::max<std::size_t>(list->size(), static_cast<std::size_t>(index_) + 1));
            (*list)[static_cast<std::size_t>(index_)] = current_;
        }
    }
    void text(
        const Vec3& origin, const Vec3& advance, const Vec3& height, const char* label) override
    {
        labels.push_back({origin, advance, height, label});
    }
    // Picks the list and slot for the strokes that follow; they stay in force until the next call.
    void part(ScenePart part, int index) override
    {
        part_ = part;
        index_ = index;
    }

private:
    // A negative index drops the stroke. Since index_ starts at -1, strokes sent before the first
    // part() call are lost.
    std::vector<Stroke>* partList()
    {
        if (index_ < 0)
            return nullptr;
        switch (part_) {
        case ScenePart::block:
            return &blocks;
        case ScenePart::road:
            return &roads;
        case ScenePart::route:
            return &routes;
        case ScenePart::marker:
            return &markers;
        }
        // Reached only by a ScenePart value the switch does not list.
        return nullptr;
    }

    ScenePart part_ = ScenePart::block;
    int index_ = -1;
    // Strokes begun before any color() call are white.
    float red_ = 1;
    float green_ = 1;
    float blue_ = 1;
    Stroke current_;
};

// From the normalised drawing to SVG user units: same orientation, scaled.
struct MapFrame {
    // The defaults map the square from -1 to 1 onto mapSide units (scale 400). They are used when
    // no vertex is finite.
    double minX = -1;
    double minY = -1;
    double scale = mapSide / 2;
    double width = mapSide;
    double height = mapSide;

    // The margin plus the distance from the left edge. With minX = -1 and scale 400, x = 0 maps to
    // 24 + 400 = 424.
    double x(double drawingX) const { return margin + (drawingX - minX) * scale; }
    // Not flipped: SVG y grows downward, as the drawing's y does.
    double y(double drawingY) const { return margin + (drawingY - minY) * scale; }
};

// Takes the bounds of the finite vertices of blocks, roads and markers; routes and labels do not
// widen them. Both axes share one scale set by the larger span, so the map keeps its proportions.
MapFrame frameAround(const SvgSceneSink& sink)
{
    std::optional<Bounds> bounds;
    auto widen = [&bounds](const std::vector<Stroke>& strokes) {
        for (const Stroke& stroke : strokes)
            for (const Vertex& v : stroke.vertices) {
                if (!std::isfinite(v.x) || !std::isfinite(v.y))
                    continue;
                // The first finite vertex seeds the bounds, so no sentinel values are needed.
                if (!bounds)
                    bounds = Bounds {v.x, v.x, v.y, v.y};
                bounds->minX = std::min(bounds->minX, v.x);
                bounds->maxX = std::max(bounds->maxX, v.x);
                bounds->minY = std::min(bounds->minY, v.y);
                bounds->maxY = std::max(bounds->maxY, v.y);
            }
    };
    widen(sink.blocks);
    widen(sink.roads);
    widen(sink.markers);
    MapFrame frame;
    // With nothing finite, the square default frame is used.
    if (!bounds)
        return frame;
    // Computed in double, so subtracting two large floats does not round before scaling.
    const double spanX = static_cast<double>(bounds->maxX) - bounds->minX;
    const double spanY = static_cast<double>(bounds->maxY) - bounds->minY;
    const double span = std::max(spanX, spanY);
    frame.minX = bounds->minX;
    frame.minY = bounds->minY;
    // If the span is zero (everything at one point) or not finite, the scale is 1 and the map has
    // zero width or height. If x runs 0..2 and y 0..1, the span is 2, the scale 400, and the map
    // is 800 by 400.
    frame.scale = span > 0 && std::isfinite(span) ? mapSide / span : 1;
    frame.width = spanX * frame.scale;
    frame.height = spanY * frame.scale;
    return frame;
}

class SvgText {
public:
    // Formats into a 512-byte buffer. Output longer than 511 characters is cut there, and an error
    // or an empty result appends nothing. The attribute counts the hidden this as argument 1, so
    // GCC and Clang check the arguments against the format.
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char line[512];
        va_list arguments;
        va_start(arguments, format);
        const int length = std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
        if (length > 0)
            text_.append(
                line, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1));
    }
    // Escapes the XML special characters. Control bytes other than tab are dropped, newlines
    // included. Bytes of 0x80 and above pass unchanged, because of the cast to unsigned char, so
    // UTF-8 text survives.
    void addEscaped(const std::string& raw)
    {
        for (const char c : raw) {
            switch (c) {
            case '&':
                text_ += "&amp;";
                break;
            case '<':
                text_ += "&lt;";
                break;
            case '>':
                text_ += "&gt;";
                break;
            case '"':
                text_ += "&quot;";
                break;
            default:
                // Control bytes are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                    text_ += c;
            }
        }
    }
    // Mutable, so svgMapText can move the finished text out.
    std::string& text() { return text_; }

private:
    std::string text_;
};

// The map's colours: the window's on black, or for print the same on white
// paper, where a colour too light to show on white (the white routes and
// places, the yellow labels) is printed as its complement.
class Palette {
public:
    // light: white paper, with light inks inverted.
    explicit Palette(bool light)
        : light_(light)
    {
    }

    // The background, and the halos and rings that part ink from ink.
    const char* paper() const { return light_ ? "#ffffff" : "#000000"; }

    // Clamps each channel to 0..1, inverts it on white paper when the luminance is above 0.6, and
    // writes #rrggbb. White (luminance 1) becomes #000000. Yellow (0.2126 + 0.7152 = 0.93) becomes
    // (0, 0, 1), #0000ff. A dark red of luminance 0.21 stays as it is.
    std::string ink(float red, float green, float blue) const
    {
        auto channel = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
        red = channel(red);
        green = channel(green);
        blue = channel(blue);
        if (light_ && luminance(red, green, blue) > tooLightForPaper) {
            red = 1 - red;
            green = 1 - green;
            blue = 1 - blue;
        }
        // Room for '#', six hex digits and the terminator. Clamping keeps each byte between 0 and
        // 255, so two digits are enough.
        char text[8];
        auto byte = [](float value) { return static_cast<int>(std::lround(value * 255)); };
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(red), byte(green), byte(blue));
        return text;
    }
    std::string ink(const Stroke& stroke) const
    {
        return ink(stroke.red, stroke.green, stroke.blue);
    }

private:
    // Relative luminance of the sRGB primaries (ITU-R BT.709 weights).
    static float luminance(float red, float green, float blue)
    {
        return 0.2126f * red + 0.7152f * green + 0.0722f * blue;
    }
    static constexpr float tooLightForPaper = 0.6f;

    bool light_;
};

// The road numbers' figures, light green as the window's roads are green.
constexpr float numberInk[3] = {160.0f / 255, 1.0f, 160.0f / 255};
// Labels, legend text and the places: the window's yellow and white.
constexpr float labelInk[3] = {1, 1, 0};
// On white paper this becomes black, because its luminance of 1 is above the threshold.
constexpr float textInk[3] = {1, 1, 1};

// True when both ends have finite x and y; z is not checked.
bool drawable(const Vertex& a, const Vertex& b)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
}

// Writes the block outlines as unfilled polygons in their own colours, then opens and fills the
// labels group.
void addBlocks(
    SvgText& svg, const MapFrame& frame, const SvgSceneSink& sink, const Palette& palette)
{
    svg.add("<g id=\"blocks\" fill=\"none\" stroke-width=\"1\">\n");
    for (const Stroke& block : sink.blocks) {
        // An unfilled slot in the index.
        if (block.vertices.empty())
            continue;
        svg.add("<polygon stroke=\"%s\" points=\"", palette.ink(block).c_str());
        const char* separator = "";
        for (const Vertex& v : block.vertices) {
            // A non-finite vertex is left out of the points. The separator is set either way, so
            // the list stays separated by spaces.
            if (std::isfinite(v.x) && std::isfinite(v.y))
                svg.add("%s%.2f,%.2f", separator, frame.x(v.x), frame.y(v.y));
            separator = " ";
        }
        svg.add("\"/>\n");
    }
    svg.add(
        "</g>\n<g id=\"labels\" fill=\"%s\" font-family=\"monospace\" text-anchor=\"middle\">\n",
        palette.ink(labelInk[0], labelInk[1], labelInk[2]).c_str());
    for (const Label& label : sink.labels) {
        // The window fits the label into cells of width to height 1 : 2 and
        // its glyphs fill about two thirds of a cell's height; the text gets
        // digits of that height and stands at the cells' centre.
        const double size
            = labelSizeOfCell * std::fabs(static_cast<double>(label.height.y)) * frame.scale;
        // The text's byte count is its number of cells, and the centre lies half the cells'
        // advance to the right. For "12" with advance.x 0.02, the centre is 0.02 to the right of
        // the origin.
        const double cells = static_cast<double>(label.text.size());
        const double centreX = label.origin.x + 0.5 * cells * label.advance.x;
        const double centreY = label.origin.y + 0.5 * label.height.y;
        // !(size > 0) also rejects NaN, which fails every comparison.
        if (!(size > 0) || !std::isfinite(size) || !std::isfinite(centreX)
            || !std::isfinite(centreY))
            continue;
        // The baseline goes 0.35 of the size below the centre, so the digits' middle sits on it.
        // With size 10 the baseline is 3.5 units lower.
        svg.add("<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.2f\">", frame.x(centreX),
            frame.y(centreY) + 0.35 * size, size);
        svg.addEscaped(label.text);
        svg.add("</text>\n");
    }
    svg.add("</g>\n");
}

// Each road slot with exactly two finite ends becomes one line. Its title uses the slot index,
// which is the segment number.
void addRoads(SvgText& svg, const MapFrame& frame, const SvgSceneSink& sink, const Palette& palette)
{
    svg.add("<g id=\"roads\" stroke-width=\"1\">\n");
    for (std::size_t k = 0; k < sink.roads.size(); ++k) {
        const Stroke& road = sink.roads[k];
        // Anything other than a single two-point segment is skipped, including empty slots.
        if (road.vertices.size() != 2 || !drawable(road.vertices[0], road.vertices[1]))
            continue;
        svg.add("<line stroke=\"%s\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"><title>road "
                "segment %zu</title></line>\n",
            palette.ink(road).c_str(), frame.x(road.vertices[0].x), frame.y(road.vertices[0].y),
            frame.x(road.vertices[1].x), frame.y(road.vertices[1].y), k);
    }
    svg.add("</g>\n");
}

void addRoadNumbers(
    SvgText& svg, const MapFrame& frame, const SvgSceneSink& sink, const Palette& palette)
{
    // Beside the midpoint, across the road, with a halo of the paper's
    // colour so the number reads over routes and outlines alike.
    svg.add("<g id=\"road-numbers\" font-family=\"sans-serif\" font-size=\"%.0f\" "
            "text-anchor=\"middle\">\n",
        numberSize);
    const std::string halo = std::string("fill=\"") + palette.paper() + "\" stroke=\""
        + palette.paper() + "\" stroke-width=\"3\"";
    const std::string figure
        = "fill=\"" + palette.ink(numberInk[0], numberInk[1], numberInk[2]) + "\"";
    // The halos are all written first, so every figure paints over every halo, including the halos
    // of neighbouring roads.
    for (const std::string& paint : {halo, figure}) {
        svg.add("<g %s>\n", paint.c_str());
        for (std::size_t k = 0; k < sink.roads.size(); ++k) {
            const Stroke& road = sink.roads[k];
            if (road.vertices.size() != 2 || !drawable(road.vertices[0], road.vertices[1]))
                continue;
            const double x1 = frame.x(road.vertices[0].x), y1 = frame.y(road.vertices[0].y);
            const double x2 = frame.x(road.vertices[1].x), y2 = frame.y(road.vertices[1].y);
            // across is the unit normal (-dy, dx) / length, and a zero-length road uses (0, -1),
            // straight up. For a road from (0,0) to (10,0), across is (0,1). The number then sits
            // at x = 5, y = 0 + (5 + 3) + 3.5 = 11.5.
            const double length = std::hypot(x2 - x1, y2 - y1);
            const double acrossX = length > 0 ? -(y2 - y1) / length : 0;
            const double acrossY = length > 0 ? (x2 - x1) / length : -1;
            const double x = 0.5 * (x1 + x2) + acrossX * (numberOffset + 0.3 * numberSize);
            const double y
                = 0.5 * (y1 + y2) + acrossY * (numberOffset + 0.3 * numberSize) + 0.35 * numberSize;
            svg.add("<text x=\"%.2f\" y=\"%.2f\">%zu</text>\n", x, y, k);
        }
        svg.add("</g>\n");
    }
    svg.add("</g>\n");
}

// Farthest from the eye first, so the nearest route ends on top, as in the window.
std::vector<int> routesFarthestFirst()
{
    // Route numbers 0..routeCountInTable-1. The stable sort by decreasing z keeps routes of equal
    // depth in ascending order.
    std::vector<int> order(routeCountInTable);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [](int a, int b) { return routeStyles[a].z > routeStyles[b].z; });
    return order;
}

void addRoutes(SvgText& svg, const MapFrame& frame, const SvgSceneSink& sink,
    const Palette& palette, const TownScene& scene, const RouteTable& routes)
{
    // Routes that share a road lie side by side, each in its lane.
    const std::vector<RoadLanes> lanes = roadLanes(scene, routes);
    svg.add("<g id=\"routes\" stroke-width=\"%.0f\" stroke-linecap=\"round\">\n", routeLineWidth);
    // Skips a route the scene drew no stroke for.
    for (const int r : routesFarthestFirst()) {
        if (static_cast<std::size_t>(r) >= sink.routes.size())
            continue;
        const Stroke& route = sink.routes[static_cast<std::size_t>(r)];
        // The picture holds one line per road of the route that the drawing has, in route order.
        std::vector<int32_t> roads;
        // The drawn lines pair with only the segments routeSegmentValid accepts, so the others
        // must be left out here too, or every later line would get the wrong lane.
        for (const int32_t k : routes.routeSegments[static_cast<std::size_t>(r)])
            if (routeSegmentValid(scene, k))
                roads.push_back(k);
        svg.add("<g id=\"route-%d\" stroke=\"%s\">\n", r, palette.ink(route).c_str());
        // Vertices are taken in pairs, and pair i/2 belongs to roads[i/2]. The loop stops when
        // either runs out: 6 vertices with 2 valid roads draw two lines and drop the third pair.
        for (std::size_t i = 0; i + 1 < route.vertices.size() && i / 2 < roads.size(); i += 2) {
            const Vertex& a = route.vertices[i];
            const Vertex& b = route.vertices[i + 1];
            const std::size_t k = static_cast<std::size_t>(roads[i / 2]);
            const LaneNormal across = laneNormal(scene.segments[k]);
            // The shift is applied in SVG units after mapping, so the lanes stay 5 units apart at
            // any scale.
            const double offset = laneOffset(lanes[k], r) * routeLaneWidth;
            const double dx = across.x * offset;
            const double dy = across.y * offset;
            // A non-finite pair is not drawn but still uses up its road, so the pairing stays
            // aligned.
            if (drawable(a, b))
                svg.add("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n",
                    frame.x(a.x) + dx, frame.y(a.y) + dy, frame.x(b.x) + dx, frame.y(b.y) + dy);
        }
        svg.add("</g>\n");
    }
    svg.add("</g>\n");
}

// Each marker is a circle at its first vertex, filled with its own colour. drawable(v, v) checks
// just that one vertex.
void addMarkers(
    SvgText& svg, const MapFrame& frame, const SvgSceneSink& sink, const Palette& palette)
{
    // A ring of the paper's colour keeps the places visible on the routes
    // of their own colour.
    svg.add("<g id=\"markers\" stroke=\"%s\" stroke-width=\"1.5\">\n", palette.paper());
    for (std::size_t m = 0; m < sink.markers.size(); ++m) {
        const Stroke& marker = sink.markers[m];
        if (marker.vertices.empty() || !drawable(marker.vertices[0], marker.vertices[0]))
            continue;
        svg.add("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"5\" fill=\"%s\"><title>marker "
                "%zu</title></circle>\n",
            frame.x(marker.vertices[0].x), frame.y(marker.vertices[0].y),
            palette.ink(marker).c_str(), m);
    }
    svg.add("</g>\n");
}

// One row per route in table order, starting at top. Each row has a colour sample, the length in
// km to the hundredth, and a title with the full metres.
void addLegend(SvgText& svg, double top, const TownScene& scene, const RouteTable& routes,
    const Palette& palette)
{
    // Without a scale, every row says it has no length instead of giving one.
    const std::optional<RoadScale> scale = measureScale(scene);
    svg.add("<g id=\"legend\" font-family=\"sans-serif\" font-size=\"13\" fill=\"%s\">\n",
        palette.ink(textInk[0], textInk[1], textInk[2]).c_str());
    for (int r = 0; r < routeCountInTable; ++r) {
        const RouteStyle& style = routeStyles[r];
        const double y = top + r * legendRow;
        svg.add("<g>");
        // In km to the hundredth for reading; the metres as len.txt gives
        // them in the entry's title.
        std::optional<double> metres;
        if (scale) {
            metres = routeLength(scene, routes.routeSegments[r], *scale);
            svg.add("<title>route %d: %f m</title>", r, *metres);
        }
        svg.add("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
                "stroke-width=\"3\"/>",
            margin, y, margin + 30, y, palette.ink(style.red, style.green, style.blue).c_str());
        // The baseline is 4.5 units below the sample line. 1234.5 m is shown as 1.23 km.
        if (metres)
            svg.add("<text x=\"%.2f\" y=\"%.2f\">route %d: %.2f km</text>", margin + 40, y + 4.5, r,
                *metres / metresPerKilometre);
        else
            svg.add(
                "<text x=\"%.2f\" y=\"%.2f\">route %d: no length (the drawing has no scale)</text>",
                margin + 40, y + 4.5, r);
        svg.add("</g>\n");
    }
    svg.add("</g>\n");
}

}  // namespace

// Collects the picture in a sink and fits the frame to it. Elements are written back to front:
// blocks with their labels, roads, routes, markers, road numbers on request, then the legend below
// the map.
std::string svgMapText(const TownScene& scene, const RouteTable& routes, const SvgOptions& options)
{
    const Palette palette(options.light);
    SvgSceneSink sink;
    // The sink must be full before frameAround measures it.
    emitScene(scene, routes, sink);
    const MapFrame frame = frameAround(sink);
    // The top margin, the map, the margin under it and half a row. A map 400 high puts the legend
    // at 24 + 400 + 24 + 11 = 459.
    const double legendTop = 2 * margin + frame.height + 0.5 * legendRow;
    // At least 360 units wide, even for an empty or very narrow map.
    const double width = std::max(frame.width + 2 * margin, 360.0);
    const double height = legendTop + routeCountInTable * legendRow + margin;

    SvgText svg;
    svg.add("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
            "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
            "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n");
    // Width and height are rounded up, and the viewBox matches them, so one user unit is one
    // pixel.
    svg.add(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\">\n",
        std::ceil(width), std::ceil(height), std::ceil(width), std::ceil(height));
    svg.add("<title>Town map with bus routes</title>\n");
    // %% writes a literal percent sign.
    svg.add(
        "<rect x=\"0\" y=\"0\" width=\"100%%\" height=\"100%%\" fill=\"%s\"/>\n", palette.paper());
    addBlocks(svg, frame, sink, palette);
    addRoads(svg, frame, sink, palette);
    addRoutes(svg, frame, sink, palette, scene, routes);
    addMarkers(svg, frame, sink, palette);
    // Last, so that no route covers them.
    if (options.numbers)
        addRoadNumbers(svg, frame, sink, palette);
    addLegend(svg, legendTop, scene, routes, palette);
    svg.add("</svg>\n");
    // Moves the text out instead of copying it.
    return std::move(svg.text());
}

// Passes runFileMode a writer that renders the global townScene and routeTable; the writer returns
// the result of Write.
int runSvgMap(const std::string& name, const SvgOptions& options)
{
    return runFileMode(name, {},
        [&](OutputFile& file) { return file.Write(svgMapText(townScene, routeTable, options)); });
}
