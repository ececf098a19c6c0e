#pragma once
// Helpers of the tests of the town and of the viewer that reads it: the
// shipped town in a scratch folder, capturing the messages, drawing fixtures
// written as XFig text, and the state of the process-wide records.

#include "test_support.h"
#include "town_fault.h"
#include "town_records.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// A fault in test output: its kind and its English line.
void PrintTo(const TownFault& fault, std::ostream* out);

// Copies these files of the shipped town (data/) into the folder.
void copyShipped(const ScratchFolder& folder, const std::vector<std::string>& names);

// A scratch folder holding the shipped town.fig and mars.dat, entered: where
// most runs of the viewer start.
class ShippedTownFolder : public ScratchFolder {
public:
    ShippedTownFolder()
    {
        enter();
        copyShipped(*this, {"town.fig", "mars.dat"});
    }
};

// Collects the viewer's messages while it lives, instead of standard output.
class CapturedMessages {
public:
    CapturedMessages();
    ~CapturedMessages();
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    // What was written so far; the capture goes on.
    std::string text();

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* sink_;
    std::FILE* previous_;
};

// The messages that `action` writes.
template <class Action> std::string messagesOf(Action&& action)
{
    CapturedMessages captured;
    action();
    return captured.text();
}

// The shipped town's two files as texts to edit, one fault put in per test:
// the drawing as lines (line n at index n - 1) and the route file. Lines of
// the shipped drawing: header 1-9, the ellipses 10 and 11, block k at
// 12 + 2k (points on the next line), road k at 66 + 2k.
struct EditedTown {
    std::vector<std::string> fig;
    std::string routes;

    EditedTown();
    std::string figText() const;
    std::string& line(int number) { return fig[static_cast<std::size_t>(number - 1)]; }
    void insertBefore(int number, std::vector<std::string> added);
    void erase(int first, int last);  // lines first to last
    // Writes town.fig and mars.dat into `folder`.
    void writeInto(const ScratchFolder& folder) const;
};

using Point = std::pair<float, float>;

// A drawing in the fixed layout the reader expects: the nine header lines,
// two ellipses, 27 block polylines and 73 two-point road polylines. Blocks
// not given have no points; road k not given runs from (1000 + k, 0) to
// (1000 + k, 1), so no two roads share an endpoint.
struct FigDrawing {
    std::array<Point, 2> markerStarts {Point {0, 0}, Point {0, 0}};
    std::vector<std::vector<Point>> blocks;
    std::vector<std::array<Point, 2>> roads;
    int roadPointCount = 2;  // the npoints written in road headers

    std::string header() const;
    std::string ellipse(int marker) const;
    std::string block(int index) const;
    std::string road(int index) const;
    std::string text() const;  // all of the above in order
};

// Exactly the float `value` in the shortest decimal text.
std::string numberText(float value);

// A closed rectangle outline: four corners and the first one again.
std::vector<Point> rectangle(float minX, float minY, float maxX, float maxY);

// The points of a list from head to its last node.
std::vector<Point> listPoints(const PointList& list);

// Puts both process-wide records back to their start-up state.
void resetRecords();

// A test fixture with empty process-wide records (before and after) and a
// scratch folder as the working folder. Base is ::testing::Test or a
// TestWithParam.
template <class Base> class WithEmptyRecords : public Base {
protected:
    void SetUp() override
    {
        resetRecords();
        folder.enter();
    }
    void TearDown() override { resetRecords(); }
    ScratchFolder folder;
};

// Scenes for the route planner's tests, built without a drawing file.
RoadSegment roadBetween(float x1, float y1, float x2, float y2);
TownScene sceneOfRoads(std::vector<RoadSegment> roads, MarkerPoint depot, MarkerPoint university);

// A 2 × 2 grid of unit squares, depot at (0, 0), university at (2, 2), road
// 1 the 1 km reference:
//   (0,2)-4-(1,2)-5-(2,2)
//     7       9      11
//   (0,1)-2-(1,1)-3-(2,1)
//     6       8      10
//   (0,0)-0-(1,0)-1-(2,0)
// With `loneRoad`, road 12 lies far away, joined to nothing.
TownScene gridTown(bool loneRoad = false);

// A route table of six lists of road numbers, counts to match.
RouteTable routeTableOf(std::array<std::vector<int32_t>, routeCountInTable> roads);
