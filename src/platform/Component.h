#pragma once

namespace kv {

class Node;

// Something a node carries besides its rect: a text, an image, a control. A component belongs to
// one node for its whole life; setters tell the scene that the picture changed.
class Component {
public:
    explicit Component(Node& node) : m_node(&node) {}
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *m_node; }

protected:
    // Only Node::clone copies components (each kind's copy is private to it), and it hands the
    // copy to its own node at once. A copy has the settings and none of the listeners.
    Component(const Component&) = default;
    void changed() const;

private:
    friend class Node;
    Node* m_node;
};

}  // namespace kv
