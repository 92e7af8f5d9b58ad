/*
 * Switches one alert kind off in the menu, restarts the client and checks that the choice has
 * outlived the restart. After the new login the window loses focus, and both an attack and unread
 * mail are scripted as replies. Only the mail may then raise a notification, and clicking it must
 * open the message window. The toggles are read through the menu view, so that view is enabled
 * before they are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Node.h"
#include "platform/Toggle.h"
#include "platform/WindowState.h"
#include "support/LoggedInClientTest.h"

namespace {

constexpr const char* kOneAttack =
    R"([{"fleet_id":55,"de_pl_id":"7","forward_time":"2027-01-02 12:19:30","server_time":"2027-01-02 12:00:00"}])";
// Folder "1" of the counted ones holds `personal` unread messages, the others none.
std::string counts(int personal)
{
    std::string reply = "{";
    // The reply holds just its opening brace before the first folder, so its size decides where a
    // comma goes: counts(2) begins {"1":{"new":"2"},"2":{"new":"0"}.
    for (const char* folder : {"1", "2", "3", "4", "5", "9", "10", "11"})
        reply += std::string(reply.size() > 1 ? "," : "") + "\"" + folder + "\":{\"new\":\"" +
                 (std::string(folder) == "1" ? std::to_string(personal) : "0") + "\"}";
    return reply + "}";
}

class AlertSettingsTest : public kvtest::LoggedInClientTest {
protected:
    bool isOn(const std::string& name) { return find(name)->toggle()->isOn(); }
};

}  // namespace

TEST_F(AlertSettingsTest, ASwitchedOffKindStaysOffAfterARestartAndTheOthersStillAlertAndOpen)
{
    if (!ready()) GTEST_SKIP();
    shell->EnableMenuView();
    client->frame();
    for (const char* name : {"alertAttack", "alertQueue", "alertFleet", "alertMail"}) EXPECT_TRUE(isOn(name)) << name;
    click("alertAttack");
    EXPECT_FALSE(isOn("alertAttack"));

    restart();
    ASSERT_TRUE(ready());
    script.set("Player_Messages_fetch", {200, counts(0)});
    logIn({{"7", "Homeworld"}});
    client->test.window.setFocused(false);
    script.set("player_attacks_fetch", {200, kOneAttack});
    script.set("Player_Messages_fetch", {200, counts(2)});
    // The game view's attacks poll, and the message icon's next count after 50 seconds.
    client->advance(51, 0.5);
    answered();
    ASSERT_FALSE(callsTo("player_attacks_fetch").empty());
    ASSERT_GE(callsTo("Player_Messages_fetch").size(), 1u);
    // The attacks poll is known to have been made by now, so a single notification means that the
    // attack was held back by its setting and not merely still unasked for.
    ASSERT_EQ(client->test.notifier.shown.size(), 1u);
    EXPECT_EQ(client->test.notifier.shown[0].summary, "New mail");
    EXPECT_EQ(client->test.notifier.shown[0].body, "2 unread messages");
    EXPECT_TRUE(client->test.sound.played().empty()) << "no alert sound for a kind that is off";
    // Its click opens the messages.
    client->test.notifier.click(client->test.notifier.shown[0].target);
    client->frame();
    EXPECT_TRUE(shown("mainMessageWindow"));

    shell->EnableMenuView();
    client->frame();
    EXPECT_FALSE(isOn("alertAttack"));
    EXPECT_TRUE(isOn("alertMail"));
}
