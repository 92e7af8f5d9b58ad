#pragma once

#include <vector>

#include "platform/InputEvent.h"

namespace kv {

// Where input comes from: the window, or nothing when headless.
class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends the events that arrived since the last call.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Sleeps until an event arrives or `seconds` pass; the idle frame cap uses it.
    virtual void waitForEvents(double seconds) = 0;
    // The user closed the window.
    virtual bool closeRequested() const = 0;
};

}  // namespace kv
