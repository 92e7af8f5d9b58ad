#include <gtest/gtest.h>

#include <chrono>

#include "app/StartupTimer.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "support/LogCapture.h"
#include "support/TestPlatform.h"

namespace {

using kvapp::StartupTimer;

// Taken while the test program's statics are made, moments after the process started.
const StartupTimer::Clock::time_point programStarted = StartupTimer::Clock::now();

TEST(StartupTimerTest, TheProcessAgeIsThatOfThisProcess)
{
    auto age = StartupTimer::processAge();
    double sinceStatics = std::chrono::duration<double>(StartupTimer::Clock::now() - programStarted).count();
    ASSERT_TRUE(age);
    // The kernel's start is at or before the true one; loading the program takes far less than a second.
    EXPECT_GE(*age, sinceStatics);
    EXPECT_LT(*age, sinceStatics + 1.0);
}

TEST(StartupTimerTest, ReportsTheFirstDrawnFrameThatShowsTheLoginViewOnce)
{
    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    kv::Node& login = scene.root().createChild("loginView");
    login.setActive(false);
    kvtest::LogCapture log;
    StartupTimer timer(StartupTimer::Clock::now());

    timer.frameDrawn(scene);
    EXPECT_FALSE(timer.reported()) << "the login view is not shown yet";
    login.setActive(true);
    timer.frameDrawn(scene);
    timer.frameDrawn(scene);
    EXPECT_TRUE(timer.reported());
    EXPECT_EQ(log.count("loginView drawn"), 1) << log.text();
    EXPECT_EQ(log.count("ms after the process started"), 1) << log.text();
}

}  // namespace
