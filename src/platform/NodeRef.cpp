/*
 * Reads a node through its shared cell, checking for null before asking whether it is alive.
 */
#include "platform/NodeRef.h"

#include "platform/Node.h"

namespace kv {

NodeRef::NodeRef(Node* node) : m_cell(node ? node->lifeCell() : nullptr) {}

Node* NodeRef::get() const
{
    Node* node = m_cell ? *m_cell : nullptr;
    return node && node->alive() ? node : nullptr;
}

}  // namespace kv
