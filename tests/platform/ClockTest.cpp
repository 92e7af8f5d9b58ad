/*
 * Checks the hand-driven, skewed and real clocks, then the conversion between wall time and local
 * time text in both directions. The first two clocks move by given amounts, so their readings have
 * exact expected values, while the real one gets loose bounds. Text cases run in a fixture that
 * sets TZ for the process and restores it after the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

Clock::WallTime atEpochSeconds(long long seconds) { return Clock::WallTime{} + std::chrono::seconds(seconds); }

TEST(ClockTest, ManualClockMovesOnlyWhenAdvanced)
{
    const Clock::WallTime start = atEpochSeconds(1'800'000'000);
    ManualClock clock(start);
    EXPECT_EQ(clock.now(), 0.0);
    EXPECT_EQ(clock.wallNow(), start);
    clock.advance(2.5);
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(clock.now(), 2.75);
    // 2.5 s and 0.25 s have exact binary forms, so the sum turns into exactly 2750 ms and plain
    // equality holds.
    EXPECT_EQ(clock.wallNow(), start + 2750ms);
    clock.advance(-10);
    EXPECT_DOUBLE_EQ(clock.now(), 2.75) << "a clock never goes backwards";
}

TEST(ClockTest, SkewedClockFollowsItsBasePlusTheOffset)
{
    const Clock::WallTime start = atEpochSeconds(1'800'000'000);
    ManualClock base(start);
    SkewedClock clock(base);
    EXPECT_EQ(clock.now(), 0.0);
    clock.skew(3600);
    clock.skew(0.5);
    // The base moves after the skews were set, so the reading must be taken from it live: 10 +
    // 3600 + 0.5 = 3610.5 s.
    base.advance(10);
    EXPECT_DOUBLE_EQ(clock.offset(), 3600.5);
    EXPECT_DOUBLE_EQ(clock.now(), 3610.5);
    EXPECT_EQ(clock.wallNow(), start + 3610500ms);
}

TEST(ClockTest, RealClockStartsNearZeroAndTellsTheCalendarTime)
{
    RealClock clock;
    double first = clock.now();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    EXPECT_GE(clock.now(), first);
    auto gap = clock.wallNow() - std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(gap), 5s);
}

// Runs each case in a known time zone (POSIX rule strings, so no zone database is needed).
class LocalTimeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (m_saved) {
            setenv("TZ", m_saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // Only the first call saves the old TZ; a second zone in the same test would otherwise
    // overwrite it with the first one. tzset() makes the C library pick up the new value.
    void useZone(const char* zone)
    {
        if (!m_touched) {
            m_touched = true;
            if (const char* old = std::getenv("TZ")) m_saved = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }

    static constexpr const char* utc = "UTC0";
    // POSIX offsets count westward, so CET-1 is one hour ahead of UTC. Summer time runs from the
    // last Sunday of March at 02:00, the default hour, to the last Sunday of October at 03:00.
    static constexpr const char* central = "CET-1CEST,M3.5.0,M10.5.0/3";

private:
    bool m_touched = false;
    std::optional<std::string> m_saved;
};

TEST_F(LocalTimeTest, FormatsInTheLocalZone)
{
    useZone(utc);
    EXPECT_EQ(formatLocalTime(atEpochSeconds(0)), "1970-01-01 00:00:00");
    EXPECT_EQ(formatLocalTime(atEpochSeconds(1'798'014'067) + 999ms), "2026-12-23 08:21:07");
    useZone(central);
    EXPECT_EQ(formatLocalTime(atEpochSeconds(1'798'014'067)), "2026-12-23 09:21:07");
    // This instant is 08:00 UTC, shown two hours later because summer time adds an hour.
    EXPECT_EQ(formatLocalTime(atEpochSeconds(1'782'201'600)), "2026-06-23 10:00:00") << "summer time";
}

TEST_F(LocalTimeTest, ParseReadsBackWhatFormatWrote)
{
    for (const char* zone : {utc, central}) {
        useZone(zone);
        for (long long seconds : {0LL, 951'782'400LL, 1'709'208'000LL, 1'782'201'600LL, 1'798'014'067LL}) {
            // The text holds whole seconds, so the added 400 ms must be gone after the round trip.
            std::string text = formatLocalTime(atEpochSeconds(seconds) + 400ms);
            EXPECT_EQ(parseLocalTime(text), atEpochSeconds(seconds)) << zone << " " << text;
        }
    }
    useZone(central);
    EXPECT_EQ(parseLocalTime("2026-12-23 09:21:07"), atEpochSeconds(1'798'014'067));
    EXPECT_TRUE(parseLocalTime("2024-02-29 12:00:00").has_value());
}

TEST_F(LocalTimeTest, ParseRejectsWhatFormatNeverWrites)
{
    useZone(central);
    // Near misses that keep the right length matter here: "2026-1-23 08:41:07 " has 19 characters
    // like a valid text, so a length check alone would let it through.
    const std::vector<std::string> rejected = {
        "",
        "garbage",
        "2026-12-23",
        "2026-12-23 08:41",
        "2026-12-23 08:41:07x",
        "2026-12-23 08:41:07 ",
        " 2026-12-23 08:41:07",
        "2026-12-23T08:41:07",
        "2026/12/23 08:41:07",
        "2026-1-23 08:41:07 ",
        "+026-12-23 08:41:07",
        "2026-12-23 08:-1:07",
        "2026-00-10 08:41:07",
        "2026-13-01 08:41:07",
        "2026-12-00 08:41:07",
        "2026-12-32 08:41:07",
        "2026-04-31 08:41:07",
        "2025-02-29 08:41:07",
        "2026-12-23 24:00:00",
        "2026-12-23 08:60:07",
        "2026-12-23 08:41:60",
        "2026-03-29 02:30:00",  // skipped when the clocks go forward
    };
    for (const auto& text : rejected) EXPECT_FALSE(parseLocalTime(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace kv
