#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/RepeatingTimer.h"

namespace kv {

// A repeating timer that fires on its own thread, every `interval` from its start (late ticks do
// not drift the ones after them). The callback runs on that thread: it must touch only state made
// for it (an atomic). The lock below guards the timer's own sleep and nothing of the game.
class TimerThread : public RepeatingTimer {
public:
    TimerThread(std::chrono::milliseconds interval, std::function<void()> onTick);
    ~TimerThread() override;
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    // Never from inside the callback.
    void stop() override;

private:
    void run();

    std::chrono::milliseconds m_interval;
    std::function<void()> m_onTick;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace kv
