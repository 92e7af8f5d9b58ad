#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Connection.h"

namespace kv {

class Node;

// Logs a listener that threw, with the node of the control and what it was firing; the other
// listeners still run and the frame goes on.
void reportListenerFailure(const Node* node, const char* event);

// Click and change listeners of a control. `add` returns the connection that keeps the listener:
// it is removed when the connection goes out of scope. `fire` runs the listeners that were wired
// when it started and are still connected when their turn comes: a listener that re-wires the
// control affects the next event, and one disconnected by an earlier listener does not run.
template <typename... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    Listeners() = default;
    // A copy (a control of a cloned template) starts with no listeners: each listener belongs to
    // the control it was added to.
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) = delete;

    Connection add(Fn fn)
    {
        std::uint64_t id = m_slots->next++;
        m_slots->list.push_back({id, std::make_shared<const Fn>(std::move(fn))});
        return Connection([weak = std::weak_ptr<Slots>(m_slots), id] {
            if (auto slots = weak.lock()) slots->remove(id);
        });
    }
    void clear() { m_slots->list.clear(); }
    std::size_t size() const { return m_slots->list.size(); }
    // `node` and `event` only name the control in the log when a listener throws.
    void fire(Args... args) const { fireFrom(nullptr, "listener", args...); }
    void fireFrom(const Node* node, const char* event, Args... args) const
    {
        if (m_slots->list.empty()) return;
        auto snapshot = m_slots->list;
        for (const auto& slot : snapshot) {
            if (!m_slots->has(slot.id)) continue;
            try {
                (*slot.fn)(args...);
            } catch (...) {
                reportListenerFailure(node, event);
            }
        }
    }

private:
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<const Fn> fn;  // shared, so that a snapshot costs no copy of the function
    };
    struct Slots {
        std::vector<Slot> list;
        std::uint64_t next = 1;
        bool has(std::uint64_t id) const
        {
            return std::any_of(list.begin(), list.end(), [id](const Slot& s) { return s.id == id; });
        }
        void remove(std::uint64_t id)
        {
            std::erase_if(list, [id](const Slot& s) { return s.id == id; });
        }
    };
    std::shared_ptr<Slots> m_slots = std::make_shared<Slots>();
};

}  // namespace kv
