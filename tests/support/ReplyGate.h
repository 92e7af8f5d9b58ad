#pragma once

#include <condition_variable>
#include <mutex>

namespace kvtest {

// Holds back a scripted server's answers until released, for tests of replies that come late or
// out of order. The server's handler calls wait() on its own thread; release() lets every waiting
// and later answer through. A fixture releases it before the server goes, or the server would wait
// for ever.
class ReplyGate {
public:
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

}  // namespace kvtest
