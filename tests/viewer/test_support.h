#pragma once
// Helpers of the town model tests: a scratch working folder, drawing fixtures
// written as XFig text, and the state of the process-wide records.

#include "town_scene.h"
#include "route_table.h"
#include "records.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// A fresh temporary folder that is the working folder while the object lives.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void writeText(const std::filesystem::path& path, const std::string& text);
std::string readText(const std::filesystem::path& path);
// The lines of a text, without their line feeds.
std::vector<std::string> lines(const std::string& text);

using Point = std::pair<float, float>;

// A drawing in the fixed layout the reader expects: the nine header lines,
// two ellipses, 27 block polylines and 73 two-point road polylines. Blocks
// not given have no points; road k not given runs from (1000 + k, 0) to
// (1000 + k, 1), so no two roads share an endpoint.
struct FigDrawing {
    std::array<Point, 2> markerStarts{Point{0, 0}, Point{0, 0}};
    std::vector<std::vector<Point>> blocks;
    std::vector<std::array<Point, 2>> roads;
    int roadPointCount = 2; // the npoints written in road headers

    std::string header() const;
    std::string ellipse(int marker) const;
    std::string block(int index) const;
    std::string road(int index) const;
    std::string text() const; // all of the above in order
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
// scratch working folder. Base is ::testing::Test or a TestWithParam.
template <class Base>
class WithEmptyRecords : public Base {
protected:
    void SetUp() override { resetRecords(); }
    void TearDown() override { resetRecords(); }
    ScratchFolder folder;
};
