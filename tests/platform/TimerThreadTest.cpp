// The timer that fires on a thread of its own.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/TimerThread.h"

namespace {

TEST(TimerThreadTest, StoppingAWaitingTimerReturnsAtOnce)
{
    auto started = std::chrono::steady_clock::now();
    {
        kv::TimerThread timer(std::chrono::hours(1), [] { ADD_FAILURE() << "no tick within the hour"; });
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace
