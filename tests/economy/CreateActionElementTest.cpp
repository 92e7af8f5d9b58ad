// The action rows in the whole headless client against a scripted server: orders, cancelling,
// demolishing, the boost, the quantity chooser, and rows destroyed while replies are on the way.
#include <atomic>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/ActionViewFixture.h"
#include "economy/ChooseNumber_Parent.h"
#include "economy/ItemHelp.h"
#include "platform/Scene.h"
#include "support/ReplyGate.h"

namespace {

using econtest::buildingsReply;
using econtest::Json;

// Presses the buttons of action rows and follows each order from the click through the request and
// the dialog to the list fetched again. The scripted replies play the server's state: a test
// replaces them between steps, so the moment of each replacement decides which fetch sees the new
// state. The shell's numActionElemSendingRequest must return to 0 on every path tested, even when
// the row that raised it is gone. Rows and records are made anew by a fetch, so tests look them up
// again by name after settling.
class CreateActionElementTest : public econtest::ActionViewTest {
protected:
    CreateActionElementTest()
    {
        // A cancel can be held on the server while the list is fetched again.
        server.setHandler([this](const kvtest::RecordedRequest& request) {
            // Only the cancel waits here; the test goes on meanwhile, which is why the flag is
            // atomic. The script is asked after the wait, so a held cancel gets the reply that is
            // set when the gate opens.
            if (holdCancel && kvtest::keyOf(request) == "Building_Cancel") cancelGate.wait();
            return script.answer(request);
        });
    }
    ~CreateActionElementTest() override
    {
        // Opens the gate first, so that a handler still waiting can finish. The handler is then
        // replaced because it captures this fixture, whose gate and flag are about to be
        // destroyed.
        cancelGate.release();
        server.setHandler(script.handler());
    }

    // The buildings list with a mine at level 5 in progress (process 31) and an idle extractor.
    // The ships list with one ship, whose training the server takes.
    void openShips()
    {
        script.set("Shipyard_Ships_Fetch", {200, Json{{"ships", {{"3", econtest::ship(3)}}}}.dump()});
        // An empty object leaves ship 3 as the only row.
        script.set("Shipyard_CommanderShips_Fetch", {200, R"({"commanderShips":{}})"});
        script.set("Shipyard_Ships_Train", {200, R"({"success":true,"process":{"id":55,"count":15}})"});
        openList("OnShipsClicked");
    }
    // Returns with process 31 attached to building 1 and the request record emptied, so callers
    // count only what they cause themselves.
    void openBuildings()
    {
        script.set("player_buildings_fetch",
                   {200, buildingsReply({econtest::building(1, 5, true, false), econtest::building(4, 2)}).dump()});
        script.set("Process_Queue",
                   {200, R"({"success":true,"processes":[{"id":31,"building_id":1,"planet_id":"42"}]})"});
        openList("OnBuildingsClicked");
        client->advance(CreateActionElement::kRefreshSeconds + 0.1);  // the rows pick the queue up
        settle();
        server.clearRequests();
    }
    bool buildShown(const std::string& row) const
    {
        return shown("actionView/ListScroll/mainContainer/" + row + "/Upgrade/Upg");
    }
    std::string typeOfDialog() const { return dialog->type; }

