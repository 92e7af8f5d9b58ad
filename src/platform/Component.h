#pragma once

namespace kv {

class Node;

// Something a node carries besides its rect: a text, an image, a control. A component belongs to
// one node for its whole life; setters tell the scene that the picture changed.
class Component {
public:
    explicit Component(Node& node) : m_node(node) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return m_node; }

protected:
    void changed() const;

private:
    Node& m_node;
};

}  // namespace kv
