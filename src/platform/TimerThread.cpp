/*
 * Calls a function at fixed intervals on its own thread until stop() sets a flag, wakes the
 * sleeper and joins it.
 */
#include "platform/TimerThread.h"

namespace kv {

// m_thread is declared last, so the other members are ready when run() starts.
TimerThread::TimerThread(std::chrono::milliseconds interval, std::function<void()> onTick)
    : m_interval(interval), m_onTick(std::move(onTick)), m_thread([this] { run(); })
{
}

TimerThread::~TimerThread() { stop(); }

void TimerThread::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void TimerThread::run()
{
    auto next = std::chrono::steady_clock::now() + m_interval;
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_until(lock, next, [this] { return m_stopping; })) {
        // Unlocked during the callback, so stop() can set the flag meanwhile.
        lock.unlock();
        m_onTick();
        lock.lock();
        next += m_interval;
    }
}

}  // namespace kv