    kvtest::ReplyGate cancelGate;
    // Off by default, so other cancels pass straight through. Set it before the click that sends
    // the cancel to be held.
    std::atomic<bool> holdCancel{false};
};

// Places the same order on building 4 four times, each with another kind of answer. Dialogs differ
// by answer, but the waiting counter and the new fetch behave the same for all.
TEST_F(CreateActionElementTest, OrderOutcomes)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        const char* reply;
        const char* dialog;  // nullptr: none
        const char* type;
        int level;  // as the list fetched again after the answer says
    };
    // A message without "success" is shown as it is, and a reply with neither gives "Unknown
    // error.". An explicit false gives no dialog at all, even though it carries a message.
    const Case cases[] = {
        {R"({"success":true,"process":{"id":77,"level":3}})", "Success!", "oneButtonError", 3},
        {R"({"message":"Not enough resources."})", "Not enough resources.", "notEnoughResources", 2},
        {R"({"note":"nothing"})", "Unknown error.", "notEnoughResources", 2},
        {R"({"success":false,"message":"Not your planet."})", nullptr, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        openBuildings();
        script.set("Building_Construct", {200, c.reply});
        // The server's list after the answer: the level being built, with its process.
        bool ordered = c.level == 3;
        // Set after openBuildings() has read the list at level 2 and before the click, so only the
        // fetch that follows the answer sees it.
        script.set(
            "player_buildings_fetch",
            {200,
             buildingsReply({econtest::building(1, 5, true, false), econtest::building(4, c.level, ordered)}).dump()});
        // Otherwise the queue set by openBuildings() stays, with process 31 alone, and building 4
        // ends with an empty QueueId.
        if (ordered)
            script.set("Process_Queue", {200, R"({"success":true,"processes":[{"id":31,"building_id":1},)"
                                              R"({"id":77,"building_id":4}]})"});
        // A dialog left from the case before must not be taken for this one's; the last case
        // expects none.
        shell->DisableDynamicView();
        click("actionView/ListScroll/mainContainer/Buildings_4/Upgrade/Upg");
        EXPECT_FALSE(buildShown("Buildings_4")) << "no build button while an order is placed";
        // Raised by the click itself, before any answer, and lowered again below whatever the
        // answer says.
        EXPECT_EQ(shell->numActionElemSendingRequest, 1);
        settle();
        EXPECT_EQ(shell->numActionElemSendingRequest, 0);
        auto sent = callsTo("Building_Construct");
        // Asserted because the next lines read the first element.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].queryValue("building_id"), "4");
        EXPECT_EQ(sent[0].queryValue("planet_id"), "42");
        EXPECT_FALSE(sent[0].queryValue("count")) << "a building is ordered one level at a time";
        if (c.dialog) {
            EXPECT_TRUE(dialogShown());
            EXPECT_EQ(dialogText(), c.dialog);
            EXPECT_EQ(typeOfDialog(), c.type);
        } else {
            EXPECT_FALSE(dialogShown());
        }
        settle();  // the list fetched again, then its queue
        EXPECT_EQ(callsTo("player_buildings_fetch").size(), 1u) << "every answer brings the list again";
        EXPECT_EQ(element("Buildings_4")->building->Level, c.level);
        EXPECT_EQ(element("Buildings_4")->building->QueueId, ordered ? "77" : "");
        // Leaves the view so that the next case opens the list from the start.
        click("OnBackButtonClick");
        settle();
    }
}

// Level 5 is the level being built, so cancelling process 31 leaves the mine at 4, idle and open
// to both an upgrade and a demolition.
TEST_F(CreateActionElementTest, CancelAsksFirstThenLandsOnTheLevelBelow)
{
    if (!ready()) GTEST_SKIP();
    openBuildings();
    ASSERT_EQ(element("Buildings_1")->building->QueueId, "31");
    script.set("Building_Cancel", {200, R"({"success":true})"});
    click("actionView/ListScroll/mainContainer/Buildings_1/Delete/Cancel");
    // The click on Cancel only opens the question, so the state after the cancel can still be set
    // here, ahead of the confirmation that leads to the new fetch.
    script.set("player_buildings_fetch",
               {200, buildingsReply({econtest::building(1, 4), econtest::building(4, 2)}).dump()});
    script.set("Process_Queue", {200, R"({"success":true,"processes":[]})"});
    EXPECT_EQ(dialogText(), "Are you sure you want to cancel?");
    // Gives a request sent too early the time to arrive; without it the empty check would prove
    // little.
    settle();
    EXPECT_TRUE(callsTo("Building_Cancel").empty()) << "nothing before the confirmation";
    click("leftBtnUI");
    // The first wait covers the cancel's answer, the second the list and queue it brings.
    settle();
    settle();
    auto sent = callsTo("Building_Cancel");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("process_id"), "31");
    // Taken only after the waiting, because the fetch replaces the records and an earlier
    // reference would dangle.
    const Building& mine = *element("Buildings_1")->building;
    EXPECT_EQ(mine.Level, 4);
    EXPECT_FALSE(mine.InProgress);
    EXPECT_TRUE(mine.CanUpgrade);
    EXPECT_EQ(mine.QueueId, "");
    EXPECT_TRUE(mine.CanBeDemolished);
}

