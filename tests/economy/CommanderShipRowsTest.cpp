// The ships list with its commander ships, from three replies, and the commander ship rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/ActionViewFixture.h"
#include "economy/ActionViewPopUp.h"
#include "economy/CreateComShipElement.h"
#include "economy/ItemHelp.h"
#include "platform/Scene.h"
#include "support/RenderedText.h"

namespace {

using econtest::Json;
using ::testing::ElementsAre;

// Drives the action view's ships list through the headless client and checks the commander ship
// rows, the requests their buttons send and the popup they open. The constructor scripts the list
// replies first, because openList() in each list test consumes them. Tests then script the reply
// to the coming order or queue request, click, settle and read the recorded calls. The popup is
// also built by hand to check its buttons alone, and the help texts are looked up without a
// client.
class CommanderShipRowsTest : public econtest::ActionViewTest {
protected:
    CommanderShipRowsTest()
    {
        script.set("Shipyard_Ships_Fetch",
                   {200, Json{{"ships", {{"3", econtest::ship(3)}, {"1", econtest::ship(1)}}}}.dump()});
        // Keys out of order and a gap: the records are found by number.
        script.set(
            "Shipyard_CommanderShips_Fetch",
            {200, Json{{"commanderShips", {{"2", econtest::commanderShip(2, true)}, {"1", econtest::commanderShip(1)}}}}
                      .dump()});
        // Upgrade 1 is idle and upgrade 2 is running. Number 9 has no commander ship in the other
        // reply, so it must not add a record or a row.
        script.set("Shipyard_Commanderships_Upgrade_Fetch", {200, Json{{"upgrades",
                                                                        {{"1", econtest::commanderUpgrade(false)},
                                                                         {"2", econtest::commanderUpgrade(true)},
                                                                         {"9", econtest::commanderUpgrade(true)}}}}
                                                                      .dump()});
    }
    // Gives false for a missing node and for a node without a button too, so a mistyped path would
    // satisfy EXPECT_FALSE. Expect true for the same path in some other row, as the first test
    // does.
    bool enabled(const std::string& path) const
    {
        kv::Node* node = find("actionView/ListScroll/mainContainer/" + path);
        return node && node->button() && node->button()->interactable();
    }
};

TEST_F(CommanderShipRowsTest, ShipRowsComeFirstThenTheCommanderShipsWithTheirButtonsByState)
{
    // GTEST_SKIP returns from the body, so nothing below runs when the fixture is not ready.
    if (!ready()) GTEST_SKIP();
    openList("OnShipsClicked");
    EXPECT_THAT(rowNames(), ElementsAre("Ships_1", "Ships_3", "CommanderShips_1", "CommanderShips_2"));
    // Four rows of 220 with a gap of 16 between neighbours and none after the last: 880 + 48 =
    // 928.
    EXPECT_FLOAT_EQ(view().mainContainer->size().y, 4 * 220 + 3 * 16);
    // Asserted, not just expected, because the next lines index both records. A third record would
    // mean upgrade 9 had been taken for a ship.
    ASSERT_EQ(player->comShips.size(), 2u);
    EXPECT_EQ(player->comShips[0]->Id, 1);
    EXPECT_TRUE(player->comShips[1]->UpgInProgress);

    // Not built, nothing running.
    EXPECT_TRUE(enabled("CommanderShips_1/TrainPanel/Train"));
    EXPECT_TRUE(enabled("CommanderShips_1/Upgrade/Upg"));
    EXPECT_FALSE(enabled("CommanderShips_1/Delete/Cancel"));
    // Built and alive, its upgrade running.
    EXPECT_FALSE(enabled("CommanderShips_2/TrainPanel/Train"));
    EXPECT_FALSE(enabled("CommanderShips_2/Upgrade/Upg"));
    EXPECT_TRUE(enabled("CommanderShips_2/Delete/Cancel"));

    // A refresh reuses the rows.
    click("pushedRefresh");
    settle();
    settle();
    // Only the count is compared: rows added beside the old ones would give eight.
    EXPECT_EQ(rowNames().size(), 4u);
}

TEST_F(CommanderShipRowsTest, TrainOffersTheNormalAndTheInstantOrderAndSendsTheChosenOne)
{
    if (!ready()) GTEST_SKIP();
    openList("OnShipsClicked");
    // Can be set after the list is open, since the order goes out only when a choice is tapped in
    // the popup.
    script.set("Shipyard_Commanderships_Train", {200, R"({"success":true,"message":"Commander ship ordered."})"});
    click("actionView/ListScroll/mainContainer/CommanderShips_1/TrainPanel/Train");
    kv::Node* popup = client->scene->find("Action Popup");
    ASSERT_TRUE(popup);
    // The duration is shown as the plain number of the record, 3600, not as hours and minutes.
    EXPECT_EQ(popup->findDescendant("Description")->text()->text(),
              "Building will last 3600 and cost you 20000 Metal, 10000 Crystal and 5000 Gas. Or you can instant buy "
              "it for 10 Credits!");
    ASSERT_TRUE(popup->findDescendant("Train") && popup->findDescendant("Buy") && popup->findDescendant("CancelBut"));
    // The row has a button named Train as well, so the tap goes to the popup's own descendant and
    // not to a name searched in the whole scene.
    ASSERT_FALSE(client->router->tap(*popup->findDescendant("Train")).has_value());
    client->frame();
    EXPECT_FALSE(client->scene->find("Action Popup")) << "a choice closes the popup";
    settle();
    auto sent = callsTo("Shipyard_Commanderships_Train");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // ElementsAre fixes the order and the number of the form fields, so an added field fails here.
    EXPECT_THAT(sent[0].form, ElementsAre(std::pair<std::string, std::string>{"game_id", "draco"},
                                          std::pair<std::string, std::string>{"world_id", "2"},
                                          std::pair<std::string, std::string>{"commander_ship_id", "1"},
                                          std::pair<std::string, std::string>{"planet_id", "42"}));
    settle();
    // One fetch belongs to the opening of the list, the second to the answered order.
    EXPECT_EQ(callsTo("Shipyard_CommanderShips_Fetch").size(), 2u) << "the view fetches them again";
}

TEST_F(CommanderShipRowsTest, ARefusedOrderShowsItsErrorInAPopupWithCloseOnly)
{
    if (!ready()) GTEST_SKIP();
    openList("OnShipsClicked");
    // Hands the refusal straight to the handler, so no request or scripted reply is involved.
    view().OnComShipTrain(*kv::JsonValue::parse(R"({"isSystemError":false,"message":"Not enough resources."})"));
    kv::Node* popup = client->scene->find("Action Popup");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->findDescendant("Description")->text()->text(), "ERROR!\nNot enough resources.");
    EXPECT_TRUE(popup->findDescendant("CancelBut"));
    EXPECT_FALSE(popup->findDescendant("Train"));
}

