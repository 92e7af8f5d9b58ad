#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/CrossThreadQueue.h"
#include "platform/Notifier.h"

namespace kv {

class Scheduler;

// Desktop notifications through the org.freedesktop.Notifications service on the session bus
// (GDBus). The bus is reached on a thread of its own with its own GLib main context, connected at
// the first notification, so nothing waits on the main thread; a click on a notification (the
// service's ActionInvoked signal) comes back through onActivated on the main thread, which takes
// it from the bus thread a few times a second once a notification has been shown. Without a bus or
// a service the notifications are logged once and dropped.
class DbusNotifier : public Notifier {
public:
    // `busAddress` empty: the session bus of the desktop (DBUS_SESSION_BUS_ADDRESS).
    DbusNotifier(Scheduler& scheduler, std::string appName, std::string busAddress = "");
    ~DbusNotifier() override;
    DbusNotifier(const DbusNotifier&) = delete;
    DbusNotifier& operator=(const DbusNotifier&) = delete;

    void notify(const Notification& notification) override;

    // State of the bus thread, shared with the calls it runs.
    struct Bus;

private:
    void deliver();

    Scheduler& m_scheduler;
    std::shared_ptr<CrossThreadQueue<std::string>> m_activated;
    std::unique_ptr<Bus> m_bus;
    std::thread m_thread;
    bool m_delivering = false;
};

}  // namespace kv