// The cancel is held at the server while a refresh destroys the row that sent it. The answer then
// finds no such row and must still lead to a fetch, or the new row would go on showing level 5.
TEST_F(CreateActionElementTest, ACancelAnsweredAfterTheRowsWereMadeAnewStillBringsTheListAgain)
{
    if (!ready()) GTEST_SKIP();
    openBuildings();
    script.set("Building_Cancel", {200, R"({"success":true})"});
    // Must come before the confirmation, or the cancel would be answered at once.
    holdCancel = true;
    click("actionView/ListScroll/mainContainer/Buildings_1/Delete/Cancel");
    click("leftBtnUI");
    // Waits for the request to reach the server and not for its answer, which the gate holds back.
    ASSERT_TRUE(client->runUntil([&] { return callsTo("Building_Cancel").size() == 1; }));
    // A list fetched before the server took the cancel makes every row anew meanwhile.
    kv::NodeRef asked(row("Buildings_1"));
    click("pushedRefresh");
    // Both halves are needed: the old row also answers to this name, and there may be a moment
    // with no row at all.
    ASSERT_TRUE(client->runUntil([&] { return !asked.get() && element("Buildings_1"); }));
    EXPECT_EQ(element("Buildings_1")->building->Level, 5) << "the list from before the cancel";

    // Replaced only now, so the refresh above still read the state from before the cancel.
    script.set("player_buildings_fetch",
               {200, buildingsReply({econtest::building(1, 4), econtest::building(4, 2)}).dump()});
    script.set("Process_Queue", {200, R"({"success":true,"processes":[]})"});
    // Drops the refresh's own fetch, so the count of 1 below can come only from the cancel's
    // answer.
    server.clearRequests();
    cancelGate.release();
    settle();
    settle();
    EXPECT_EQ(callsTo("player_buildings_fetch").size(), 1u) << "the cancel's answer brings the list again";
    const Building& mine = *element("Buildings_1")->building;
    EXPECT_EQ(mine.Level, 4);
    EXPECT_FALSE(mine.InProgress);
    EXPECT_EQ(mine.QueueId, "");
}

// The two refusals come first, so the level stays 2 until the last case lowers it to 1. An "error"
// key refuses even where "success" is absent.
TEST_F(CreateActionElementTest, ADemolitionLowersTheLevelOnlyWhenNeitherAnErrorNorAFalseSuccessComes)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        const char* reply;
        int level;
    };
    const Case cases[] = {{R"({"error":"This building cannot be demolished."})", 2},
                          {R"({"success":false,"message":"Not your planet."})", 2},
                          {R"({"success":true,"level":1})", 1}};
    openBuildings();
    for (const Case& c : cases) {
        script.set("Building_Demolish", {200, c.reply});
        // The fetched list agrees with the answer, level 2 after a refusal and 1 after the
        // success.
        script.set(
            "player_buildings_fetch",
            {200, buildingsReply({econtest::building(1, 5, true, false), econtest::building(4, c.level)}).dump()});
        // The idle building 4 offers Demolish where the running building 1 offers Cancel. The
        // request goes out without a question first.
        click("actionView/ListScroll/mainContainer/Buildings_4/Delete/Demolish");
        settle();
        EXPECT_EQ(element("Buildings_4")->building->Level, c.level) << c.reply;
    }
    // The record is not emptied between the cases, so there is one call for each click.
    EXPECT_EQ(callsTo("Building_Demolish").size(), 3u);
    EXPECT_EQ(callsTo("Building_Demolish")[0].queryValue("building_id"), "4");
}

