#pragma once

#include <memory>

namespace kv {

class Node;

// A weak reference to a node: it reads null once the node is destroyed or queued for destruction
// (from Scene::destroy on the node counts as gone to the game). Cheap to copy; a callback that
// refers to a row or view holds one instead of a Node*.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(Node* node);

    Node* get() const;
    Node* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Node* node) const { return get() == node; }

private:
    std::shared_ptr<Node* const> m_cell;
};

}  // namespace kv
