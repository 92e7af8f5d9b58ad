#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace kvs {

// The HTTP server's workers: a thread serves one connection, kept alive, at a time. Threads start
// only when a job finds none idle, up to `most`, so the demo inside the client costs few threads;
// beyond that jobs wait in order. shutdown() lets the started jobs finish and joins every thread.
class WorkerPool : public httplib::TaskQueue {
  public:
    explicit WorkerPool(std::size_t most) : most_(most < 1 ? 1 : most) {}
    ~WorkerPool() override;

    void enqueue(std::function<void()> job) override;
    void shutdown() override;

  private:
    void work();

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace kvs
