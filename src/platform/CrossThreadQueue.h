#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace kv {

// Hands values from one thread to another: any thread pushes, the owning thread takes all that
// arrived, in the order they were pushed. The lock guards the queue alone.
template <typename T>
class CrossThreadQueue {
public:
    void push(T value)
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(value));
    }
    std::vector<T> takeAll()
    {
        std::vector<T> taken;
        std::lock_guard lock(m_mutex);
        taken.swap(m_items);
        return taken;
    }

private:
    std::mutex m_mutex;
    std::vector<T> m_items;
};

}  // namespace kv
