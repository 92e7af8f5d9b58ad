/*
 * Fires the click listeners, and reports a change only when the interactable flag flips.
 */
#include "platform/Button.h"

#include "platform/Node.h"

namespace kv {

void Button::click() const { onClick.fireFrom(&node(), "click"); }

void Button::setInteractable(bool on)
{
    if (m_interactable == on) return;
    m_interactable = on;
    changed();
}

}  // namespace kv
