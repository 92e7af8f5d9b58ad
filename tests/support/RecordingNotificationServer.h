#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

// A small desktop notification service on a given bus: it takes the name
// org.freedesktop.Notifications, answers Notify with a new id and records what it was sent, and
// plays a click on one (its ActionInvoked signal). Its bus connection runs on a thread of its own.
class RecordingNotificationServer {
public:
    struct Received {
        std::uint32_t id = 0;
        std::string app, summary, body;
        int urgency = -1;  // the "urgency" hint; -1 when none was sent
        std::vector<std::string> actions;
    };

    // Null (with the reason in `error`) when it cannot connect or take the name.
    static std::unique_ptr<RecordingNotificationServer> start(const std::string& busAddress, std::string* error);
    ~RecordingNotificationServer();
    RecordingNotificationServer(const RecordingNotificationServer&) = delete;
    RecordingNotificationServer& operator=(const RecordingNotificationServer&) = delete;

    // Waits (real time, bounded) until at least `count` notifications came in.
    bool waitFor(std::size_t count, double timeoutSeconds);
    std::vector<Received> received();
    // The player clicks notification `id`.
    void click(std::uint32_t id);

    struct Service;

private:
    RecordingNotificationServer() = default;
    std::unique_ptr<Service> m_service;
    std::thread m_thread;
};

}  // namespace kvtest
