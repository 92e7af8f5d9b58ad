// The countdown value shared with the attack timer's thread, its texts and the server's times.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/TimerThread.h"
#include "ui/AttackCountdown.h"

namespace {

// Countdown values are in ticks. The tests write seconds times this constant, so they hold for
// whatever tick size the class uses.
constexpr std::int64_t kSecond = AttackCountdown::kTicksPerSecond;

TEST(AttackCountdownTest, TextsInHoursMinutesSecondsWithDaysInFront)
{
    // The day part appears from 86400 seconds on: 86400 + 7200 seconds give "1.02:00:00", while
    // one second less than a day is still "23:59:59". A negative value reads as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00:00"},
        {(4 * 60 + 30) * kSecond, "00:04:30"},
        {(4 * 60 + 30) * kSecond + kSecond / 2, "00:04:30"},  // part of a second is not shown
        {(23 * 3600 + 59 * 60 + 59) * kSecond, "23:59:59"},
        {86400 * kSecond, "1.00:00:00"},
        {(86400 + 2 * 3600) * kSecond, "1.02:00:00"},
        {(12 * 86400 + 5) * kSecond, "12.00:00:05"},
        {-5 * kSecond, "00:00:00"},
    };
    for (const auto& [ticks, text] : cases) EXPECT_EQ(AttackCountdown::format(ticks), text) << ticks;
}

TEST(AttackCountdownTest, ServerTimesAreSubtractedAsPlainDateTimes)
{
    // 2026 has no leap day, so one second is left of February and 4:30 follows in March: 1 + 270 =
    // 271 seconds, or 4 * 60 + 31.
    EXPECT_EQ(AttackCountdown::remaining("2026-03-01 00:04:30", "2026-02-28 23:59:59"), (4 * 60 + 31) * kSecond);
    EXPECT_EQ(AttackCountdown::remaining("2024-03-01 00:00:00", "2024-02-28 00:00:00"), 2 * 86400 * kSecond)
        << "a leap day counts";
    EXPECT_EQ(AttackCountdown::remaining("2026-01-01 10:00:00", "2026-01-01 10:00:10"), -10 * kSecond);
    // parseDateTime gives seconds since the start of 1970, not ticks: one day and one second are
    // 86401.
    EXPECT_EQ(AttackCountdown::parseDateTime("1970-01-02 00:00:01"), 86401);
    // Each string breaks the format or a range in its own way: nothing at all, no time, month 13,
    // February 30, hour 24, slashes, a letter among the digits, and text after the end.
    for (const char* bad : {"", "2026-01-01", "2026-13-01 00:00:00", "2026-02-30 00:00:00", "2026-01-01 24:00:00",
                            "2026/01/01 00:00:00", "2026-01-01 00:00:0x", "2026-01-01 00:00:00Z"})
        EXPECT_FALSE(AttackCountdown::parseDateTime(bad)) << bad;
    EXPECT_FALSE(AttackCountdown::remaining("soon", "2026-01-01 00:00:00"));
}

TEST(AttackCountdownTest, TickTakesASecondOffAndStopsAtZero)
{
    AttackCountdown countdown;
    countdown.tick();
    EXPECT_EQ(countdown.ticks(), 0) << "no countdown stays at zero";
    // From 2.5 seconds the ticks lead to 1.5, 0.5 and then 0, the last one taking only what is
    // left.
    countdown.set(2 * kSecond + kSecond / 2);
    countdown.tick();
    EXPECT_EQ(countdown.ticks(), kSecond + kSecond / 2);
    countdown.tick();
    countdown.tick();
    EXPECT_EQ(countdown.ticks(), 0) << "never below zero";
}

// The real timer on its own thread: each tick takes exactly one second off the shared value.
TEST(AttackCountdownTest, TimerThreadCountsTheValueDownOnItsOwnThread)
{
    AttackCountdown countdown;
    // With 3.5 seconds, two ticks leave 1.5, the fourth reaches zero and the fifth must stay
    // there. The 2 ms interval only makes the test quick.
    countdown.set(3 * kSecond + kSecond / 2);
    std::promise<std::int64_t> afterTwo, afterFive;
    std::thread::id tickThread;
    int ticks = 0;
    kv::TimerThread timer(std::chrono::milliseconds(2), [&] {
        countdown.tick();
        ++ticks;
        if (ticks == 1) tickThread = std::this_thread::get_id();
        // Compared with == because a promise accepts one value; setting it again on a later tick
        // would throw.
        if (ticks == 2) afterTwo.set_value(countdown.ticks());
        if (ticks == 5) afterFive.set_value(countdown.ticks());
    });
    // The timer may already have ticked by now. A value set earlier waits in the promise until its
    // future is read.
    auto two = afterTwo.get_future();
    auto five = afterFive.get_future();
    ASSERT_EQ(five.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // ticks and tickThread are plain variables written on the timer's thread, so the timer is
    // stopped before they are read here.
    timer.stop();
    EXPECT_EQ(two.get(), kSecond + kSecond / 2);
    EXPECT_EQ(five.get(), 0);
    EXPECT_NE(tickThread, std::this_thread::get_id());
    int stoppedAt = ticks;
    timer.stop();
    EXPECT_EQ(ticks, stoppedAt) << "stopped means no call any more";
}

}  // namespace
