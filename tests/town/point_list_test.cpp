// The owning point list of block outlines.

#include "town_test_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace {

// Each pushFront links the new node in ahead of the old head, so listPoints, which reads from head
// to tail, gives the points newest first: pushed (1,2), (3,4), (5,6), read back (5,6), (3,4),
// (1,2).
TEST(PointListTest, PushFrontPutsTheNewestPointFirst)
{
    PointList list;
    list.pushFront(1, 2);
    list.pushFront(3, 4);
    list.pushFront(5, 6);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(listPoints(list), (std::vector<Point> {{5, 6}, {3, 4}, {1, 2}}));
    // The chain ends in a null pointer right after the third node, and count agrees with the
    // number of nodes linked.
    EXPECT_EQ(list.head->next->next->next, nullptr);
    // A range-for walk visits exactly the counted nodes.
    EXPECT_EQ(std::distance(list.begin(), list.end()), list.count);
}

TEST(PointListTest, ClearEmptiesTheListAndItCanBeFilledAgain)
{
    PointList list;
    list.pushFront(1, 2);
    list.pushFront(3, 4);
    // Clear must leave both the head and the count at their empty values, because the next
    // pushFront builds on them.
    list.clear();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.count, 0);
    list.pushFront(7, 8);
    EXPECT_EQ(listPoints(list), (std::vector<Point> {{7, 8}}));
}

TEST(PointListTest, MovingHandsTheNodesOverAndEmptiesTheSource)
{
    PointList source;
    source.pushFront(1, 2);
    // The moved-from list is left with no head and a zero count, so its own destructor releases
    // nothing that the new owner now holds.
    PointList moved(std::move(source));
    EXPECT_EQ(source.head, nullptr);
    EXPECT_EQ(source.count, 0);
    EXPECT_EQ(listPoints(moved), (std::vector<Point> {{1, 2}}));

    PointList target;
    target.pushFront(9, 9);  // released by the assignment (the leak check sees it)
    // Move assignment must release the target's own node before it takes the source's chain, and
    // it must empty the source just as the move constructor does.
    target = std::move(moved);
    EXPECT_EQ(listPoints(target), (std::vector<Point> {{1, 2}}));
    EXPECT_EQ(moved.count, 0);
}

TEST(PointListTest, VeryLongListIsReleasedWithoutDeepRecursion)
{
    PointList list;
    // With a million nodes, a release that recursed once per node could use up the stack, so clear
    // has to walk the chain in a loop.
    for (int n = 0; n < 1'000'000; ++n)
        list.pushFront(float(n), 0);
    EXPECT_EQ(list.count, 1'000'000);
    list.clear();
    EXPECT_EQ(list.count, 0);
}

}  // namespace