// One call serves both steps: confirmed=0 asks for the question, confirmed=1 carries the boost
// out. The test goes through a refused question, an accepted one and the confirmation, which makes
// three calls.
TEST_F(CreateActionElementTest, TheBoostAsksTheServersQuestionAndARefusedQuestionIsAnError)
{
    if (!ready()) GTEST_SKIP();
    openBuildings();
    ASSERT_TRUE(shown("actionView/ListScroll/mainContainer/Buildings_1/Upgrade/SpeedUp"));

    script.set("Process_Boost", {200, R"({"success":false,"message":"Not your process."})"});
    click("actionView/ListScroll/mainContainer/Buildings_1/Upgrade/SpeedUp");
    settle();
    EXPECT_EQ(dialogText(), "Not your process.");
    EXPECT_EQ(typeOfDialog(), "oneButtonError");
    EXPECT_FALSE(shown("rightBtnUI")) << "one button: nothing to say yes to";

    script.set(
        "Process_Boost",
        {200, R"({"success":true,"message":"This process will take 00:12:00 more. Finish it now for 2 credits?"})"});
    click("actionView/ListScroll/mainContainer/Buildings_1/Upgrade/SpeedUp");
    settle();
    EXPECT_EQ(typeOfDialog(), "speedUp");
    auto asked = callsTo("Process_Boost");
    // The refused question counts as the first call, so the accepted one is at index 1.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].queryValue("process_id"), "31");
    EXPECT_EQ(asked[1].queryValue("process_type"), "buildings");
    EXPECT_EQ(asked[1].queryValue("confirmed"), "0");

    // The same call now answers with the result, so it has to be replaced before the left button
    // is pressed.
    script.set("Process_Boost",
               {200, R"({"success":true,"message":"The process is finished. 2 credits were spent."})"});
    script.set("player_buildings_fetch",
               {200, buildingsReply({econtest::building(1, 5), econtest::building(4, 2)}).dump()});
    script.set("Process_Queue", {200, R"({"success":true,"processes":[]})"});
    click("leftBtnUI");
    settle();
    settle();
    asked = callsTo("Process_Boost");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].queryValue("confirmed"), "1");
    EXPECT_EQ(dialogText(), "The process is finished. 2 credits were spent.");
    EXPECT_FALSE(element("Buildings_1")->building->InProgress);
    EXPECT_FALSE(shown("actionView/ListScroll/mainContainer/Buildings_1/Upgrade/SpeedUp"));
    // The build button is checked only after a refresh period has passed; the boost button has to
    // be gone before that.
    client->advance(CreateActionElement::kRefreshSeconds + 0.1);
    EXPECT_TRUE(buildShown("Buildings_1")) << "idle again, with its build button";
    EXPECT_FALSE(shown("actionView/ListScroll/mainContainer/Buildings_1/Upgrade/SpeedUp"));
}

TEST_F(CreateActionElementTest, TheChooserSendsOnlyAWholeCountOfOneOrMore)
{
    if (!ready()) GTEST_SKIP();
    openShips();
    // The chooser is reached through a static pointer, and the same chooser serves whichever row
    // opened it.
    ChooseNumber_Parent* chooser = ChooseNumber_Parent::instance;
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->isOpen());
    click("actionView/ListScroll/mainContainer/Ships_3/Upgrade/Upg");
    EXPECT_TRUE(chooser->isOpen());
    // The item and its planet are kept in the shell while the chooser is open, not only in the
    // row.
    EXPECT_EQ(shell->thingToBuild, "3");
    EXPECT_EQ(shell->planetID, "42");
    // Nothing typed, letters, zero, a negative and a fraction: each keeps the chooser open with
    // the hint and sends nothing.
    for (const char* typed : {"", "abc", "0", "-4", "1.5"}) {
        type("chosenAmount", typed);
        click("selectAmount");
        EXPECT_TRUE(chooser->isOpen()) << typed;
        EXPECT_EQ(textOf("chooserHint"), ChooseNumber_Parent::kBadCount) << typed;
    }
    settle();
    EXPECT_TRUE(callsTo("Shipyard_Ships_Train").empty());

    type("chosenAmount", "15");
    // Process 55 is put in the queue before the order, so the row made after the answer can pick
    // it up.
    script.set("Process_Queue", {200, R"({"success":true,"processes":[{"id":55,"ship_id":3,"planet_id":"42"}]})"});
    click("selectAmount");
    EXPECT_FALSE(chooser->isOpen());
    settle();
    settle();
    auto sent = callsTo("Shipyard_Ships_Train");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("ship_id"), "3");
    EXPECT_EQ(sent[0].queryValue("planet_id"), "42");
    EXPECT_EQ(sent[0].queryValue("count"), "15");
    EXPECT_EQ(dialogText(), "Success!");
    EXPECT_EQ(element("Ships_3")->ship->QueueId, "55");
    EXPECT_EQ(shell->numActionElemSendingRequest, 0);

    // Closed without a choice: the row does not stay waiting.
    click("actionView/ListScroll/mainContainer/Ships_3/Upgrade/Upg");
    // The row counts as waiting from the moment the chooser opens, before a request exists. Each
    // way out of the chooser therefore has to lower the counter again.
    EXPECT_EQ(shell->numActionElemSendingRequest, 1);
    click("closeWindow");
    EXPECT_EQ(shell->numActionElemSendingRequest, 0);
    EXPECT_FALSE(element("Ships_3")->dontShowButton);
    EXPECT_TRUE(buildShown("Ships_3"));
    // Open when the view goes: it closes.
    click("actionView/ListScroll/mainContainer/Ships_3/Upgrade/Upg");
    click("OnBackButtonClick");
    EXPECT_FALSE(chooser->isOpen());
}

