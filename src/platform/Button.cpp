#include "platform/Button.h"

namespace kv {

void Button::setInteractable(bool on)
{
    if (m_interactable == on) return;
    m_interactable = on;
    changed();
}

}  // namespace kv
