// Block outlines as line loops and label cells fitted into the blocks.

#include "scene_layout.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<float, float>>;

// A block list filled the way the reader fills it: file order pushed in front.
void fillInFileOrder(PointList& list, const Points& fileOrder)
{
    for (const auto& [x, y] : fileOrder)
        list.pushFront(x, y);
}

struct LoopCase {
    const char* name;
    Points fileOrder;
    Points emitted;
    bool hasBounds;
    Bounds bounds;
};

class BlockLoopTest : public testing::TestWithParam<LoopCase> {};

TEST_P(BlockLoopTest, EmitsEveryNodeButTheLastAndBoundsThem)
{
    const LoopCase& c = GetParam();
    PointList list;
    fillInFileOrder(list, c.fileOrder);
    Points emitted;
    const std::optional<Bounds> bounds
        = emitBlockLoop(list, [&emitted](float x, float y) { emitted.emplace_back(x, y); });
    EXPECT_EQ(emitted, c.emitted);
    ASSERT_EQ(bounds.has_value(), c.hasBounds);
    if (bounds) {
        EXPECT_EQ(bounds->minX, c.bounds.minX);
        EXPECT_EQ(bounds->maxX, c.bounds.maxX);
        EXPECT_EQ(bounds->minY, c.bounds.minY);
        EXPECT_EQ(bounds->maxY, c.bounds.maxY);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockLoopTest,
    testing::Values(
        // A closed rectangle: the repeated first point is not emitted again.
        LoopCase {"closed_rectangle", {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}},
            {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, true, {0, 2, 0, 1}},
        // The last node (the point read first) takes no part, even off the loop.
        LoopCase {"open_polyline", {{5, 5}, {0, 0}, {1, 1}}, {{1, 1}, {0, 0}}, true, {0, 1, 0, 1}},
        // Bounds start from head, so a lone point is its own box.
        LoopCase {"single_point", {{0.25f, -0.5f}}, {}, true, {0.25f, 0.25f, -0.5f, -0.5f}},
        // No points: no outline, no bounds, no label.
        LoopCase {"empty", {}, {}, false, {}}),
    rowName);

struct FitCase {
    const char* name;
    Bounds bounds;
    std::size_t length;
    Vec3 origin;
    float width;
    float height;
};

class LabelFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(LabelFitTest, CellIsTheLargestOneToTwoRectangleInTheShrunkBox)
{
    const FitCase& c = GetParam();
    const std::optional<LabelCell> cell = fitLabelCell(c.bounds, c.length);
    ASSERT_TRUE(cell.has_value());
    constexpr float tolerance = 1e-5f;
    EXPECT_NEAR(cell->origin.x, c.origin.x, tolerance);
    EXPECT_NEAR(cell->origin.y, c.origin.y, tolerance);
    EXPECT_EQ(cell->origin.z, 0.0f);
    EXPECT_NEAR(cell->advance.x, c.width, tolerance);
    EXPECT_EQ(cell->advance.y, 0.0f);
    EXPECT_EQ(cell->advance.z, 0.0f);
    EXPECT_EQ(cell->height.x, 0.0f);
    EXPECT_NEAR(cell->height.y, c.height, tolerance);
    EXPECT_EQ(cell->height.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Blocks, LabelFitTest,
    testing::Values(
        FitCase {"tall_block_limits_height", {0, 0.7f, 0, 3.2f}, 1, {0.1f, 0.1f, 0}, 0.5f, 1.0f},
        FitCase {"wide_block_limits_width", {0, 4.2f, 0, 1.2f}, 1, {0.1f, 0.1f, 0}, 0.5f, 1.0f},
        FitCase {"exactly_one_to_two", {0, 0.7f, 0, 1.2f}, 1, {0.1f, 0.1f, 0}, 0.5f, 1.0f},
        FitCase {
            "placed_at_smallest_corner", {-1, -0.3f, 0.5f, 1.7f}, 1, {-0.9f, 0.6f, 0}, 0.5f, 1.0f},
        // Two digits: cells of one-digit size, shifted left by half a cell.
        FitCase {"two_digits_centred", {0, 4.2f, 0, 1.2f}, 2, {-0.15f, 0.1f, 0}, 0.5f, 1.0f},
        // Narrower than 0.2: w < 0, so h / w < 2 and w takes half of h.
        FitCase {"narrow_block_signed", {0, 0.1f, 0, 1.2f}, 1, {0.1f, 0.1f, 0}, 0.5f, 1.0f},
        FitCase {"low_block_signed", {0, 1.2f, 0, 0.1f}, 1, {0.1f, 0.1f, 0}, -0.05f, -0.1f},
        FitCase {"tiny_block_signed", {0, 0.1f, 0, 0.1f}, 2, {0.125f, 0.1f, 0}, -0.05f, -0.1f}),
    rowName);

TEST(LabelFit, OnlyOneOrTwoCharactersGetACell)
{
    const Bounds block {0, 1, 0, 2};
    EXPECT_FALSE(fitLabelCell(block, 0).has_value());
    EXPECT_FALSE(fitLabelCell(block, 3).has_value());
}

TEST(BlockLabels, BlocksTheTableDoesNotKnowCarryNoLabel)
{
    for (const int block : {-1, 27, 1000})
        EXPECT_STREQ(blockLabel(block), "") << "block " << block;
}

}  // namespace
