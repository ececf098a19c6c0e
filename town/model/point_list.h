#pragma once
// The owning, singly linked list of points that holds a block outline,
// newest point first.

#include <cstddef>
#include <cstdint>
#include <iterator>

struct PointNode {
    float x = 0;
    float y = 0;
    PointNode* next = nullptr;
};

// `count` is the number of nodes from `head`; pushFront and clear are the
// only ways to change the list, so the two never disagree.
class PointList {
public:
    PointNode* head = nullptr;
    int32_t count = 0;

    PointList() = default;
    PointList(const PointList&) = delete;
    PointList& operator=(const PointList&) = delete;
    PointList(PointList&& other) noexcept;
    PointList& operator=(PointList&& other) noexcept;
    ~PointList();

    void pushFront(float x, float y);
    void clear();

    // Walks the nodes from head: for (const PointNode& node : list).
    template <class Node> class Walk {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PointNode;
        using difference_type = std::ptrdiff_t;
        using pointer = Node*;
        using reference = Node&;

        Walk() = default;
        explicit Walk(Node* node)
            : node_(node)
        {
        }
        Node& operator*() const { return *node_; }
        Node* operator->() const { return node_; }
        Walk& operator++()
        {
            node_ = node_->next;
            return *this;
        }
        Walk operator++(int)
        {
            Walk before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Walk&) const = default;

    private:
        Node* node_ = nullptr;
    };

    Walk<PointNode> begin() { return Walk<PointNode>(head); }
    Walk<PointNode> end() { return Walk<PointNode>(); }
    Walk<const PointNode> begin() const { return Walk<const PointNode>(head); }
    Walk<const PointNode> end() const { return Walk<const PointNode>(); }
};
