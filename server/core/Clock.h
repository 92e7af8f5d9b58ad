#pragma once

#include <cstdint>

namespace kvs {

// The demo universe's one source of time. Each request reads it once and settles the game up to that
// instant, so tests move time with a ManualClock instead of waiting.
class Clock {
  public:
    virtual ~Clock() = default;
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t now() const = 0;
};

}  // namespace kvs
