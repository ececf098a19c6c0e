// Reads the town drawing ("town.fig", a fixed subset of XFig 3.2) into a
// TownScene and maps it into the normalised square.

#include "town_scene.h"

#include "bounds.h"
#include "drawing_layout.h"
#include "fault_texts.h"
#include "input_file.h"
#include "messages.h"
#include "number_reader.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t lineBufferSize = 1000;

// Where in the drawing a number was being read, for the fault that reports
// a number that could not be read: the ellipse of marker 0, the header of
// block 3, point 2 of block 3.
struct DrawingPlace {
    FaultKind kind;  // markerUnread, blockHeaderUnread, blockPointUnread, ...
    int index;
    int point = 0;  // one point of a block, counted from 1
};

// Reads the numbers of one drawing, so that the first failure is reported
// once, with what was being read and the line it is on.
class DrawingNumbers {
public:
    DrawingNumbers(std::FILE* file, std::vector<TownFault>& faults)
        : file_(file)
        , faults_(faults)
    {
    }

    bool read(float& value, const DrawingPlace& place)
    {
        const NumberRead result = readFloat(file_, value);
        if (result == NumberRead::ok)
            return true;
        TownFault fault {.line = lineOfPosition(file_),
            .kind = place.kind,
            .numbers = faultNumbers(static_cast<int>(result))};
        if (place.kind == FaultKind::blockPointUnread)
            fault.numbers.push_back(place.point);
        if (place.kind == FaultKind::markerUnread)
            fault.marker = place.index;
        else if (place.kind == FaultKind::blockHeaderUnread
            || place.kind == FaultKind::blockPointUnread)
            fault.block = place.index;
        else
            fault.road = place.index;
        faults_.push_back(std::move(fault));
        return false;
    }

    // Reads the `count` numbers of an object header; the last one (a
    // polyline's npoints) goes to `last` when asked for.
    bool readObject(int count, const DrawingPlace& place, float* last = nullptr)
    {
        float value = 0;
        for (int n = 1; n <= count; ++n) {
            if (!read(value, place))
                return false;
        }
        if (last)
            *last = value;
        return true;
    }

private:
    std::FILE* file_;
    std::vector<TownFault>& faults_;
};

bool skipHeader(std::FILE* file, std::vector<TownFault>& faults)
{
    std::vector<char> line(lineBufferSize);
    for (int n = 1; n <= drawingHeaderLines; ++n) {
        readLine(file, line.data(), line.size());
        if (std::feof(file) || std::ferror(file)) {
            faults.push_back({.line = lineOfPosition(file),
                .kind = FaultKind::headerLineMissing,
                .numbers = faultNumbers(n)});
            return false;
        }
    }
    return true;
}

bool readEllipse(DrawingNumbers& numbers, int index, MarkerPoint& out)
{
    const DrawingPlace place {FaultKind::markerUnread, index};
    float value = 0;
    for (int n = 1; n <= ellipseNumberCount; ++n) {
        if (!numbers.read(value, place))
            return false;
        if (n == markerXNumber)
            out.x = value;
        else if (n == markerXNumber + 1)
            out.y = value;
    }
    return true;
}

bool readBlock(DrawingNumbers& numbers, int index, BlockOutline& out)
{
    float npoints = 0;
    if (!numbers.readObject(polylineHeaderCount, {FaultKind::blockHeaderUnread, index}, &npoints))
        return false;
    // The file's point count may be any number; as many pairs are read as
    // are needed for the count of points read to reach it.
    for (int read = 0; static_cast<float>(read) < npoints; ++read) {
        const DrawingPlace place {FaultKind::blockPointUnread, index, read + 1};
        float x = 0;
        float y = 0;
        if (!numbers.read(x, place) || !numbers.read(y, place))
            return false;
        out.points.pushFront(x, y);
    }
    return true;
}

bool readRoad(DrawingNumbers& numbers, int index, RoadSegment& out)
{
    // A road is always two points, whatever its header's count says.
    const DrawingPlace points {FaultKind::roadPointsUnread, index};
    return numbers.readObject(polylineHeaderCount, {FaultKind::roadHeaderUnread, index})
        && numbers.read(out.start.x, points) && numbers.read(out.start.y, points)
        && numbers.read(out.end.x, points) && numbers.read(out.end.y, points);
}

// The box of every point of every block, started at the first point of the
// first block that has one; nothing when no block has a point.
std::optional<Bounds> blockBounds(const std::vector<BlockOutline>& blocks)
{
    std::optional<Bounds> box;
    for (const BlockOutline& block : blocks) {
        for (const PointNode& node : block.points) {
            if (box)
                box->widen(node.x, node.y);
            else
                box = Bounds::of(node.x, node.y);
        }
    }
    return box;
}

// The map into the normalised square. The same float steps for every point,
// so points equal in the file stay exactly equal.
struct NormalTransform {
    float centreX;
    float centreY;
    float scale;

