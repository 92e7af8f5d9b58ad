/*
 * Keeps the window's state and tells listeners about it: background and title changes fire only
 * when the value really differs, while attention and raise requests are counted and fire on every
 * call.
 */
#include "platform/WindowState.h"

namespace kv {

void WindowState::setFocused(bool focused) { setState(focused, m_minimised); }

void WindowState::setMinimised(bool minimised) { setState(m_focused, minimised); }

void WindowState::setState(bool focused, bool minimised)
{
    // Read before the fields change: minimising an already unfocused window leaves it in the
    // background, so nothing fires.
    bool wasInBackground = inBackground();
    m_focused = focused;
    m_minimised = minimised;
    if (inBackground() != wasInBackground) onBackgroundChanged.fire(inBackground());
}

void WindowState::setTitle(const std::string& title)
{
    if (title == m_title) return;
    m_title = title;
    onTitleChanged.fire(m_title);
}

void WindowState::requestAttention()
{
    ++m_attentionRequests;
    onAttentionRequested.fire();
}

void WindowState::raise()
{
    ++m_raises;
    onRaiseRequested.fire();
}

}  // namespace kv
