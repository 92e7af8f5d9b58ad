#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace kvs {

// When the rows whose time is over are next swept (ExpiredRows): at most once a minute for the whole
// server, by the first writing request that asks after the minute has passed. Safe to ask from any
// thread; one caller per minute is told to sweep.
class SweepSchedule {
  public:
    // Whether the caller sweeps now. A clock that went back counts as a minute passed.
    bool claim(std::int64_t now) {
        std::int64_t last = last_.load();
        while (now < last || now - last >= interval) {
            if (last_.compare_exchange_weak(last, now)) return true;
        }
        return false;
    }

    // The next caller sweeps, whenever it comes: the last sweep left rows behind.
    void dueAgain() { last_.store(std::numeric_limits<std::int64_t>::max()); }

    static constexpr std::int64_t interval = 60;

  private:
    // Never swept yet: any time is earlier, so the first caller sweeps.
    std::atomic<std::int64_t> last_{std::numeric_limits<std::int64_t>::max()};
};

}  // namespace kvs
