#pragma once

#include "platform/Component.h"
#include "platform/Listeners.h"

namespace kv {

// A check box. Its label, if any, is a text on a child node.
class Toggle : public Component {
public:
    using Component::Component;

    bool isOn() const { return m_on; }
    // Fires onValueChanged when the value changed.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);
    void toggle() { setIsOn(!m_on); }

    Listeners<bool> onValueChanged;

private:
    friend class Node;
    Toggle(const Toggle&) = default;
    bool m_on = false;
    bool m_interactable = true;
};

}  // namespace kv