// The order is confirmed after the row that opened the chooser was destroyed. It has to reach the
// new row of ship 3, or the typed 15 would be lost.
TEST_F(CreateActionElementTest, AnOrderChosenWhileTheRowsWereMadeAnewGoesThroughTheRowShowingTheItem)
{
    if (!ready()) GTEST_SKIP();
    openShips();
    ChooseNumber_Parent* chooser = ChooseNumber_Parent::instance;
    ASSERT_TRUE(chooser);
    click("actionView/ListScroll/mainContainer/Ships_3/Upgrade/Upg");
    ASSERT_TRUE(chooser->isOpen());
    // A list fetched meanwhile makes every row anew under the open chooser.
    kv::NodeRef opener(row("Ships_3"));
    click("pushedRefresh");
    // The first half proves that the opener is really gone, the second that a row for the same
    // ship has replaced it.
    ASSERT_TRUE(client->runUntil([&] { return !opener.get() && element("Ships_3"); }));
    EXPECT_TRUE(chooser->isOpen());

    type("chosenAmount", "15");
    script.set("Process_Queue", {200, R"({"success":true,"processes":[{"id":55,"ship_id":3,"planet_id":"42"}]})"});
    click("selectAmount");
    settle();
    settle();
    auto sent = callsTo("Shipyard_Ships_Train");
    ASSERT_EQ(sent.size(), 1u) << "the player's order is not lost";
    EXPECT_EQ(sent[0].queryValue("ship_id"), "3");
    EXPECT_EQ(sent[0].queryValue("count"), "15");
    EXPECT_EQ(dialogText(), "Success!");
    // The opener raised the counter and no longer exists, so it must be lowered without it.
    EXPECT_EQ(shell->numActionElemSendingRequest, 0);
}

// Item 6 is given 0 and sends nothing when pressed; item 7 is given 2 and is ordered with a count
// of 1. The chooser stays closed for the first.
TEST_F(CreateActionElementTest, AShieldIsOrderedOnceWithoutTheChooserAndOnlyWhenOneCanBe)
{
    if (!ready()) GTEST_SKIP();
    Json shield = econtest::ship(6, 0);
    Json other = econtest::ship(7, 2);
    script.set("Shipyard_Defence_Fetch", {200, Json{{"defences", {{"6", shield}, {"7", other}}}}.dump()});
    script.set("Shipyard_Defence_Train", {200, R"({"success":true,"process":{"id":8,"count":1}})"});
    openList("OnDefencesClicked");
    click("actionView/ListScroll/mainContainer/Defences_6/Upgrade/Upg");
    settle();
    EXPECT_TRUE(callsTo("Shipyard_Defence_Train").empty());
    EXPECT_FALSE(ChooseNumber_Parent::instance->isOpen());
    EXPECT_EQ(shell->numActionElemSendingRequest, 0) << "nothing sent, nothing waited for";

    client->advance(CreateActionElement::kRefreshSeconds + 0.1);  // the other rows show their buttons again
    click("actionView/ListScroll/mainContainer/Defences_7/Upgrade/Upg");
    // Read between the click and the answer; after settling, the row is a new one.
    EXPECT_TRUE(element("Defences_7")->waitForResponse) << "until the answer";
    settle();
    auto sent = callsTo("Shipyard_Defence_Train");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("defence_id"), "7");
    EXPECT_EQ(sent[0].queryValue("count"), "1");
    // The answer brings the list again; its rows are made anew and take orders.
    EXPECT_EQ(callsTo("Shipyard_Defence_Fetch").size(), 2u) << "at the opening and after the answer";
    EXPECT_FALSE(element("Defences_7")->waitForResponse);
}

