// The action view in the whole headless client against a scripted server: its lists and rows, the
// queue, the retry, the remaining time, the help and leaving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/ActionViewFixture.h"
#include "economy/ItemHelp.h"
#include "platform/OneColumnGrid.h"

namespace {

using econtest::buildingsReply;
using econtest::Json;
using ::testing::ElementsAreArray;

// Gives these tests a suite name of their own while the scripted server, the client and the
// helpers come from the shared fixture.
class ActionViewControllerTest : public econtest::ActionViewTest {};

TEST_F(ActionViewControllerTest, ABuildingsReplyGivesOneRowPerBuildingButEighteenInIdOrder)
{
    // The fixture may be unable to start the client; the test must then stop before it touches any
    // view.
    if (!ready()) GTEST_SKIP();
    std::vector<Json> buildings;
    // Sent in the opposite order to the one expected below, so the test passes only if the client
    // sorts the rows itself.
    for (int id = 24; id >= 1; --id) buildings.push_back(econtest::building(id));  // the server's order: descending
    // The reply has to be in place before the click that sends the request.
    script.set("player_buildings_fetch", {200, buildingsReply(buildings).dump()});
    openList("OnBuildingsClicked");

    std::vector<std::string> want;
    for (int id = 1; id <= 24; ++id)
        if (id != 18) want.push_back("Buildings_" + std::to_string(id));
    EXPECT_THAT(rowNames(), ElementsAreArray(want));
    // Rows are 220 high with 16 between them: 23 * 220 + 22 * 16 = 5412. Building 18 must not
    // leave a gap.
    EXPECT_FLOAT_EQ(view().mainContainer->size().y, 23 * 220 + 22 * 16) << "sized for 23 rows";
    // Building 18 is kept out of the player's own list too, not merely left undrawn.
    EXPECT_EQ(player->buildings.size(), 23u);

    auto fetch = callsTo("player_buildings_fetch");
    // Stops here when there is no request, since the next lines index the first one.
    ASSERT_EQ(fetch.size(), 1u);
    EXPECT_EQ(fetch[0].queryValue("planet_id"), "42") << "the current planet";
    EXPECT_EQ(fetch[0].queryValue("world_id"), "2") << "the chosen world";
    auto queue = callsTo("Process_Queue");
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].queryValue("process_type"), "buildings");
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(textOf("actionView/Header/planetNameContainer/Text"), "Forge\n(1:14:5)");
    EXPECT_EQ(textOf("actionView/Header/Stocks/MetalStock/metal"), "1000");

    // A full store shows a full yellow bar, a store at 0.3 a green one at 0.3 of the width.
    kv::Node* full = view().header.metalBar->find("MetalProgressBar");
    EXPECT_FLOAT_EQ(full->size().x, view().header.metalBar->size().x);
    EXPECT_EQ(full->image()->color().g, 1);
    EXPECT_EQ(full->image()->color().b, 0);
    EXPECT_EQ(full->image()->color().r, 1) << "yellow";
    kv::Node* partial = view().header.gasBar->find("GasProgressBar");
    // The filled part is measured against its own bar, so the check holds at any layout size; a
    // bar 200 wide would expect 20.
    EXPECT_FLOAT_EQ(partial->size().x, view().header.gasBar->size().x * 0.1f);
    EXPECT_EQ(partial->image()->color().r, 0) << "green";

    // The planet name fetches again and adds no rows.
    click("pushedRefresh");
    // Checked before settle(), while the reply is still outstanding; afterwards the indicator may
    // be gone again.
    EXPECT_TRUE(indicatorShown());
    settle();
    EXPECT_EQ(rowNames().size(), 23u);
    // The request log has not been cleared since the list was opened, so the count is the first
    // fetch plus this one.
    EXPECT_EQ(callsTo("player_buildings_fetch").size(), 2u);

    // Leaving empties the list and its container.
    click("OnBackButtonClick");
    client->frame();
    EXPECT_TRUE(shell->planetView->shown());
    EXPECT_TRUE(rowNames().empty());
    EXPECT_TRUE(player->buildings.empty());
    EXPECT_FLOAT_EQ(view().mainContainer->size().y, 0) << "no rows, no height";
}

