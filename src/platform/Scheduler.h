#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Clock.h"

namespace kv {

// Delayed and repeating invocations on the main thread. Each belongs to an owner (usually a
// behaviour); the owner cancels its own when it is hidden or destroyed. An invocation may cancel
// itself, others, or schedule new ones from inside its callback; new ones first run next frame.
class Scheduler {
public:
    using Id = std::uint64_t;

    explicit Scheduler(const Clock& clock) : m_clock(clock) {}

    // Runs `fn` once, `delay` seconds from now.
    Id invoke(const void* owner, double delay, std::function<void()> fn);
    // Runs `fn` after `delay` seconds and then every `period` seconds. A period of 0 or less runs
    // once a frame.
    Id invokeRepeating(const void* owner, double delay, double period, std::function<void()> fn);

    void cancel(Id id);
    void cancelAll(const void* owner);
    bool isInvoking(const void* owner) const;
    std::size_t pending() const;

    // Runs every invocation that is due; once per frame. A repeating one that fell behind runs
    // once and is rescheduled from now, never in a burst.
    void runDue();

    const Clock& clock() const { return m_clock; }

private:
    struct Entry {
        Id id;
        const void* owner;
        double due;
        double period;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };

    const Clock& m_clock;
    std::vector<Entry> m_entries;
    Id m_nextId = 1;
    bool m_running = false;
};

}  // namespace kv