// Takes the rows away while an order is unanswered, with one question open and another one's
// callback kept. Late answers and late clicks must neither touch the destroyed rows nor send
// anything.
TEST_F(CreateActionElementTest, ARowDestroyedWhileItsRepliesAreOnTheWayIsLeftAlone)
{
    if (!ready()) GTEST_SKIP();
    openBuildings();
    script.set("Building_Construct", {200, R"({"success":true,"process":{"id":77,"level":3}})"});
    script.set("Process_Boost", {200, R"({"success":true,"message":"This process will take 00:01:00 more."})"});
    click("actionView/ListScroll/mainContainer/Buildings_1/Upgrade/SpeedUp");
    settle();
    ASSERT_EQ(typeOfDialog(), "speedUp");
    // A copy, because the row that owns the callback is destroyed before it is called.
    std::function<void()> yes = element("Buildings_1")->speedUpEvent;
    // Takes the boost question away before the next rows are pressed; its callback lives on in the
    // copy.
    shell->DisableDynamicView();
    click("actionView/ListScroll/mainContainer/Buildings_4/Upgrade/Upg");
    click("actionView/ListScroll/mainContainer/Buildings_1/Delete/Cancel");
    ASSERT_EQ(typeOfDialog(), "confirmCancelBuilding");
    // The view goes with its rows while the order's reply is on the way.
    shell->ChangeView(shell->actionView, shell->planetView);
    settle();
    client->frame();
    EXPECT_TRUE(rowNames().empty());
    // The order raised the counter and its row was gone before the answer. Left at 1, the shell
    // would still count a row that waits.
    EXPECT_EQ(shell->numActionElemSendingRequest, 0);
    // The order itself stands: leaving the view does not send it again.
    EXPECT_EQ(callsTo("Building_Construct").size(), 1u);
    // The confirmation and the boost question outlived their row: "OK" and "Yes" do nothing.
    server.clearRequests();
    click("leftBtnUI");
    // Calls the boost's confirmation directly, since its dialog has given way to the cancel
    // question.
    yes();
    settle();
    EXPECT_TRUE(callsTo("Building_Cancel").empty());
    EXPECT_TRUE(callsTo("Process_Boost").empty());
}

// Three lists in turn: a refused ship upgrade, a ship order and a boost. In each the reply is
// changed around the click, so the expected row can come only from a new fetch.
TEST_F(CreateActionElementTest, AfterAnOrderOrABoostEveryRowIsRebuiltFromTheListFetchedAgain)
{
    if (!ready()) GTEST_SKIP();
    const std::string rows = "actionView/ListScroll/mainContainer/";
    // A refused ship upgrade: the list comes again and the other row's Order is back at once.
    auto upgrade = [](int id, const char* name) {
        return Json{
            {"ship_id", id},      {"name", name},
            {"current_level", 0}, {"in_progress", 0},
            {"can_start", true},  {"requirements", {{"metal", 1}, {"crystal", 1}, {"gas", 1}, {"upgrade_points", 1}}}};
    };
    script.set("Upgrade_Fetch", {200, Json::array({upgrade(3, "Rogue Fighter"), upgrade(1, "Cargo Ship")}).dump()});
    script.set("Upgrade_Start", {200, R"({"message":"Not enough resources."})"});
    openList("OnUpgradesClicked");
    server.clearRequests();
    click(rows + "Upgrades_3/Upgrade/Upg");
    EXPECT_FALSE(buildShown("Upgrades_1")) << "no other order while one is placed";
    settle();
    // The first wait brings the refusal, the second the list it asks for.
    settle();
    EXPECT_EQ(callsTo("Upgrade_Fetch").size(), 1u);
    // No refresh period is advanced here, so the button is back through the rebuilt rows and not
    // through the timer.
    EXPECT_TRUE(buildShown("Upgrades_1"));
    EXPECT_TRUE(buildShown("Upgrades_3"));
    click("OnBackButtonClick");
    settle();

    // Ships trained: the row counts what the list says now, not what it said before the order.
    script.set("Shipyard_Ships_Fetch", {200, Json{{"ships", {{"3", econtest::ship(3, 12)}}}}.dump()});
    script.set("Shipyard_CommanderShips_Fetch", {200, R"({"commanderShips":{}})"});
    script.set("Shipyard_Ships_Train", {200, R"({"success":true,"process":{"id":55,"count":5}})"});
    openList("OnShipsClicked");
    EXPECT_NE(textOf(rows + "Ships_3/Info/Level").find("12"), std::string::npos);
    // Set after the opening has shown 12 and before the order of 5. The 17 comes from this reply
    // alone.
    script.set("Shipyard_Ships_Fetch", {200, Json{{"ships", {{"3", econtest::ship(3, 17)}}}}.dump()});
    click(rows + "Ships_3/Upgrade/Upg");
    type("chosenAmount", "5");
    click("selectAmount");
    settle();
    settle();
    EXPECT_NE(textOf(rows + "Ships_3/Info/Level").find("17"), std::string::npos) << textOf(rows + "Ships_3/Info/Level");
    click("OnBackButtonClick");
    settle();

    // A boost: the list is fetched again, and the row shows the building done.
    openBuildings();
    // Replaced after openBuildings(), so the row starts as running and still offers the boost.
    script.set("player_buildings_fetch",
               {200, buildingsReply({econtest::building(1, 5, false, true), econtest::building(4, 2)}).dump()});
    script.set("Process_Queue", {200, R"({"success":true,"processes":[]})"});
    script.set(
        "Process_Boost",
        {200, R"({"success":true,"message":"This process will take 00:12:00 more. Finish it now for 2 credits?"})"});
    click(rows + "Buildings_1/Upgrade/SpeedUp");
    settle();
    script.set("Process_Boost", {200, R"({"success":true,"message":"The process is finished."})"});
    click("leftBtnUI");
    settle();
    settle();
    // Only the confirmed boost fetches the list; the question before it does not.
    EXPECT_EQ(callsTo("player_buildings_fetch").size(), 1u);
    EXPECT_EQ(element("Buildings_1")->building->QueueId, "");
    EXPECT_TRUE(buildShown("Buildings_1"));
    EXPECT_FALSE(shown(rows + "Buildings_1/Upgrade/SpeedUp"));
}

