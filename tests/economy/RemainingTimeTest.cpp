// The remaining-time arithmetic: reading a boost question, adding, counting down.
#include <gtest/gtest.h>

#include "economy/RemainingTime.h"

namespace {

// Covers both results of the reader: the parts of a well-formed time, or an empty optional for
// anything else.
TEST(RemainingTimeTest, ReadsTheTimeTenCharactersAfterWillTake)
{
    // "will take " is ten characters with its last space, so reading starts at "02:15:09".
    auto parts = RemainingTime::fromBoostMessage("This process will take 02:15:09 more. Finish it now for 14 credits?");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->hours, 2);
    EXPECT_EQ(parts->minutes, 15);
    EXPECT_EQ(parts->seconds, 9);
    // Refused are a missing or cut-off time, minutes or seconds that are not exactly two digits,
    // letters, a negative sign and an hour count of eleven digits.
    for (const char* none :
         {"Not your process.", "it will take", "will take 1:2:3 more", "will take xx:yy:zz", "will take 02:15",
          "will take 02:15:9", "will take -2:15:09", "will take 266:4:000", "will take 99999999999:00:00"})
        EXPECT_FALSE(RemainingTime::fromBoostMessage(none)) << none;

    // A hundred hours and more keep every hour digit, and sums go on past 99 hours.
    parts = RemainingTime::fromBoostMessage("This process will take 266:40:00 more. Finish it now for 1600 credits?");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->hours, 266);
    EXPECT_EQ(parts->minutes, 40);
    RemainingTime::Parts total = *parts;
    RemainingTime::add(total, *RemainingTime::fromBoostMessage("This process will take 1200:00:00 more."));
    EXPECT_EQ(RemainingTime::text(total), "1466:40:00");
}

// Seconds 30 + 45 give 75, so 15 with one minute carried. Minutes 40 + 30 + 1 give 71, so 11 with
// one hour carried: "01:11:15".
TEST(RemainingTimeTest, AddsWithCarriesAndStepsDownToRest)
{
    RemainingTime::Parts total;
    RemainingTime::add(total, {0, 40, 30});
    RemainingTime::add(total, {0, 30, 45});
    EXPECT_EQ(RemainingTime::text(total), "01:11:15");

    struct Case {
        RemainingTime::Parts from;
        double seconds;
        const char* after;
    };
    // Borrowing runs across all fields: 02:00:00 is 7200 seconds, less 3661 leaves 3539, or
    // 00:58:59. Taking more than is left ends at zero, even for 1e300, which no integer type could
    // hold.
    const Case cases[] = {{{1, 1, 0}, 1, "01:00:59"},     {{1, 0, 0}, 1, "00:59:59"},    {{0, 0, 0}, 1, "00:00:00"},
                          {{0, 0, 1}, 1, "00:00:00"},     {{0, 1, 0}, 1, "00:00:59"},    {{12, 0, 5}, 1, "12:00:04"},
                          {{0, 41, 40}, 600, "00:31:40"}, {{2, 0, 0}, 3661, "00:58:59"}, {{0, 10, 0}, 5000, "00:00:00"},
                          {{0, 0, 30}, 1e300, "00:00:00"}};
    for (const Case& c : cases) {
        RemainingTime::Parts t = c.from;
        RemainingTime::subtract(t, c.seconds);
        EXPECT_EQ(RemainingTime::text(t), c.after) << c.seconds;
    }
}

}  // namespace