TEST_F(ActionViewControllerTest, AReplyForAListLeftIsDroppedAndTheRetryAsksAgainEveryThreeSeconds)
{
    if (!ready()) GTEST_SKIP();
    script.set("player_buildings_fetch", {200, buildingsReply({econtest::building(1)}).dump()});
    // The sciences never come: a failed call has no callback.
    script.set("Player_Sciences_Fetch", {404, "{}"});
    // No settle() between these clicks: the buildings request must still be unanswered when the
    // sciences list opens.
    click("OnBuildingsClicked");
    click("OnBackButtonClick");
    click("OnResearchesClicked");
    settle();
    EXPECT_TRUE(rowNames().empty()) << "the buildings reply came for a list no longer shown";
    EXPECT_TRUE(player->buildings.empty());
    EXPECT_FALSE(indicatorShown()) << "a dropped reply still hides the indicator";
    EXPECT_EQ(callsTo("Player_Sciences_Fetch").size(), 1u);
    // The buildings list asked with planet 42, the current one; sciences are asked for with 40
    // instead.
    EXPECT_EQ(callsTo("Player_Sciences_Fetch")[0].queryValue("planet_id"), "40") << "sciences: the first planet";

    // Clears the log so that the counts below belong to the retry alone.
    server.clearRequests();
    // Just past one interval of three seconds and well short of the second, hence exactly one call
    // of each kind below.
    client->advance(3.2);
    settle();
    EXPECT_EQ(callsTo("player_attacks_fetch").size(), 1u);
    EXPECT_EQ(callsTo("Player_Planets_Fetch").size(), 1u);
    // The failed call brought no callback, so the client still counts it as running and the retry
    // must skip it.
    EXPECT_TRUE(callsTo("Player_Sciences_Fetch").empty()) << "no second sciences request while one is on its way";
    EXPECT_TRUE(indicatorShown());
}

TEST_F(ActionViewControllerTest, QueueEntriesMatchTheListThatAskedOnItsPlanetAndTheLastMatchWins)
{
    if (!ready()) GTEST_SKIP();
    script.set(
        "Shipyard_Ships_Fetch",
        {200, Json{{"ships", {{"3", econtest::ship(3)}, {"4", econtest::ship(4)}, {"5", econtest::ship(5)}}}}.dump()});
    // These two replies carry no entries, so the list holds just the three ships scripted above.
    script.set("Shipyard_CommanderShips_Fetch", {200, R"({"commanderShips":{}})"});
    script.set("Shipyard_Commanderships_Upgrade_Fetch", {200, R"({"upgrades":{}})"});
    // Ids come as numbers and as strings ("ship_id" 3 and "4"), and both forms must match. Ship 4
    // has two entries for planet 42, p3 and then p4; ship 5 has none.
    Json queue = {{"success", true},
                  {"processes",
                   {{{"id", "p1"}, {"ship_id", 3}, {"planet_id", "42"}},
                    {{"id", "p2"}, {"ship_id", 3}, {"planet_id", "40"}},
                    {{"id", "p3"}, {"ship_id", "4"}, {"planet_id", "42"}},
                    {{"id", "p4"}, {"ship_id", 4}, {"planet_id", "42"}}}}};
    script.set("Process_Queue", {200, queue.dump()});
    openList("OnShipsClicked");
    // The lines below index three ships, so a shorter list has to end the test here.
    ASSERT_EQ(player->ships.size(), 3u);
    EXPECT_EQ(player->ships[0]->QueueId, "p1") << "planet 40's entry is not this planet's";
    EXPECT_EQ(player->ships[1]->QueueId, "p4") << "the last match wins";
    EXPECT_EQ(player->ships[2]->QueueId, "");

    // An upgrades queue reply names ships too ("ship_id"), but it is not this list's.
    Json upgrades = {{"success", true}, {"processes", {{{"id", "u9"}, {"ship_id", 5}}}}};
    // Ship 5 is the one without a queue id, so a wrongly accepted entry would show as "u9".
    view().OnQueueInfo("Upgrades", *kv::JsonValue::parse(upgrades.dump()));
    EXPECT_EQ(player->ships[2]->QueueId, "");
    // A reply without a true "success" changes nothing; one with a bad entry neither.
    view().OnQueueInfo("Ships", *kv::JsonValue::parse(R"({"success":false,"processes":[]})"));
    EXPECT_EQ(player->ships[0]->QueueId, "p1");
    // The second entry lacks its ship id. The first, for ship 3, must leave nothing behind, so the
    // entries have to be read through before a row is changed.
    EXPECT_ANY_THROW(view().OnQueueInfo(
        "Ships", *kv::JsonValue::parse(R"({"success":true,"processes":[{"id":"x","ship_id":3},{"id":"y"}]})")));
    EXPECT_EQ(player->ships[0]->QueueId, "p1");
}

