#include <gtest/gtest.h>

#include <string>

#include "platform/WindowState.h"
#include "support/LoggedInClientTest.h"

namespace {

std::string fleetsReply(int arrivesIn, int homeIn)
{
    return R"({"count":1,"groups":[[{"id":2,"fleetType":"attack","at_c1":"1","at_c2":"2","at_c3":"3","de_c1":"1","de_c2":"9","de_c3":"4","time1":)" +
           std::to_string(arrivesIn) + R"(,"time2":)" + std::to_string(homeIn) + "}],[]]}";
}

class AlertsControllerTest : public kvtest::LoggedInClientTest {};

}  // namespace

// The fleets are asked for once a minute, only in the background; an arrival they show is told, and
// its click opens the fleet list.
TEST_F(AlertsControllerTest, TheFleetsArePolledOnceAMinuteInTheBackgroundOnly)
{
    if (!ready()) GTEST_SKIP();
    logIn({{"7", "Homeworld"}});
    script.set("Dev_Fleets", {200, fleetsReply(90, 180)});
    client->advance(150, 0.5);
    answered();
    EXPECT_TRUE(callsTo("Dev_Fleets").empty()) << "no poll of its own in the foreground";

    client->test.window.setFocused(false);
    client->advance(60.2, 0.5);
    answered();
    ASSERT_EQ(callsTo("Dev_Fleets").size(), 1u);
    script.set("Dev_Fleets", {200, fleetsReply(0, 90)});
    client->advance(60, 0.5);
    answered();
    ASSERT_EQ(callsTo("Dev_Fleets").size(), 2u);
    ASSERT_EQ(client->test.notifier.shown.size(), 1u);
    EXPECT_EQ(client->test.notifier.shown[0].summary, "Fleet arrived at 1:9:4");
    EXPECT_EQ(client->test.notifier.shown[0].body, "Mission: attack");

    // Back in the foreground the minute's poll stops.
    client->test.window.setFocused(true);
    client->advance(130, 0.5);
    answered();
    EXPECT_EQ(callsTo("Dev_Fleets").size(), 2u);

    client->test.notifier.click(client->test.notifier.shown[0].target);
    client->frame();
    EXPECT_TRUE(shown("fleetActivityView"));
    EXPECT_EQ(client->test.window.raises(), 1u);
}
