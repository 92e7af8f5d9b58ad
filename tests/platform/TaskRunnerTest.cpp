/*
 * Checks how a runner lets go of its tasks: finished ones drop out of the count without being
 * cancelled, open ones are cancelled once, by stopAll() or by the destructor. The tests share
 * ownership of the fake tasks, so they can read the counts after the runner is gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Task.h"

namespace kv {
namespace {

class FakeTask : public Task {
public:
    // Leaves done alone, so a second cancel by the runner would show in the count.
    void cancel() override { ++cancels; }
    bool finished() const override { return done; }

    int cancels = 0;
    bool done = false;
};

TEST(TaskRunnerTest, RunningDropsFinishedTasks)
{
    TaskRunner runner;
    auto first = std::make_shared<FakeTask>();
    auto second = std::make_shared<FakeTask>();
    runner.add(first);
    runner.add(second);
    runner.add(nullptr);
    EXPECT_EQ(runner.running(), 2u);
    first->done = true;
    EXPECT_EQ(runner.running(), 1u);
    runner.stopAll();
    EXPECT_EQ(first->cancels, 0);
    EXPECT_EQ(second->cancels, 1);
}

TEST(TaskRunnerTest, StopAllCancelsUnfinishedOnesOnce)
{
    auto finished = std::make_shared<FakeTask>();
    auto open = std::make_shared<FakeTask>();
    {
        TaskRunner runner;
        runner.add(finished);
        runner.add(open);
        finished->done = true;
        runner.stopAll();
        EXPECT_EQ(runner.running(), 0u);
        runner.stopAll();
        EXPECT_EQ(open->cancels, 1);

        auto later = std::make_shared<FakeTask>();
        runner.add(later);
        // Keeps the later task readable after the runner's scope ends.
        open = later;
    }
    EXPECT_EQ(finished->cancels, 0);
    EXPECT_EQ(open->cancels, 1) << "the runner's destructor leaves a task running";
}

}  // namespace
}  // namespace kv
