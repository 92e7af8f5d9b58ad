#pragma once

#include "platform/Component.h"
#include "platform/Listeners.h"

namespace kv {

class Button : public Component {
public:
    using Component::Component;

    Listeners<> onClick;
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);
    // What a tap on an interactable button does.
    void click() const;

private:
    friend class Node;
    Button(const Button&) = default;
    bool m_interactable = true;
};

}  // namespace kv
