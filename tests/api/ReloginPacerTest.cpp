/*
 * Checks how ReloginPacer spaces re-logins, using times passed in by the tests instead of a clock.
 * A re-login goes from mayStart() through started() to ended(), which begins the pause, and
 * sessionWorks() cancels both the pause and the doubling.
 */
#include <gtest/gtest.h>

#include <vector>

#include "api/ReloginPacer.h"

namespace {

// A lost session that a re-login never mends: each re-login starts as soon as it may and its
// transfer takes a second.
TEST(ReloginPacerTest, PausesDoubleUpToTheLongestAndOnlyOneRunsAtATime)
{
    ReloginPacer pacer;
    EXPECT_TRUE(pacer.mayStart(0));
    std::vector<double> pauses;
    double now = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        ASSERT_TRUE(pacer.mayStart(now));
        pacer.started(now);
        EXPECT_FALSE(pacer.mayStart(now + 500)) << "a second re-login while one is under way";
        now += 1;
        pacer.ended(now);
        pauses.push_back(pacer.pause());
        EXPECT_FALSE(pacer.mayStart(now + pacer.pause() - 0.01));
        now += pacer.pause();
    }
    // Doubling 32 would give 64, which is cut to 60.
    EXPECT_EQ(pauses, (std::vector<double>{2, 4, 8, 16, 32, 60, 60, 60}));
}

TEST(ReloginPacerTest, AnAnsweredCallEndsThePause)
{
    ReloginPacer pacer;
    for (double now : {0.0, 10.0, 30.0}) {
        pacer.started(now);
        pacer.ended(now + 1);
    }
    // The third re-login ended at 31, so without sessionWorks() the next could not start before
    // 39.
    EXPECT_EQ(pacer.pause(), 8);
    EXPECT_FALSE(pacer.mayStart(32));
    pacer.sessionWorks();
    EXPECT_TRUE(pacer.mayStart(32));
    pacer.started(32);
    pacer.ended(33);
    EXPECT_EQ(pacer.pause(), 2) << "the doubling starts over";
}

}  // namespace
