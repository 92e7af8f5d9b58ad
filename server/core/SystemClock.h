#pragma once

#include "server/core/Clock.h"

namespace kvs {

// The machine's calendar clock.
class SystemClock : public Clock {
  public:
    std::int64_t now() const override;
};

}  // namespace kvs