TEST_F(CommanderShipRowsTest, TheErrorPopupIsAsTallAsItsTextIsDrawn)
{
    if (!ready()) GTEST_SKIP();
    openList("OnShipsClicked");
    // Two messages of different length, so a height that suits only one of them is noticed.
    for (const char* refusal : {"This commander ship cannot be upgraded now.", "Not enough resources."}) {
        view().OnComShipTrain(
            *kv::JsonValue::parse(std::string(R"({"isSystemError":false,"message":")") + refusal + R"("})"));
        kv::Node* popup = client->scene->find(ActionViewPopUp::kName);
        ASSERT_TRUE(popup);
        kv::Node* description = popup->findDescendant("Description");
        const kv::Text& text = *description->text();
        // Measures with the node's own font, size and width. The cast drops a fraction of the
        // width, so the text is never measured wider than its box.
        int drawn = kvtest::renderedTextHeight(client->test.resources, text.font(), text.fontSize(), text.text(),
                                               static_cast<int>(description->size().x));
        // A height of 0 would let the next check pass without proving anything.
        ASSERT_GT(drawn, 0);
        EXPECT_GE(description->size().y, static_cast<float>(drawn)) << text.text();
        // Closes this popup so that the next round's search finds the new one.
        click("CancelBut");
        client->frame();
    }
}

TEST_F(CommanderShipRowsTest, CancelStopsTheUpgradeThatRuns)
{
    if (!ready()) GTEST_SKIP();
    openList("OnShipsClicked");
    // The first process belongs to ship 5. The cancel has to pick the entry whose
    // commander_ship_id is 2, which is 92; taking the first would send 91.
    script.set("Shipyard_Commanderships_Upgrade_Queue",
               {200, R"({"processes":[{"id":91,"commander_ship_id":5},{"id":92,"commander_ship_id":2}]})"});
    click("actionView/ListScroll/mainContainer/CommanderShips_2/Delete/Cancel");
    // The process id is known only from the queue's reply, so the cancel request follows in a
    // second step.
    settle();
    settle();
    auto sent = callsTo("Shipyard_Commanderships_Upgrade_Cancel");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0].form, ::testing::Contains(std::pair<std::string, std::string>{"process_id", "92"}));
    // Ship 2 is already built: stopping its upgrade must not go to the call that cancels a ship's
    // construction.
    EXPECT_TRUE(callsTo("Shipyard_Commanderships_Cancel").empty());
}

TEST_F(CommanderShipRowsTest, ThePopupsButtonsRunTheirOwnActionAndCloseIt)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        const char* button;
        int first, second;
    };
    // The numbers are the expected runs of the first and the second callback: Train gives 1 and 0,
    // Buy 0 and 1, closing neither.
    for (const Case& c : {Case{"Train", 1, 0}, Case{"Buy", 0, 1}, Case{"CancelBut", 0, 0}}) {
        // Captured by reference, and fresh in each round so that counts do not carry over.
        int first = 0, second = 0;
        auto popup = std::make_shared<ActionViewPopUp>(*client->scene);
        // Callbacks, names and text are all given before Create(), and the first name goes with
        // the first callback.
        popup->SetButtonsCallbacks([&] { ++first; }, [&] { ++second; });
        popup->SetButtonsNames("Train", "Buy");
        popup->DescriptionText("Choose.");
        popup->Create();
        kv::Node* shown = client->scene->find("Action Popup");
        ASSERT_TRUE(shown);
        ASSERT_FALSE(client->router->tap(*shown->findDescendant(c.button)).has_value()) << c.button;
        client->frame();
        EXPECT_FALSE(client->scene->find("Action Popup")) << c.button << " closes the popup";
        EXPECT_EQ(first, c.first) << c.button;
        EXPECT_EQ(second, c.second) << c.button;
    }
}

TEST_F(CommanderShipRowsTest, HelpByNumber)
{
    EXPECT_EQ(ItemHelp::commanderShip(10),
              "Requires Admiral Level 5. Juggernaut increases the life points of your units by 0.15 % per level.");
    EXPECT_EQ(ItemHelp::commanderShip(11)->back(), ' ') << "with the trailing space";
    // Numbers without a text give an empty result, which must be tested before it is read.
    EXPECT_FALSE(ItemHelp::commanderShip(13));
    EXPECT_FALSE(ItemHelp::commanderShip(0));
}

}  // namespace
