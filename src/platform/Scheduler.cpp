#include "platform/Scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/CallbackGuard.h"

namespace kv {

Scheduler::Id Scheduler::invoke(const void* owner, double delay, std::function<void()> fn)
{
    Id id = m_nextId++;
    m_entries.push_back(Entry{id, owner, m_clock.now() + delay, -1, std::move(fn)});
    return id;
}

Scheduler::Id Scheduler::invokeRepeating(const void* owner, double delay, double period, std::function<void()> fn)
{
    Id id = m_nextId++;
    m_entries.push_back(Entry{id, owner, m_clock.now() + delay, std::max(period, 0.0), std::move(fn)});
    return id;
}

void Scheduler::cancel(Id id)
{
    // While runDue walks the entries they only get marked; runDue drops them at the end.
    for (auto& entry : m_entries) {
        if (entry.id == id) entry.cancelled = true;
    }
    if (!m_running) std::erase_if(m_entries, [](const Entry& entry) { return entry.cancelled; });
}

void Scheduler::cancelAll(const void* owner)
{
    for (auto& entry : m_entries) {
        if (entry.owner == owner) entry.cancelled = true;
    }
    if (!m_running) std::erase_if(m_entries, [](const Entry& entry) { return entry.cancelled; });
}

bool Scheduler::isInvoking(const void* owner) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [owner](const Entry& entry) { return !entry.cancelled && entry.owner == owner; });
}

std::size_t Scheduler::pending() const
{
    return std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return !entry.cancelled; });
}

void Scheduler::runDue()
{
    if (m_running) return;
    m_running = true;
    const double now = m_clock.now();
    // Entries added by callbacks land behind `scheduled`: they wait for the next call.
    const std::size_t scheduled = m_entries.size();
    bool ran = false;
    for (std::size_t i = 0; i < scheduled; ++i) {
        if (m_entries[i].cancelled || m_entries[i].due > now) continue;
        ran = true;
        const bool once = m_entries[i].period < 0;
        // A one-shot is gone once it starts, so it cannot see or cancel itself.
        if (once) m_entries[i].cancelled = true;
        // The callback may add entries and so move the vector; it runs from a local copy.
        std::function<void()> fn = std::move(m_entries[i].fn);
        runGuarded("scheduled invocation", fn);
        Entry& entry = m_entries[i];
        if (once || entry.cancelled) continue;
        entry.fn = std::move(fn);
        // Keeps its rhythm when on time; one that fell behind restarts from now instead of catching up.
        entry.due += entry.period;
        if (entry.due <= now) entry.due = now + entry.period;
    }
    if (ran) std::erase_if(m_entries, [](const Entry& entry) { return entry.cancelled; });
    m_running = false;
}

}  // namespace kv
