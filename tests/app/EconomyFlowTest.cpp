// The planet economy of the real client against the demo universe, through the automation driver:
// the buildings list with an order, the queue's countdown, a boost paid in credits and a cancel
// after its confirmation; fifteen ships through the quantity chooser; a commander ship; the help.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/ServerOptions.h"
#include "support/DemoClientTest.h"

namespace {

using nlohmann::json;

const std::string kRows = "actionView/ListScroll/mainContainer/";

// The seconds of an "HH:MM:SS" text; -1 for anything else.
int seconds(const std::string& clock)
{
    int h = 0, m = 0, s = 0;
    if (clock.size() != 8 || std::sscanf(clock.c_str(), "%d:%d:%d", &h, &m, &s) != 3) return -1;
    return h * 3600 + m * 60 + s;
}

class EconomyFlowTest : public kvtest::DemoClientTest {
protected:
    void SetUp() override { startClient(); }

    void run(const std::string& command) { ASSERT_EQ(ask(command), "ok") << command << "\n" << client->errors(); }
    std::string text(const std::string& path) { return dump(path).value("text", "<none>"); }
    // Answers the modal message that should be showing `message` with its left button.
    void confirm(const std::string& message)
    {
        ASSERT_EQ(waitForDialog("text=\"" + message + "\""), "ok") << client->errors();
        run("click dynamicView/Window/leftBtnUI");
    }
    // The metal the list's header shows; -1 when it shows no number.
    long metalShown()
    {
        std::string shown = text("actionView/Header/Stocks/MetalStock/metal");
        if (shown.empty() || shown.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stol(shown);
    }
    // Whether the header's metal comes to stand below (or above) `limit`, polled on the running
    // client.
    bool metalFallsBelow(long limit)
    {
        return metalBecomes([limit](long metal) { return metal < limit; });
    }
    bool metalRisesAbove(long limit)
    {
        return metalBecomes([limit](long metal) { return metal > limit; });
    }
    bool metalBecomes(const std::function<bool(long)>& wanted)
    {
        for (int tries = 0; tries < 300; ++tries) {
            long metal = metalShown();
            if (metal >= 0 && wanted(metal)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Whether the text at `path` comes to differ from `shown`, polled on the running client.
    bool textChanges(const std::string& path, const std::string& shown)
    {
        for (int tries = 0; tries < 300; ++tries) {
            if (text(path) != shown) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The control's enabled state once it changes to `enabled`, polled on the running client.
    bool becomes(const std::string& path, bool enabled)
    {
        for (int tries = 0; tries < 300; ++tries) {
            if (dump(path).value("enabled", !enabled) == enabled) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

TEST_F(EconomyFlowTest, TheDemoPlayerBuildsBoostsCancelsTrainsShipsAndACommanderShipAndReadsTheHelp)
{
    run("waitfor loginView visible 30");
    run(std::string("type username ") + kvs::ServerOptions::defaultDemoUser);
    run(std::string("type password ") + kvs::ServerOptions::defaultDemoPassword);
    run("click login");
    run("waitfor PlanetList/Content/Planet[1]/PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName text~=( 30");
    run("click PlanetList/Content/Planet[1]");
    run("waitfor planetView visible 10");

    // Buildings: order the next level of the metal mine.
    run("click OnBuildingsClicked");
    run("waitfor " + kRows + "Buildings_23 visible 30");
    EXPECT_EQ(text(kRows + "Buildings_1/Info/Name"), "Metal Mine #1");
    EXPECT_EQ(text(kRows + "Buildings_1/Info/Level"), "Level 9");
    run("click " + kRows + "Buildings_1/Upgrade/Upg");
    confirm("Success!");
    EXPECT_EQ(text(kRows + "Buildings_1/Info/Level"), "Level 10") << "the level being built";

    // The queue: the rows pick their processes up, the display sums and counts down.
    run("waitfor " + kRows + "Buildings_1/Upgrade/SpeedUp visible 30");
    run("click callGetBuildingTime");
    run("waitfor timeRemaining text~=: 30");
    // The rows' answers add up as they come in; then the sum steps down once a second.
    bool countsDown = false;
    for (int tries = 0; tries < 10 && !countsDown; ++tries) {
        std::string shown = text("timeRemaining");
        int before = seconds(shown);
        ASSERT_TRUE(textChanges("timeRemaining", shown)) << shown;
        int after = seconds(text("timeRemaining"));
        countsDown = after < before && after >= before - 3 && after > 0;
    }
    EXPECT_TRUE(countsDown) << text("timeRemaining");

    // The boost: the server's question, then the credits are spent.
    run("click " + kRows + "Buildings_1/Upgrade/SpeedUp");
    ASSERT_EQ(waitForDialog("text^=\"This process will take\""), "ok");
    run("click dynamicView/Window/leftBtnUI");
    ASSERT_EQ(waitForDialog("text^=\"The process is finished.\""), "ok");
    run("click dynamicView/Window/leftBtnUI");
    run("waitfor " + kRows + "Buildings_1/Upgrade/SpeedUp hidden 30");

    // The Hangars under way since the start: cancelled after the question, back on the level built.
    EXPECT_EQ(text(kRows + "Buildings_10/Info/Level"), "Level 3");
    long metal = metalShown();
    run("click " + kRows + "Buildings_10/Delete/Cancel");
    confirm("Are you sure you want to cancel?");
    run("waitfor " + kRows + "Buildings_10/Info/Level text=\"Level 2\" 30");
    // The third level of the Hangars cost 900 metal.
    EXPECT_TRUE(metalRisesAbove(metal + 800)) << "the refund: still " << metalShown();

    // Research: physics; the header shows the metal it took.
    run("click OnBackButtonClick");
    run("waitfor planetView visible 10");
    run("click OnResearchesClicked");
    run("waitfor " + kRows + "Sciences_1/Upgrade/Upg visible 30");
    metal = metalShown();
    run("click " + kRows + "Sciences_1/Upgrade/Upg");
    confirm("Success!");
    EXPECT_TRUE(metalFallsBelow(metal)) << "research: still " << metalShown();

    // Ships: fifteen fighters through the chooser, 45,000 metal.
    run("click OnBackButtonClick");
    run("waitfor planetView visible 10");
    run("click OnShipsClicked");
    run("waitfor " + kRows + "CommanderShips_12 visible 30");
    EXPECT_EQ(text(kRows + "Ships_3/Info/Level").rfind("Available:  ", 0), 0u);
    metal = metalShown();
    run("click " + kRows + "Ships_3/Upgrade/Upg");
    run("type chosenAmount 15");
    run("click selectAmount");
    confirm("Success!");
    EXPECT_TRUE(metalFallsBelow(metal - 40000)) << "ships: still " << metalShown();
    run("waitfor " + kRows + "Ships_3/Upgrade/SpeedUp visible 30");

    // A commander ship: trained from the popup's first button.
    ASSERT_TRUE(becomes(kRows + "CommanderShips_1/TrainPanel/Train", true));
    run("click " + kRows + "CommanderShips_1/TrainPanel/Train");
    run("waitfor \"Action Popup\" visible 10");
    EXPECT_EQ(text("\"Action Popup/MainContainer/row 1/Description\"").rfind("Building will last 3600", 0), 0u);
    run("click \"Action Popup/MainContainer/row 2/Train\"");
    confirm("Order successfully sent!");
    EXPECT_TRUE(becomes(kRows + "CommanderShips_1/TrainPanel/Train", false)) << "in the queue now";
    EXPECT_TRUE(becomes(kRows + "CommanderShips_1/Delete/Cancel", true));

    // The help of a ship, with its costs, and of the list.
    run("click " + kRows + "Ships_3/getElementHelp");
    run("waitfor dynamicBoxBoxView visible 10");
    std::string help = text("dynamicBoxBoxView/Window/textObject");
    EXPECT_NE(help.find("small fighter"), std::string::npos) << help;
    EXPECT_NE(help.find("\n\nMETAL: 3000\nCRYSTAL: 1000"), std::string::npos) << help;
    run("click closeInfo");
    run("click helpButton");
    run("waitfor helpWindow visible 10");
    EXPECT_EQ(text("actionView/helpWindow/Window/textObject").rfind("Construct your planetary fleet here.", 0), 0u);
}

}  // namespace
