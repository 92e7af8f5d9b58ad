/*
 * Checks that PasswordGate limits how many callers work at once and turns away those who wait too
 * long. The first test counts callers inside the gate from eight threads; the second holds the
 * only turn and looks at what the password calls return before and after its release.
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
    kvs::PasswordGate gate(2, 10s);
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::atomic<int> ran{0};
    std::atomic<int> arrived{0};
    std::atomic<int> entered{0};
    constexpr int callers = 8;
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i) {
        threads.emplace_back([&] {
            ++arrived;
            EXPECT_TRUE(gate.inTurn([&] {
                ++entered;
                int now = ++inside;
                int seen = most.load();
                // Raises the maximum without a lock: a failed exchange reloads seen, so the loop
                // ends once most is at least now.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                // A turn is held until every caller is at the gate and the other turn is taken
                // (or nobody is left to take it): then a gate that let a third in would show it.
                auto deadline = std::chrono::steady_clock::now() + 10s;
                // The last caller may find itself alone: with entered at 8 it stops waiting for a
                // second one.
                while ((arrived < callers || (inside < 2 && entered < callers)) &&
                       std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                --inside;
                ++ran;
            }));
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(ran, callers) << "every caller had its turn";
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
    // Without this wait the checks below could run before the turn is taken.
    holding.get_future().wait();
    // Hashed directly, since the gate's only turn is held.
    auto stored = kvs::PasswordHash::hash("right password").value();
    EXPECT_EQ(gate.verify(stored, "right password"), kvs::PasswordGate::Verdict::Busy);
    bool busy = false;
    EXPECT_FALSE(gate.hash("another", busy));
    EXPECT_TRUE(busy);
    release.set_value();
    // Waits until the holder has left the gate, so the next calls find a free turn.
    holder.get();
    EXPECT_EQ(gate.verify(stored, "right password"), kvs::PasswordGate::Verdict::Match);
    EXPECT_EQ(gate.verify(stored, "wrong password"), kvs::PasswordGate::Verdict::Mismatch);
    EXPECT_EQ(gate.verifyDecoy("right password"), kvs::PasswordGate::Verdict::Mismatch);
}

}  // namespace