    void apply(float& x, float& y) const
    {
        const float shiftedX = x - centreX;
        const float shiftedY = y - centreY;
        x = shiftedX * scale;
        y = shiftedY * scale;
    }
};

// Centres `box` on the origin and takes its longer side to 2; nothing when
// the box has no usable extent (none at all, or one too large for a float),
// whose scale would turn every point into inf or NaN.
std::optional<NormalTransform> normalTransform(const Bounds& box)
{
    const float width = box.maxX - box.minX;
    const float height = box.maxY - box.minY;
    const float half = height > width ? 0.5f * height : 0.5f * width;
    const float cx = 0.5f * (box.maxX + box.minX);
    const float cy = 0.5f * (box.minY + box.maxY);
    const float scale = 1.0f / half;
    if (!(half > 0) || !std::isfinite(half) || !std::isfinite(scale) || !std::isfinite(cx)
        || !std::isfinite(cy))
        return std::nullopt;
    return NormalTransform {cx, cy, scale};
}

void transformScene(TownScene& scene, const NormalTransform& transform)
{
    scene.drawnSegments = scene.segments;
    scene.drawnMarkers = scene.markers;
    for (BlockOutline& block : scene.blocks) {
        for (PointNode& node : block.points)
            transform.apply(node.x, node.y);
    }
    for (RoadSegment& segment : scene.segments) {
        transform.apply(segment.start.x, segment.start.y);
        transform.apply(segment.end.x, segment.end.y);
    }
    for (MarkerPoint& marker : scene.markers)
        transform.apply(marker.x, marker.y);
}

}  // namespace

void readLine(std::FILE* file, char* buffer, std::size_t bufferSize)
{
    if (bufferSize == 0)
        return;
    std::size_t length = 0;
    // The whole line is consumed; what does not fit the buffer is dropped.
    for (int c = std::getc(file); c != EOF && c != '\n'; c = std::getc(file)) {
        if (length + 1 < bufferSize)
            buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = '\0';
}

bool normalizeQuietly(TownScene& scene)
{
    const std::optional<Bounds> box = blockBounds(scene.blocks);
    const std::optional<NormalTransform> transform = box ? normalTransform(*box) : std::nullopt;
    if (transform)
        transformScene(scene, *transform);
    return transform.has_value();
}

bool readDrawingPart(std::FILE* file, TownScene& out, std::vector<TownFault>& faults)
{
    const CNumberLocale cNumbers;
    out = TownScene {};
    if (!skipHeader(file, faults))
        return false;

    DrawingNumbers numbers(file, faults);
    for (int marker = 0; marker < 2; ++marker) {
        if (!readEllipse(numbers, marker, out.markers[marker]))
            return false;
    }

    out.blockCount = blocksInDrawing;
    out.blocks.resize(blocksInDrawing);
    for (int block = 0; block < blocksInDrawing; ++block) {
        if (!readBlock(numbers, block, out.blocks[block]))
            return false;
    }

    out.segmentCount = segmentsInDrawing;
    out.segments.resize(segmentsInDrawing);
    for (int segment = 0; segment < segmentsInDrawing; ++segment) {
        if (!readRoad(numbers, segment, out.segments[segment])) {
            // A road read in part is no road.
            out.segments.resize(static_cast<std::size_t>(segment));
            out.segmentCount = segment;
            return false;
        }
    }
    return true;
}

bool readDrawing(std::FILE* file, TownScene& out, std::vector<TownFault>& faults)
{
    TownScene scene;
    if (!readDrawingPart(file, scene, faults))
        return false;
    out = std::move(scene);
    return true;
}

bool readDrawing(std::FILE* file, const char* name, TownScene& out)
{
    std::vector<TownFault> faults;
    const bool read = readDrawing(file, out, faults);
    writeFaults(faults, name);
    return read;
}

bool TownScene::loadDrawing(const char* path, BoxLine boxLine)
{
    TownScene scene;
    const FileRead result = readInputFile(path, FaultFile::drawing, readDrawing, scene);
    if (result == FileRead::notRead)
        return false;
    // Never half a drawing: a broken one leaves the scene empty.
    if (result == FileRead::read)
        scene.normalize(boxLine);
    *this = std::move(scene);
    return result == FileRead::read;
}

void TownScene::normalize(BoxLine boxLine)
{
    const std::optional<Bounds> box = blockBounds(blocks);
    if (!box) {
        writeMessage("the drawing's blocks have no points: the drawing is left unscaled\n");
        return;
    }
    if (blocks.front().points.count == 0)
        writeMessage(
            "block 0 has no points: the bounding box starts at the first block that has\n");
    // The drawing's own coordinates, before any change.
    if (boxLine == BoxLine::print)
        writeMessage("%.2f %.2f %.2f %.2f\n", box->minX, box->maxX, box->minY, box->maxY);

    const std::optional<NormalTransform> transform = normalTransform(*box);
    if (!transform) {
        writeMessage("the drawing's blocks have no usable extent: the drawing is left unscaled\n");
        return;
    }
    transformScene(*this, *transform);
}
