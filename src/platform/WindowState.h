#pragma once

#include <cstdint>
#include <string>

#include "platform/Listeners.h"

namespace kv {

// The program's window as the game sees it: whether the player is looking at it (focused and not
// minimised), its title, and the requests to bring it forward or to get the player's attention.
// The window (platform/sdl) reports its focus here and carries the requests out; without a window
// (headless, tests) this state is all there is, and the automation driver sets the focus.
class WindowState {
public:
    static constexpr const char* kDefaultTitle = "Karvost";

    bool focused() const { return m_focused; }
    bool minimised() const { return m_minimised; }
    // Not focused, or minimised: the player is looking elsewhere.
    bool inBackground() const { return !m_focused || m_minimised; }
    // Each fires onBackgroundChanged when inBackground() changes.
    void setFocused(bool focused);
    void setMinimised(bool minimised);

    const std::string& title() const { return m_title; }
    // Fires onTitleChanged when the title really changes.
    void setTitle(const std::string& title);
    // The taskbar entry asks for attention until the window is focused.
    void requestAttention();
    // Restores and raises the window.
    void raise();
    std::uint64_t attentionRequests() const { return m_attentionRequests; }
    std::uint64_t raises() const { return m_raises; }

    Listeners<bool> onBackgroundChanged;  // the new inBackground()
    Listeners<const std::string&> onTitleChanged;
    Listeners<> onAttentionRequested;
    Listeners<> onRaiseRequested;

private:
    void setState(bool focused, bool minimised);

    bool m_focused = true;
    bool m_minimised = false;
    std::string m_title = kDefaultTitle;
    std::uint64_t m_attentionRequests = 0;
    std::uint64_t m_raises = 0;
};

}  // namespace kv
