/*
 * Checks that a gate lets only a set number of callers do password work at once and turns away
 * those who wait too long. The first test measures how many run together; the second holds the
 * only turn and watches hash and verify report busy, then work normally once it is given back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "server/core/PasswordGate.h"
#include "server/core/PasswordHash.h"

namespace {

using namespace std::chrono_literals;

TEST(PasswordGate, NoMoreThanItsTurnsRunAtOnceAndTheOthersWait)
{
    // Eight callers of 20 ms each, two at a time, need about 80 ms, far below the 10 s limit, so
    // none should time out.
    kvs::PasswordGate gate(2, 10s);
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::atomic<int> ran{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i) {
        callers.emplace_back([&] {
            EXPECT_TRUE(gate.inTurn([&] {
                int now = ++inside;
                int seen = most.load();
                // Raises the maximum without a lock: a failed exchange reloads seen, and the loop
                // ends once the stored value is at least now.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(20ms);
                --inside;
                ++ran;
            }));
        });
    }
    for (auto& caller : callers) caller.join();
    EXPECT_EQ(ran, 8) << "every caller had its turn";
    EXPECT_EQ(most, 2);
}

TEST(PasswordGate, ACallerThatGetsNoTurnInTimeIsTurnedAway)
{
    kvs::PasswordGate gate(1, 50ms);
    std::promise<void> release;
    std::promise<void> holding;
    auto holder = std::async(std::launch::async, [&] {
        gate.inTurn([&] {
            holding.set_value();
            release.get_future().wait();
        });
    });
    // Waits until the holder is inside; otherwise the calls below could take the turn themselves.
    holding.get_future().wait();
    auto stored = kvs::PasswordHash::hash("right password").value();
    EXPECT_EQ(gate.verify(stored, "right password"), kvs::PasswordGate::Verdict::Busy);
    bool busy = false;
    EXPECT_FALSE(gate.hash("another", busy));
    EXPECT_TRUE(busy);
    // Must come before get(), which would otherwise wait forever for a holder that is itself
    // waiting for this promise.
    release.set_value();
    holder.get();
    EXPECT_EQ(gate.verify(stored, "right password"), kvs::PasswordGate::Verdict::Match);
    EXPECT_EQ(gate.verify(stored, "wrong password"), kvs::PasswordGate::Verdict::Mismatch);
    EXPECT_EQ(gate.verifyDecoy("right password"), kvs::PasswordGate::Verdict::Mismatch);
}

}  // namespace
