#pragma once

#include <functional>

#include "platform/RepeatingTimer.h"
#include "platform/Scheduler.h"

namespace kvtest {

// A repeating timer on a test's manual clock, in place of its own thread: it ticks only as the
// clock is advanced.
class ManualTimer : public kv::RepeatingTimer {
public:
    ManualTimer(kv::Scheduler& scheduler, double period, std::function<void()> tick) : m_scheduler(scheduler)
    {
        scheduler.invokeRepeating(this, period, period, std::move(tick));
    }
    ~ManualTimer() override { stop(); }
    void stop() override { m_scheduler.cancelAll(this); }

private:
    kv::Scheduler& m_scheduler;
};

}  // namespace kvtest
