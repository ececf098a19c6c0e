// Reads the town drawing ("town.fig", a fixed subset of XFig 3.2) into a
// TownScene and maps it into the normalised square.

#include "drawing_layout.h"
#include "number_reader.h"
#include "scene.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

TownScene townScene;

namespace {

constexpr std::size_t lineBufferSize = 1000;

// Reads the numbers of one drawing, so that the first failure is reported
// once, naming the file and what was being read.
class DrawingNumbers {
public:
    DrawingNumbers(std::FILE* file, const char* name)
        : file_(file)
        , name_(name)
    {
    }

    // `what` is a printf format for the object being read, with up to two
    // int arguments, e.g. "point %d of block %d".
    bool read(float& value, const char* what, int a = 0, int b = 0)
    {
        const NumberRead result = readFloat(file_, value);
        if (result == NumberRead::ok)
            return true;
        std::printf("%s: %s while reading ", name_, describeNumberRead(result));
        std::printf(what, a, b);
        std::printf("\n");
        return false;
    }

    // Reads the `count` numbers of an object header; the last one (a
    // polyline's npoints) goes to `last` when asked for.
    bool readObject(int count, const char* what, int index, float* last = nullptr)
    {
        float value = 0;
        for (int n = 1; n <= count; ++n) {
            if (!read(value, what, index))
                return false;
        }
        if (last)
            *last = value;
        return true;
    }

private:
    std::FILE* file_;
    const char* name_;
};

bool skipHeader(std::FILE* file, const char* name)
{
    std::vector<char> line(lineBufferSize);
    for (int n = 1; n <= drawingHeaderLines; ++n) {
        readLine(file, line.data(), line.size());
        if (std::feof(file) || std::ferror(file)) {
            std::printf("%s: file ends early while reading header line %d\n", name, n);
            return false;
        }
    }
    return true;
}

bool readEllipse(DrawingNumbers& numbers, int marker, MarkerPoint& out)
{
    const char* what = "the ellipse of marker %d";
    float value = 0;
    for (int n = 1; n <= ellipseNumberCount; ++n) {
        if (!numbers.read(value, what, marker))
            return false;
        if (n == markerXNumber)
            out.x = value;
        else if (n == markerXNumber + 1)
            out.y = value;
    }
    return true;
}

bool readBlock(DrawingNumbers& numbers, int block, BlockOutline& out)
{
    float npoints = 0;
    if (!numbers.readObject(polylineHeaderCount, "the header of block %d", block, &npoints))
        return false;
    // The file's point count may be any number; as many pairs are read as
    // are needed for the count of points read to reach it.
    for (int read = 0; static_cast<float>(read) < npoints; ++read) {
        float x = 0;
        float y = 0;
        if (!numbers.read(x, "point %d of block %d", read + 1, block)
            || !numbers.read(y, "point %d of block %d", read + 1, block))
            return false;
        out.points.pushFront(x, y);
    }
    return true;
}

bool readRoad(DrawingNumbers& numbers, int segment, RoadSegment& out)
{
    // A road is always two points, whatever its header's count says.
    return numbers.readObject(polylineHeaderCount, "the header of road segment %d", segment)
        && numbers.read(out.start.x, "the points of road segment %d", segment)
        && numbers.read(out.start.y, "the points of road segment %d", segment)
        && numbers.read(out.end.x, "the points of road segment %d", segment)
        && numbers.read(out.end.y, "the points of road segment %d", segment);
}

// One coordinate into the normalised space; the same float steps for every
// point, so points equal in the file stay exactly equal.
float normalizeCoordinate(float value, float centre, float scale)
{
    const float shifted = value - centre;
    return shifted * scale;
}

const PointNode* firstBlockPoint(const std::vector<BlockOutline>& blocks)
{
    for (const BlockOutline& block : blocks) {
        if (block.points.count > 0 && block.points.head)
            return block.points.head;
    }
    return nullptr;
}

} // namespace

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

bool readDrawing(std::FILE* file, const char* name, TownScene& out)
{
    const CNumberLocale cNumbers;
    if (!skipHeader(file, name))
        return false;

    TownScene scene;
    DrawingNumbers numbers(file, name);
    for (int marker = 0; marker < 2; ++marker) {
        if (!readEllipse(numbers, marker, scene.markers[marker]))
            return false;
    }

    scene.blockCount = blocksInDrawing;
    scene.blocks.resize(blocksInDrawing);
    for (int block = 0; block < blocksInDrawing; ++block) {
        if (!readBlock(numbers, block, scene.blocks[block]))
            return false;
    }

    scene.segmentCount = segmentsInDrawing;
    scene.segments.resize(segmentsInDrawing);
    for (int segment = 0; segment < segmentsInDrawing; ++segment) {
        if (!readRoad(numbers, segment, scene.segments[segment]))
            return false;
    }

    out = std::move(scene);
    return true;
}

void TownScene::loadDrawing(const char* path)
{
    std::FILE* file = openInputFile(path);
    if (!file) {
        std::printf("file not found %s\n", path);
        return;
    }
    TownScene scene;
    const bool read = readDrawing(file, path, scene);
    std::fclose(file);
    if (!read) {
        // Never half a drawing: what was read is dropped.
        *this = TownScene{};
        return;
    }
    scene.normalize();
    *this = std::move(scene);
}

void TownScene::normalize()
{
    const PointNode* first = firstBlockPoint(blocks);
    if (!first) {
        std::printf("the drawing's blocks have no points: the drawing is left unscaled\n");
        return;
    }
    if (first != blocks.front().points.head)
        std::printf("block 0 has no points: the bounding box starts at the first block that has\n");

    float minX = first->x;
    float maxX = first->x;
    float minY = first->y;
    float maxY = first->y;
    for (const BlockOutline& block : blocks) {
        const PointNode* node = block.points.head;
        for (int32_t n = 0; n < block.points.count && node; ++n, node = node->next) {
            if (node->x < minX)
                minX = node->x;
            if (node->x > maxX)
                maxX = node->x;
            if (node->y < minY)
                minY = node->y;
            if (node->y > maxY)
                maxY = node->y;
        }
    }
    std::printf("%.2f %.2f %.2f %.2f\n", minX, maxX, minY, maxY);

    const float width = maxX - minX;
    const float height = maxY - minY;
    const float half = height > width ? 0.5f * height : 0.5f * width;
    const float cx = 0.5f * (maxX + minX);
    const float cy = 0.5f * (minY + maxY);
    const float scale = 1.0f / half;
    // Blocks of no extent (or of an extent too large for a float) give no
    // usable scale; scaling by it would turn every point into inf or NaN.
    if (!(half > 0) || !std::isfinite(half) || !std::isfinite(scale) || !std::isfinite(cx)
        || !std::isfinite(cy)) {
        std::printf("the drawing's blocks have no usable extent: the drawing is left unscaled\n");
        return;
    }

    auto normalizePoint = [&](float& x, float& y) {
        x = normalizeCoordinate(x, cx, scale);
        y = normalizeCoordinate(y, cy, scale);
    };
    for (BlockOutline& block : blocks) {
        PointNode* node = block.points.head;
        for (int32_t n = 0; n < block.points.count && node; ++n, node = node->next)
            normalizePoint(node->x, node->y);
    }
    for (RoadSegment& segment : segments) {
        normalizePoint(segment.start.x, segment.start.y);
        normalizePoint(segment.end.x, segment.end.y);
    }
    for (MarkerPoint& marker : markers)
        normalizePoint(marker.x, marker.y);
}