// All rows need the planet's queue, and asking for it row by row would send five requests in each
// period. One reply has to serve them all, at the opening and in later polls.
TEST_F(CreateActionElementTest, DefenceRowsShareOneQueueRequestPerPoll)
{
    if (!ready()) GTEST_SKIP();
    Json defences = Json::object();
    for (int id : {1, 2, 3, 4, 7}) defences[std::to_string(id)] = econtest::ship(id);
    script.set("Shipyard_Defence_Fetch", {200, Json{{"defences", defences}}.dump()});
    script.set("Process_Queue", {200, R"({"success":true,"processes":[{"id":8,"defence_id":7,"planet_id":"42"}]})"});
    // Counts only the queue requests that name a planet, as those of the rows do; a queue request
    // without planet_id is left out.
    auto rowPolls = [&] {
        std::size_t n = 0;
        for (const auto& call : callsTo("Process_Queue"))
            if (call.queryValue("planet_id")) ++n;
        return n;
    };
    openList("OnDefencesClicked");
    settle();
    EXPECT_EQ(rowPolls(), 1u) << "five rows, one request";
    for (int round = 0; round < 2; ++round) {
        // Emptied each round, so every period has to show exactly one request of its own.
        server.clearRequests();
        client->advance(CreateActionElement::kRefreshSeconds + 0.1);
        settle();
        EXPECT_EQ(rowPolls(), 1u) << "round " << round;
    }
    // Every row read its entries from the shared reply.
    EXPECT_TRUE(element("Defences_7")->defence->InProgress);
    // The shared reply names only defence 7, so another row must not take the entry for its own.
    EXPECT_FALSE(element("Defences_3")->defence->InProgress);
}

TEST_F(CreateActionElementTest, HelpShowsTheItemsTextWithItsCostsAndNothingWithoutAText)
{
    if (!ready()) GTEST_SKIP();
    Json spy = econtest::ship(12);
    script.set("Shipyard_Ships_Fetch", {200, Json{{"ships", {{"12", spy}, {"14", econtest::ship(14)}}}}.dump()});
    script.set("Shipyard_CommanderShips_Fetch", {200, R"({"commanderShips":{}})"});
    openList("OnShipsClicked");
    // Pressed before ship 12, while no help box is up; in the other order the box of ship 12 would
    // hide the difference.
    click("actionView/ListScroll/mainContainer/Ships_14/getElementHelp");
    EXPECT_FALSE(shown("dynamicBoxBoxView")) << "ship 14 has no text";
    click("actionView/ListScroll/mainContainer/Ships_12/getElementHelp");
    EXPECT_TRUE(shown("dynamicBoxBoxView"));
    // The costs follow the help text after an empty line, and a cost of zero keeps its line, as
    // gas does here.
    EXPECT_EQ(textOf("dynamicBoxBoxView/Window/textObject"),
              *ItemHelp::ship(12) + "\n\nMETAL: 2000\nCRYSTAL: 2000\nGAS: 0\nPOPULATION: 1\n\nTime to build: 00:01:20");
}

}  // namespace
