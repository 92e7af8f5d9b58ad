/*
 * Jobs queued by enqueue() are run by threads looping in work(), with one mutex guarding the
 * queue, the idle count and the stop flag.
 */
#include "server/http/WorkerPool.h"

namespace kvs {

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::enqueue(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    // A woken worker still counts as idle until it has the lock, so the count is compared with the
    // queue: one idle and two jobs start a thread.
    if (idle_ < jobs_.size() && threads_.size() < most_) {
        threads_.emplace_back([this] { work(); });
    } else {
        wake_.notify_one();
    }
}

void WorkerPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        // The jobs already accepted are served even while stopping: each closes its connection.
        if (jobs_.empty()) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace kvs
