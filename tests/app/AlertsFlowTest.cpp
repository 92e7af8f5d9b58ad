// Alerts of the real client on its demo universe, through the automation driver's focus command,
// on a session bus of the test's own with a recording notification service.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "support/DemoClientTest.h"
#include "support/PrivateSessionBus.h"
#include "support/RecordingNotificationServer.h"

namespace {

class AlertsFlowTest : public kvtest::DemoClientTest {
protected:
    void SetUp() override
    {
        std::string error;
        bus = kvtest::PrivateSessionBus::start(&error);
        ASSERT_TRUE(bus) << error;
        service = kvtest::RecordingNotificationServer::start(bus->address(), &error);
        ASSERT_TRUE(service) << error;
        auto options = kvtest::ChildProcess::headless();
        options.setEnv.emplace_back("DBUS_SESSION_BUS_ADDRESS", bus->address());
        startClient(options);
    }

    std::unique_ptr<kvtest::PrivateSessionBus> bus;
    std::unique_ptr<kvtest::RecordingNotificationServer> service;
};

const std::regex kAttackAlert(R"(Incoming attack on .+ \(\d+:\d+:\d+\) \xE2\x80\x94 lands in (\d\d):(\d\d):\d\d)");

}  // namespace

// The demo commander has a renegade raid on its way at the start; the next one comes three hours
// after it.
TEST_F(AlertsFlowTest, InTheBackgroundEachRaidIsAnnouncedOnceAndInTheForegroundNothingIs)
{
    if (!service) return;
    ASSERT_EQ(ask("focus off"), "ok");
    logInAsTheDemoPlayer();
    ASSERT_TRUE(service->waitFor(1, kRunLimit)) << client->errors();
    std::smatch first;
    std::string summary = service->received()[0].summary;
    ASSERT_TRUE(std::regex_match(summary, first, kAttackAlert)) << summary;
    EXPECT_EQ(service->received()[0].urgency, 2);

    // In the foreground the warning five minutes before the landing is not given; the raid lands.
    ASSERT_EQ(
        run({"focus on", "advance 1500", "waitfor gameView visible", "advance 600", "waitfor PlanetList visible"}), "");
    // In the background again, the next raid is the next alert (through the re-login that the
    // session's age asks for).
    ASSERT_EQ(run({"focus off", "advance 9000"}), "");
    ASSERT_TRUE(service->waitFor(2, kRunLimit)) << client->errors();
    auto received = service->received();
    ASSERT_EQ(received.size(), 2u);
    std::smatch second;
    ASSERT_TRUE(std::regex_match(received[1].summary, second, kAttackAlert)) << received[1].summary;
    // A new raid's whole flight, not a warning of the old one.
    EXPECT_GT(std::stoi(second[2]) + 60 * std::stoi(second[1]), 5) << received[1].summary;
}

TEST_F(AlertsFlowTest, TheDriverTellsFocusOnAndOffOnly)
{
    if (!service) return;
    EXPECT_EQ(ask("focus elsewhere"), "error: focus needs on or off");
    EXPECT_EQ(ask("focus on"), "ok");
}
