#pragma once

#include <memory>
#include <vector>

namespace kv {

// Something running across frames on the main thread (an HTTP transfer, say). A cancelled task
// never calls back.
class Task {
public:
    virtual ~Task() = default;
    virtual void cancel() = 0;
    virtual bool finished() const = 0;
};

// The tasks one owner started; the owner stops them together when it is hidden or destroyed.
class TaskRunner {
public:
    TaskRunner() = default;
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;
    ~TaskRunner() { stopAll(); }

    void add(std::shared_ptr<Task> task);
    void stopAll();
    // Tasks still running; finished ones are dropped here.
    std::size_t running();

private:
    std::vector<std::shared_ptr<Task>> m_tasks;
};

}  // namespace kv
