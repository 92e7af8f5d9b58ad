#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>

#include "alerts/AlertsController.h"
#include "platform/WindowState.h"
#include "platform/dbus/DbusNotifier.h"
#include "support/LoggedInClientTest.h"
#include "support/PrivateSessionBus.h"
#include "support/RecordingNotificationServer.h"

namespace {

// One attack on planet 7, landing 19 minutes 30 seconds after the server's now.
constexpr const char* kOneAttack =
    R"([{"fleet_id":55,"de_pl_id":"7","forward_time":"2027-01-02 12:19:30","server_time":"2027-01-02 12:00:00"}])";

// The whole client with its real notifier on a session bus of the test's own, where a small
// notification service records what it gets.
class AlertsOnTheSessionBusTest : public kvtest::LoggedInClientTest {
protected:
    void started() override
    {
        std::string error;
        bus = kvtest::PrivateSessionBus::start(&error);
        ASSERT_TRUE(bus) << error;
        service = kvtest::RecordingNotificationServer::start(bus->address(), &error);
        ASSERT_TRUE(service) << error;
        notifier = std::make_unique<kv::DbusNotifier>(client->test.scheduler, "Karvost", bus->address());
        client->test.notifier.forwardTo(notifier.get());
    }
    void TearDown() override
    {
        if (client) client->test.notifier.forwardTo(nullptr);
    }

    // What the service got from the client, once everything sent so far is in: the client's
    // notifications go out on one connection, whose calls the bus keeps in order, so when a marker
    // sent last has come, so has everything before it.
    std::vector<kvtest::RecordingNotificationServer::Received> receivedSoFar()
    {
        std::string marker = "marker " + std::to_string(++markers);
        client->test.notifier.notify({marker, "", kv::Notification::Urgency::Low, ""});
        std::vector<kvtest::RecordingNotificationServer::Received> got;
        for (std::size_t count = 1; count <= 100 && service->waitFor(count, 20); ++count) {
            auto received = service->received();
            if (received[count - 1].summary != marker) continue;
            for (const auto& one : received)
                if (one.summary.rfind("marker ", 0) != 0) got.push_back(one);
            return got;
        }
        ADD_FAILURE() << "the marker did not reach the notification service";
        return got;
    }

    int markers = 0;
    std::unique_ptr<kvtest::PrivateSessionBus> bus;
    std::unique_ptr<kvtest::RecordingNotificationServer> service;
    std::unique_ptr<kv::DbusNotifier> notifier;
};

}  // namespace

TEST_F(AlertsOnTheSessionBusTest, ANewAttackInTheBackgroundGivesOneNotificationThatOpensItsPlanet)
{
    if (!ready() || !service) GTEST_SKIP();
    logIn({{"7", "Homeworld"}, {"8", "Colony"}});
    kv::WindowState& window = client->test.window;
    window.setFocused(false);
    std::vector<std::string> titles;
    kv::Connection titleChanges = window.onTitleChanged.add([&](const std::string& title) { titles.push_back(title); });
    script.set("player_attacks_fetch", {200, kOneAttack});
    // The game view asks for the attacks every 3 seconds: three replies tell of the same attack.
    for (int poll = 0; poll < 3; ++poll) {
        client->advance(3.05);
        answered();
    }
    ASSERT_EQ(callsTo("player_attacks_fetch").size(), 3u);

    auto received = receivedSoFar();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].summary, "Incoming attack on Homeworld (1:2:3) \u2014 lands in 00:19:30");
    EXPECT_EQ(received[0].app, "Karvost");
    EXPECT_EQ(received[0].urgency, 2);
    EXPECT_EQ(received[0].actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(client->test.sound.played(), (std::vector<std::string>{"Sounds/alert"}));
    EXPECT_EQ(window.attentionRequests(), 1u);
    // The title counts down once a second from each reply, each of which said 19:30 more.
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "00:19:30 \u2694 Karvost");
    for (const auto& title : titles)
        EXPECT_TRUE(std::regex_match(title, std::regex("00:19:(30|2[0-9]) \u2694 Karvost"))) << title;
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](const std::string& title) {
        return title.rfind("00:19:2", 0) == 0;
    })) << "the countdown moves between the replies";

    // The click comes back from the bus and opens the attacked planet.
    service->click(received[0].id);
    EXPECT_TRUE(client->runUntil([&] {
        client->advance(0.2);
        return shown("planetView");
    }));
    EXPECT_EQ(shell->chosenPlanetID, 0);
    EXPECT_EQ(window.raises(), 1u);
}

TEST_F(AlertsOnTheSessionBusTest, NothingIsShownWhileTheWindowHasTheFocus)
{
    if (!ready() || !service) GTEST_SKIP();
    logIn({{"7", "Homeworld"}});
    script.set("player_attacks_fetch", {200, kOneAttack});
    client->advance(3.05);
    answered();
    ASSERT_EQ(callsTo("player_attacks_fetch").size(), 1u);
    EXPECT_TRUE(receivedSoFar().empty());
    // The countdown is in the title all the same.
    EXPECT_EQ(client->test.window.title(), "00:19:30 \u2694 Karvost");
    // Seen in the foreground, it is not announced when the player looks away.
    client->test.window.setFocused(false);
    client->advance(3.05);
    answered();
    EXPECT_TRUE(receivedSoFar().empty());
}
