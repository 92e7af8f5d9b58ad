#include "platform/Task.h"

#include <algorithm>
#include <utility>

namespace kv {

void TaskRunner::add(std::shared_ptr<Task> task)
{
    if (task) m_tasks.push_back(std::move(task));
}

void TaskRunner::stopAll()
{
    // A task's cancel may reach back into this runner; it sees an empty list.
    auto tasks = std::exchange(m_tasks, {});
    for (const auto& task : tasks) {
        if (!task->finished()) task->cancel();
    }
}

std::size_t TaskRunner::running()
{
    std::erase_if(m_tasks, [](const std::shared_ptr<Task>& task) { return task->finished(); });
    return m_tasks.size();
}

}  // namespace kv
