/*
 * Passes a component's change notice on to its node.
 */
#include "platform/Component.h"

#include "platform/Node.h"

namespace kv {

void Component::changed() const { m_node->changed(); }

}  // namespace kv
