/*
 * Drives a scheduler from a clock moved by hand and checks when callbacks run, how repeats are
 * timed and what cancelling does, also from inside a running callback. A test registers callbacks
 * under an owner's address, then calls frame(), which first advances the clock and then lets the
 * scheduler run what is due. The callbacks leave their traces in local variables or in the
 * fixture's log, which are compared afterwards. Time moves only through frame(), so the results
 * don't depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Scheduler.h"

namespace kv {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    // Moves time on and runs one frame's due invocations.
    void frame(double seconds)
    {
        clock.advance(seconds);
        scheduler.runDue();
    }

    ManualClock clock;
    // Takes the clock, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    Scheduler scheduler{clock};
    // The owners matter only by their addresses; both holding 0 makes no difference.
    const int ownerA = 0;
    const int ownerB = 0;
    std::vector<std::string> log;
};

TEST_F(SchedulerTest, DelayedRunsOnceWhenDue)
{
    int runs = 0;
    scheduler.invoke(&ownerA, 2.0, [&] { ++runs; });
    frame(0);
    frame(1.5);
    frame(0.25);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(scheduler.isInvoking(&ownerA));
    // 1.75 + 0.25 lands exactly on 2.0, which pins that an invocation is due at its time and not
    // only after it. These steps are exact in binary, so no rounding blurs the limit.
    frame(0.25);
    EXPECT_EQ(runs, 1);
    frame(0);
    frame(10);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scheduler.pending(), 0u);
    EXPECT_FALSE(scheduler.isInvoking(&ownerA));
}

TEST_F(SchedulerTest, RepeatingRunsEachPeriod)
{
    std::vector<double> times;
    scheduler.invokeRepeating(&ownerA, 1.0, 3.0, [&] { times.push_back(clock.now()); });
    // 16 frames of half a second reach 8.0; the run after 7.0 would be due at 10.0.
    for (int i = 0; i < 16; ++i) frame(0.5);
    EXPECT_EQ(times, (std::vector<double>{1.0, 4.0, 7.0}));
    EXPECT_EQ(scheduler.pending(), 1u);
}

TEST_F(SchedulerTest, RepeatingKeepsItsRhythmBetweenFrames)
{
    std::vector<double> times;
    scheduler.invokeRepeating(&ownerA, 1.0, 1.0, [&] { times.push_back(clock.now()); });
    frame(1.25);  // a little late: the next one stays at 2
    // Now at 2.0. A period counted from the late run would end at 2.25, and this frame would run
    // nothing.
    frame(0.75);
    frame(1.0);
    EXPECT_EQ(times, (std::vector<double>{1.25, 2.0, 3.0}));
}

TEST_F(SchedulerTest, ZeroOrNegativePeriodRunsEveryFrame)
{
    int zero = 0, negative = 0;
    scheduler.invokeRepeating(&ownerA, 0, 0, [&] { ++zero; });
    scheduler.invokeRepeating(&ownerA, 0, -1, [&] { ++negative; });
    frame(0);
    // The clock stands still here, yet both run again: such a period means once per runDue(),
    // whatever the time.
    frame(0);
    frame(0.016);
    EXPECT_EQ(zero, 3);
    EXPECT_EQ(negative, 3);
}

TEST_F(SchedulerTest, LateRepeatingRunsOnceAndRestartsFromNow)
{
    int runs = 0;
    scheduler.invokeRepeating(&ownerA, 1.0, 1.0, [&] { ++runs; });
    frame(5.5);
    EXPECT_EQ(runs, 1);
    frame(0);
    // Now at 6.25. The old rhythm would have had a run due at 6.0; counted from the late run at
    // 5.5 the next one is due at 6.5, which the last frame reaches.
    frame(0.75);
    EXPECT_EQ(runs, 1) << "caught up in a burst";
    frame(0.25);
    EXPECT_EQ(runs, 2);
}

TEST_F(SchedulerTest, CancelAllStopsOnlyThatOwner)
{
    scheduler.invokeRepeating(&ownerA, 1, 1, [&] { log.push_back("A repeating"); });
    scheduler.invoke(&ownerA, 1, [&] { log.push_back("A once"); });
    scheduler.invokeRepeating(&ownerB, 1, 1, [&] { log.push_back("B repeating"); });
    scheduler.cancelAll(&ownerA);
    EXPECT_FALSE(scheduler.isInvoking(&ownerA));
    EXPECT_TRUE(scheduler.isInvoking(&ownerB));
    EXPECT_EQ(scheduler.pending(), 1u);
    frame(1);
    frame(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B repeating", "B repeating"}));
}

TEST_F(SchedulerTest, CancelById)
{
    auto first = scheduler.invoke(&ownerA, 1, [&] { log.push_back("first"); });
    scheduler.invoke(&ownerA, 1, [&] { log.push_back("second"); });
    scheduler.cancel(first);
    // Cancelling twice, or with an id that belongs to neither, must do nothing: the second
    // invocation still has to run.
    scheduler.cancel(first);
    scheduler.cancel(12345);
    frame(1);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
}

TEST_F(SchedulerTest, CallbackCancelsItself)
{
    int runs = 0;
    Scheduler::Id id = 0;
    // The callback captures id by reference, so at the first frame it reads the value assigned
    // here after the call returns, not the 0 from above.
    id = scheduler.invokeRepeating(&ownerA, 0, 1, [&] {
        ++runs;
        scheduler.cancel(id);
    });
    frame(0);
    frame(1);
    frame(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(SchedulerTest, CallbackCancelsItsOwnOwnerAndALaterOneOfTheSamePass)
{
    scheduler.invokeRepeating(&ownerA, 1, 1, [&] {
        log.push_back("A1");
        scheduler.cancelAll(&ownerA);
    });
    scheduler.invoke(&ownerA, 1, [&] { log.push_back("A2"); });
    Scheduler::Id later = scheduler.invoke(&ownerB, 1, [&] { log.push_back("B2"); });
    scheduler.invoke(&ownerB, 1, [&] { log.push_back("B1"); });
    scheduler.invoke(&ownerB, 0.5, [&] {
        log.push_back("B0");
        scheduler.cancel(later);
    });
    // At 0.5 B0 runs and takes B2 out before it is due. At 1.0 A1 runs and cancels its owner, so
    // A2, due in the same pass, is skipped and A1 itself does not come back; B1 belongs to the
    // other owner and still runs.
    frame(0.5);
    frame(0.5);
    frame(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B0", "A1", "B1"}));
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(SchedulerTest, CallbackCancelsOneThatAlreadyRanThisPass)
{
    Scheduler::Id first = scheduler.invokeRepeating(&ownerA, 1, 1, [&] { log.push_back("first"); });
    // Both are due at 1 and run in the order they were scheduled, so the cancelled one has already
    // had its turn; the cancel must still prevent its run at 2.
    scheduler.invoke(&ownerA, 1, [&] {
        log.push_back("second");
        scheduler.cancel(first);
    });
    frame(1);
    frame(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SchedulerTest, InvocationsScheduledByACallbackWaitForTheNextFrame)
{
    scheduler.invokeRepeating(&ownerA, 0, 0, [&] {
        log.push_back("tick");
        if (log.size() == 1) {
            scheduler.invoke(&ownerB, 0, [&] { log.push_back("new once"); });
            scheduler.invokeRepeating(&ownerB, -5, 0, [&] { log.push_back("new repeating"); });
        }
    });
    frame(0);
    EXPECT_EQ(log, std::vector<std::string>{"tick"});
    // Delays of 0 and -5 both make the new entries due by now, and they follow the older one in
    // the order they were added.
    frame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick", "new once", "new repeating"}));
}

TEST_F(SchedulerTest, CallbackKeepsItsStateWhileSchedulingMany)
{
    // Enough new entries to move the scheduler's storage while the callback is running.
    const std::string label(64, 'x');
    std::string seenAfter;
    // label is captured by copy and so lives inside the callback: reading it after the loop fails
    // if the running callback was moved or destroyed by the growing storage.
    scheduler.invokeRepeating(&ownerA, 0, 1, [&, label] {
        for (int i = 0; i < 500; ++i) scheduler.invoke(&ownerB, 10, [] {});
        seenAfter = label;
    });
    frame(0);
    EXPECT_EQ(seenAfter, label);
    // The 500 new ones plus the repeating one, which stays pending.
    EXPECT_EQ(scheduler.pending(), 501u);
    seenAfter.clear();
    frame(1);
    EXPECT_EQ(seenAfter, label) << "the repeating invocation lost its callback";
}

TEST_F(SchedulerTest, ThrowingCallbackDoesNotStopTheOthers)
{
    int runs = 0;
    scheduler.invokeRepeating(&ownerA, 0, 1, [] { throw std::runtime_error("broken"); });
    scheduler.invokeRepeating(&ownerB, 0, 1, [&] { ++runs; });
    // The exception must not come out of runDue(), and the one who threw stays scheduled: it
    // throws again in the next frame, and both are still pending at the end.
    frame(0);
    frame(1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(scheduler.pending(), 2u);
}

}  // namespace
}  // namespace kv
