// The messages, the store, recycling and repair of the real client against the demo universe, end
// to end: the demo commander reads a message and opens a battle report in a browser stand-in, buys
// premium and ozone and sees his credits fall, recycles scrap and collects it, and repairs a batch.
#include <gtest/gtest.h>

#include <httplib.h>

#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "server/ServerOptions.h"
#include "support/DemoClientTest.h"

namespace {

using nlohmann::json;

class StoreAndMessagesFlowTest : public kvtest::DemoClientTest {
protected:
    void SetUp() override
    {
        startClientWithBrowser();
        if (!client) return;
        logInAsTheDemoPlayer();
        ASSERT_EQ(ask("waitfor PlanetList/Content/Planet[3] visible 30"), "ok") << client->errors();
        // A row takes its planet when it has started: only then does a tap open that planet.
        for (const char* row : {"Planet[1]", "Planet[2]", "Planet[3]"})
            ASSERT_EQ(ask(std::string("waitfor PlanetList/Content/") + row +
                          "/PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName text~=( 30"),
                      "ok");
    }

    // Confirms the dialog's question and waits for the server's answer in it.
    void confirm(const std::string& question, const std::string& answer)
    {
        ASSERT_EQ(waitForDialog("text=\"" + question + "\"", 10), "ok");
        ASSERT_EQ(answerDialog(), "ok");
        ASSERT_EQ(waitForDialog("text=\"" + answer + "\""), "ok");
        ASSERT_EQ(answerDialog(), "ok");
    }
};

TEST_F(StoreAndMessagesFlowTest, AMessageIsReadAndABattleReportOpensInTheBrowser)
{
    ASSERT_EQ(ask("click messagesIcon"), "ok");
    ASSERT_EQ(ask("waitfor msgPersonal text=2 30"), "ok");
    ASSERT_EQ(ask("click Folder_Personal"), "ok");
    ASSERT_EQ(ask("waitfor messageList/Message[1]/Text text~=\"Orin Kade\" 30"), "ok");
    ASSERT_EQ(ask("waitfor messageList/Message[2]/Text text~=\"Vexa Thorn\" 30"), "ok");

    ASSERT_EQ(ask("click Folder_Reports"), "ok");
    ASSERT_EQ(ask("waitfor contentHolder/BattleReport[2] visible 30"), "ok");
    ASSERT_EQ(ask("click contentHolder/BattleReport[1]"), "ok");
    std::string address = openedAddress();
    ASSERT_FALSE(address.empty()) << "the browser was never asked";
    EXPECT_NE(address.find("battleReportMobile.php?id="), std::string::npos) << address;
    EXPECT_NE(address.find("&game_id=borealis&world_id=1&lang=en"), std::string::npos) << address;

    // The page, as the browser would load it from the demo universe the client runs.
    auto origin = address.substr(0, address.find('/', address.find("//") + 2));
    httplib::Client browser(origin);
    auto page = browser.Get(address.substr(origin.size()));
    ASSERT_TRUE(page) << address;
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<h1>Battle report</h1>"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find(kvs::ServerOptions::defaultDemoUser), std::string::npos);

    // Read now: the counts the window shows when it opens again.
    ASSERT_EQ(ask("click closeMessagesWindow"), "ok");
    ASSERT_EQ(ask("click messagesIcon"), "ok");
    EXPECT_EQ(ask("waitfor msgReport text=0 30"), "ok");
    EXPECT_EQ(ask("waitfor msgPersonal text=0 30"), "ok");
    EXPECT_EQ(ask("waitfor msgFleet text=1 30"), "ok") << "folders not listed stay unread";
}

TEST_F(StoreAndMessagesFlowTest, PremiumAndOzoneAreBoughtAndTheCreditsFall)
{
    ASSERT_EQ(ask("click shopIcon"), "ok");
    ASSERT_EQ(ask("waitfor storeCredits text~=1000 30"), "ok");
    ASSERT_EQ(ask("click Premium_1_Buy"), "ok");
    confirm("Are you sure you want 10 days of premium?", "Order successfully sent!");
    EXPECT_EQ(ask("waitfor storeCredits text~=970 30"), "ok") << "the label follows the balance";

    ASSERT_EQ(ask("click OzoneTab"), "ok");
    ASSERT_EQ(ask("click Ozone_2_Buy"), "ok");
    ASSERT_EQ(ask("waitfor planetChooseListContent/ChooserPlanet[3]/planetInfo text~=\"ozone warning\" 10"), "ok");
    ASSERT_EQ(ask("click planetChooseListContent/ChooserPlanet[3]"), "ok");
    confirm("Confirm Ozone purchase?", "Order successfully sent!");
    EXPECT_EQ(ask("waitfor storeCredits text~=952 30"), "ok");
    ASSERT_EQ(ask("click closePlanetChooser"), "ok");
    ASSERT_EQ(ask("click closeStore"), "ok");
    // Tidewater's ozone is above the warning line now: its row loses the marker.
    EXPECT_EQ(ask("waitfor PlanetList/Content/Planet[3]/PlanetInfoHolder/WarningsInfo/OzoneWarning hidden 30"), "ok");
}

TEST_F(StoreAndMessagesFlowTest, ScrapIsRecycledAndCollectedAndABatchRepaired)
{
    ASSERT_EQ(ask("click PlanetList/Content/Planet[1]"), "ok");
    ASSERT_EQ(ask("waitfor planetView visible 10"), "ok");
    ASSERT_EQ(ask("waitfor ScrapAmount text=4800 30"), "ok");
    ASSERT_EQ(ask("click openRecyclePanel"), "ok");
    const std::string rows = "RecycleScroll/Content/contentField/";
    ASSERT_EQ(ask("waitfor " + rows + "RecycleBatch[1]/getRecycleButton/batchButtonText text=GET 30"), "ok");
    ASSERT_EQ(ask("click " + rows + "RecycleBatch[1]/getRecycleButton"), "ok");
    ASSERT_EQ(waitForDialog("text=\"Order successfully sent!\""), "ok");
    ASSERT_EQ(answerDialog(), "ok");
    ASSERT_EQ(ask("waitfor " + rows + "RecycleBatch[1]/getRecycleButton/batchButtonText text=WAIT 30"), "ok")
        << "only the running batch is left";

    ASSERT_EQ(ask("click openAddBatch"), "ok");
    for (const char* field : {"inScrap 500", "inMetal 50", "inCrystal 30", "inGas 20"})
        ASSERT_EQ(ask(std::string("type ") + field), "ok");
    ASSERT_EQ(ask("click makeBatch"), "ok");
    ASSERT_EQ(waitForDialog("text=\"Order successfully sent!\""), "ok");
    ASSERT_EQ(answerDialog(), "ok");
    ASSERT_EQ(ask("waitfor " + rows + "RecycleBatch[2]/batchInfo text~=\"Recycling: 500\" 30"), "ok");
    ASSERT_EQ(ask("click closeRecyclePanel"), "ok");
    EXPECT_EQ(ask("waitfor ScrapAmount text=4300 30"), "ok") << "the batch's scrap left the planet";

    ASSERT_EQ(ask("click OnPlanetClicked"), "ok");
    ASSERT_EQ(ask("waitfor gameView visible 10"), "ok");
    ASSERT_EQ(ask("click repairButton"), "ok");
    const std::string dock = "repairView/Window/RepairScroll/Content/contentField";
    ASSERT_EQ(ask("waitfor " + dock + "/RepairBatch[3] visible 30"), "ok");
    ASSERT_EQ(ask("click " + dock + "/RepairBatch[1]/Repair"), "ok");
    ASSERT_EQ(waitForDialog("text=\"Successful repair! Your units are ready for action.\""), "ok");
    ASSERT_EQ(answerDialog(), "ok");
    ASSERT_EQ(ask("waitfor " + dock + "/RepairBatch[2] visible 30"), "ok");
    EXPECT_EQ(dump(dock)["children"].size(), 2u) << "the repaired batch is gone from the dock";
}

}  // namespace
