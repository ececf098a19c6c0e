// The owning point list: node by node, never recursively.

#include "point_list.h"

#include <utility>

PointList::PointList(PointList&& other) noexcept
    : head(std::exchange(other.head, nullptr))
    , count(std::exchange(other.count, 0))
{
}

PointList& PointList::operator=(PointList&& other) noexcept
{
    if (this != &other) {
        clear();
        head = std::exchange(other.head, nullptr);
        count = std::exchange(other.count, 0);
    }
    return *this;
}

PointList::~PointList()
{
    clear();
}

void PointList::pushFront(float x, float y)
{
    head = new PointNode {x, y, head};
    ++count;
}

void PointList::clear()
{
    // A loop, not recursion: outlines read from a file may be very long.
    PointNode* node = head;
    while (node) {
        PointNode* next = node->next;
        delete node;
        node = next;
    }
    head = nullptr;
    count = 0;
}
