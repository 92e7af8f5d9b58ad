#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kv {

// Click and change listeners of a control. `fire` runs the listeners that were wired when it
// started: a listener that re-wires the control affects the next event, not this one.
template <typename... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    void add(Fn fn) { m_fns.push_back(std::move(fn)); }
    void clear() { m_fns.clear(); }
    std::size_t size() const { return m_fns.size(); }
    void fire(Args... args) const
    {
        auto snapshot = m_fns;
        for (auto& fn : snapshot) fn(args...);
    }

private:
    std::vector<Fn> m_fns;
};

}  // namespace kv
