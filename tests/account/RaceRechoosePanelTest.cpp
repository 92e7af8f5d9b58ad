// The game view's race window for a player without a race: it closes only once the server takes
// the race.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "account/RaceRechoosePanel.h"
#include "shell/PlayerManager.h"
#include "support/ScriptedClientTest.h"

namespace {

class RaceRechoosePanelTest : public kvtest::ScriptedClientTest {
protected:
    // A window as the game view would carry it, with its three race buttons.
    kv::Node& makeWindow()
    {
        kv::Node& window = client->scene->root().createChild("raceWindow");
        window.setSize({900, 900});
        for (int race = 1; race <= 3; ++race) {
            kv::Node& button = window.createChild("chooseRace" + std::to_string(race));
            button.setSize({800, 200});
            button.addButton();
        }
        window.addBehaviour(std::make_unique<RaceRechoosePanel>());
        return window;
    }
};

TEST_F(RaceRechoosePanelTest, StaysOpenUntilTheServerTakesTheRace)
{
    if (!ready() || !PlayerManager::instance) GTEST_SKIP();
    kv::Node& window = makeWindow();
    PlayerManager::instance->SessionToken = "TOKEN-7";
    PlayerManager::instance->raceId = "0";

    script.set("Player_Race_Set", {200, R"({"success":false,"message":"Not a valid race."})"});
    client->click("raceWindow/chooseRace3");
    EXPECT_EQ(PlayerManager::instance->raceId, "3") << "from the click on";
    settle();
    auto calls = callsTo("Player_Race_Set");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].queryValue("race_id"), "3");
    EXPECT_EQ(calls[0].header("Authorization"), "Basic: TOKEN-7");
    EXPECT_TRUE(window.shown()) << "the player may choose again";

    script.set("Player_Race_Set", {200, R"({"success":true})"});
    client->click("raceWindow/chooseRace1");
    settle();
    EXPECT_EQ(callsTo("Player_Race_Set").back().queryValue("race_id"), "1");
    EXPECT_FALSE(window.shown());
    EXPECT_EQ(PlayerManager::instance->raceId, "1");
}

}  // namespace
