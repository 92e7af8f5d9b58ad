/*
 * Setters for a check box that do nothing when the value stays the same; only setIsOn also tells
 * the listeners.
 */
#include "platform/Toggle.h"

#include "platform/Node.h"

namespace kv {

void Toggle::setIsOn(bool on)
{
    if (m_on == on) return;
    m_on = on;
    changed();
    onValueChanged.fireFrom(&node(), "toggle change", on);
}

void Toggle::setIsOnWithoutNotify(bool on)
{
    if (m_on == on) return;
    m_on = on;
    changed();
}

void Toggle::setInteractable(bool on)
{
    if (m_interactable == on) return;
    m_interactable = on;
    changed();
}

}  // namespace kv
