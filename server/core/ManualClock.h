#pragma once

#include <atomic>

#include "server/core/Clock.h"

namespace kvs {

// Stands still until told to move; for tests. Safe to move from the test thread while the server's
// threads read it.
class ManualClock : public Clock {
  public:
    // 2026-01-01 00:00:00 UTC, so times look like dates of the game's own era.
    static constexpr std::int64_t defaultStart = 1767225600;

    explicit ManualClock(std::int64_t start = defaultStart) : now_(start) {}
    std::int64_t now() const override { return now_.load(); }
    void advance(std::int64_t seconds) { now_ += seconds; }
    void set(std::int64_t time) { now_ = time; }

  private:
    std::atomic<std::int64_t> now_;
};

}  // namespace kvs