TEST_F(ActionViewControllerTest, TheRemainingTimeSumsTheRowsAndCountsDownTheSecondsThatPass)
{
    if (!ready()) GTEST_SKIP();
    script.set("player_buildings_fetch",
               {200, buildingsReply({econtest::building(1, 3, true), econtest::building(4, 2, true)}).dump()});
    openList("OnBuildingsClicked");
    CreateActionElement* mine = element("Buildings_1");
    CreateActionElement* extractor = element("Buildings_4");
    ASSERT_TRUE(mine && extractor);
    // Comes before the answers, which are then handed to the rows directly instead of through the
    // server.
    view().callGetBuildingTime();
    mine->GetTimeResponse(*kv::JsonValue::parse(R"({"message":"This process will take 00:40:30 more. Go?"})"));
    extractor->GetTimeResponse(*kv::JsonValue::parse(R"({"message":"This process will take 00:30:45 more. Go?"})"));
    // An answer with no time in it adds nothing and does not wipe the time this row gave before.
    mine->GetTimeResponse(*kv::JsonValue::parse(R"({"message":"Not your process."})"));
    // 40:30 and 30:45 make 71:15, so the minutes carry over into an hour.
    EXPECT_EQ(textOf("timeRemaining"), "01:11:15");
    // Small steps of 0.05 must add up to one whole second. The extra step keeps rounding from
    // leaving the clock just short of it.
    client->advance(1.05, 0.05);
    EXPECT_EQ(textOf("timeRemaining"), "01:11:14");
    // Together 3.10 seconds have passed, so three come off the starting 01:11:15.
    client->advance(2.05, 0.05);
    EXPECT_EQ(textOf("timeRemaining"), "01:11:12");
    // One late frame (the app paused, a stall): the ten minutes it missed count all the same.
    client->advance(600, 600);
    EXPECT_EQ(textOf("timeRemaining"), "01:01:12");
    settle();
    // Done after settling, so that requests from the countdown so far are not counted at the end.
    server.clearRequests();
    // 01:01:12 is 3672 seconds, less than the 5000 that pass in this single frame; the clock must
    // stop at zero and not go negative.
    client->advance(5000, 5000);
    EXPECT_EQ(textOf("timeRemaining"), "00:00:00");
    // The queue is through: the list is asked for again, once.
    settle();
    // Three more seconds at zero: a clock that asked again on each frame after running out would
    // push the count above one.
    client->advance(3, 0.5);
    settle();
    EXPECT_EQ(callsTo("player_buildings_fetch").size(), 1u);
}

TEST_F(ActionViewControllerTest, TheHelpWindowShowsTheListsTextAndTheCommonNote)
{
    if (!ready()) GTEST_SKIP();
    script.set("player_buildings_fetch", {200, buildingsReply({econtest::building(1)}).dump()});
    openList("OnBuildingsClicked");
    click("helpButton");
    EXPECT_TRUE(shown("helpWindow"));
    std::string text = textOf("actionView/helpWindow/Window/textObject");
    // rfind with position 0 can match only at the very start, so this tests that the text begins
    // with the list's own sentence.
    EXPECT_EQ(text.rfind("Build and upgrade your buildings here.", 0), 0u) << text;
    EXPECT_NE(text.find("Press the planet name to refresh information."), std::string::npos);
    // A list name without a text of its own gets the common note, not an empty string.
    EXPECT_EQ(ItemHelp::list("Flights"), ItemHelp::kCommonNote) << "another list: the note alone";
    click("closeHelp");
    EXPECT_FALSE(shown("helpWindow"));
}

TEST_F(ActionViewControllerTest, LeavingTheUpgradeListClearsTheUpgradeScreenSoALaterErrorStaysWhereItIs)
{
    if (!ready()) GTEST_SKIP();
    script.set("Upgrade_Fetch",
               {200, R"([{"ship_id":3,"name":"Rogue Fighter","current_level":0,"in_progress":0,)"
                     R"("can_start":true,"requirements":{"metal":1,"crystal":1,"gas":1,"upgrade_points":10}},)"
                     R"({"ship_id":4,"name":"Rogue Fighter","current_level":0,"in_progress":0,)"
                     R"("can_start":true,"requirements":{"metal":1,"crystal":1,"gas":1,"upgrade_points":10}}])"});
    openList("OnUpgradesClicked");
    EXPECT_TRUE(shell->isInUpgradeScreen);
    // Both upgrades are called "Rogue Fighter"; the first, with ship id 3, gets the row and the
    // second adds none.
    EXPECT_THAT(rowNames(), ElementsAreArray({"Upgrades_3"})) << "one row per name";
    // The height follows the number of upgrades received, not of rows made: 2 * 220 + 16 = 456 for
    // a single row.
    EXPECT_FLOAT_EQ(view().mainContainer->size().y, 2 * 220 + 16) << "sized for both upgrades";
    EXPECT_EQ(callsTo("Upgrade_Fetch")[0].queryValue("planet_id"), "40");

    click("OnBackButtonClick");
    // The flag has to fall on leaving, because the error below arrives when another view is on
    // screen.
    EXPECT_FALSE(shell->isInUpgradeScreen);
    // Moves on to the game view, so that a jump back to the planet view would be noticed.
    shell->ChangeView(shell->planetView, shell->gameView);
    // The status is 200, so the client can recognise the error only from the message in the body.
    script.set("Player_Planets_Fetch", {200, R"({"message":"An error occured"})"});
    // The callback does nothing: what is tested is how the client itself handles the error reply.
    network->getPlayerPlanets("TK", "", "", [](const kv::JsonValue&) {});
    settle();
    EXPECT_TRUE(shell->gameView->shown()) << "no jump to the planet view";
    // The dialog shows the client's own wording, not the server's message.
    EXPECT_EQ(dialogText(), "An error has occured.");
}

}  // namespace
