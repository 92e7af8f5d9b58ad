#pragma once

#include <string>

#include "platform/Listeners.h"

namespace kv {

// One desktop notification.
struct Notification {
    enum class Urgency { Low, Normal, Critical };

    std::string summary;
    std::string body;
    Urgency urgency = Urgency::Normal;
    // Handed back through onActivated when the player clicks the notification; empty: not clickable.
    std::string target;
    // The name of the click's action, where a service shows one.
    std::string actionLabel = "Open";
};

// Desktop notifications: shown by the desktop's notification service, outside the window. It
// decides nothing about what deserves one; the game does.
class Notifier {
public:
    virtual ~Notifier() = default;
    // Never waits for the service; a notification that cannot be shown is logged and dropped.
    virtual void notify(const Notification& notification) = 0;

    // The target of a notification the player clicked, on the main thread.
    Listeners<const std::string&> onActivated;
};

// Shows nothing; for programs and tests that have no notification service.
class NullNotifier : public Notifier {
public:
    void notify(const Notification&) override {}
};

}  // namespace kv
