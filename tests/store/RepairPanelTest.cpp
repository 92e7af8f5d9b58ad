// The repair panel in the headless client against a scripted server: one listing per planet in
// the chosen world, rows in reply order, the three outcomes of a repair and listing rounds that a
// later one replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Node.h"
#include "platform/NodeRef.h"
#include "store/RepairPanelController.h"
#include "support/LoggedInClientTest.h"
#include "support/ReplyGate.h"

namespace {

using nlohmann::ordered_json;

// The cost sits one level down, in "price", while the other values lie directly in the record.
ordered_json repairBatch(int id, const std::string& planet, int units, const std::string& kind, int credits)
{
    return {{"id", id},
            {"units_name", kind},
            {"units_pop", units},
            {"price", {{"credits", credits}}},
            {"planet_id", planet}};
}

// The list starts as an explicit array, so a planet without batches gets "list":[] and not null.
std::string listing(const std::vector<ordered_json>& batches)
{
    ordered_json list = ordered_json::array();
    for (const auto& b : batches) list.push_back(b);
    return ordered_json{{"status", true}, {"list", list}}.dump();
}

// The number of planets is also the number of listing requests in one round, which the handler
// below uses to tell the first round from the second.
const std::vector<kvtest::ScriptedPlanet> kPlanets = {
    {.id = "31", .name = "Aurora"}, {.id = "32", .name = "Brine"}, {.id = "33", .name = "Cinder"}};

class RepairPanelTest : public kvtest::LoggedInClientTest {
protected:
    RepairPanelTest()
    {
        // The listing answers by planet; everything else as scripted.
        server.setHandler([this](const kvtest::RecordedRequest& request) -> kvtest::ScriptedReply {
            // Listing requests are answered here so that each planet can have its own reply. A
            // repair goes to the script, although it uses the same server method.
            if (request.formValue("action") != "showRepairBatches") return script.answer(request);
            // The counter moves only while holdFirstRound is set, because the && stops before it
            // otherwise. With three planets, requests 0, 1 and 2 wait at the gate and the fourth,
            // the first of the second round, passes straight through.
            if (holdFirstRound && listingsSeen++ < kPlanets.size()) gate.wait();
            if (holdBrine && request.formValue("planet_id") == "32") brineGate.wait();
            auto found = listings.find(request.formValue("planet_id").value_or(""));
            // A planet without an entry is answered with status false and an empty list, so a test
            // needs to fill in just the planets it cares about.
            return {200, found == listings.end() ? R"({"status":false,"list":[]})" : found->second};
        });
    }
    // A handler may still be waiting when a test ends early, so both gates are opened first. The
    // handler is then replaced, because it captures this fixture and uses members that are about
    // to be destroyed.
    ~RepairPanelTest() override
    {
        gate.release();
        brineGate.release();
        server.setHandler(script.handler());
    }

    // The world is chosen before the click, since opening the view is what sends the listing
    // requests.
    void openPanel()
    {
        network->server = "2";
        click("gameView/TopBar/repairButton");
    }
    // Rows queued for destruction are left out, as they may still be children of the content node
    // after a reload.
    std::vector<kv::Node*> rows() const
    {
        std::vector<kv::Node*> out;
        for (const auto& child : find("repairView/Window/RepairScroll/Content/contentField")->children())
            if (!child->destroyQueued()) out.push_back(child.get());
        return out;
    }
    // The planet ids in the order the requests were recorded, with repeats kept, so that two
    // rounds over three planets give six entries.
    std::vector<std::string> listedPlanets() const
    {
        std::vector<std::string> planets;
        for (const auto& call : callsTo("Dev_Premium"))
            if (call.formValue("action") == "showRepairBatches") planets.push_back(*call.formValue("planet_id"));
        return planets;
    }
    static std::string info(kv::Node* row) { return row->find("batchInfo")->text()->text(); }

    // The handler reads this plain map, so the tests fill it before they open the panel.
    std::map<std::string, std::string> listings;
    kvtest::ReplyGate gate;
    kvtest::ReplyGate brineGate;
    // The flags and the counter are atomic because the handler can block at a gate while the test
    // goes on, which puts the two on different threads.
    std::atomic<bool> holdFirstRound{false};
    std::atomic<bool> holdBrine{false};
    std::atomic<std::size_t> listingsSeen{0};
};

TEST_F(RepairPanelTest, EachPlanetIsAskedInTheChosenWorldAndRowsFollowTheReplies)
{
    if (!ready()) GTEST_SKIP();
    listings["31"] = listing({repairBatch(5, "31", 3, "Rogue Fighter", 12), repairBatch(6, "31", 1, "Cargo Ship", 2)});
    // This batch is listed for planet 32 but names planet 77, which the player doesn't own. The
    // row must still appear, with an empty line where the planet's name would be.
    listings["32"] = listing({repairBatch(9, "77", 2, "Ballistic Turret", 4)});
    listings["33"] = listing({});
    logIn(kPlanets);
    // With Brine's reply held back, the order of the rows is certain: Aurora's two come first and
    // Brine's one is added last.
    holdBrine = true;
    openPanel();
    EXPECT_TRUE(shell->loadingSpinnyThing->shown());
    // Two rows while a reply is still outstanding show that each reply adds its rows on arrival,
    // without waiting for the whole round.
    ASSERT_TRUE(client->runUntil([&] { return rows().size() == 2; })) << "Aurora's batches first";
    brineGate.release();
    answered();

    auto planets = listedPlanets();
    // The three requests may be recorded in a different order from the planets', so they are
    // sorted before the comparison.
    std::sort(planets.begin(), planets.end());
    EXPECT_EQ(planets, (std::vector<std::string>{"31", "32", "33"})) << "one request per planet";
    for (const auto& call : callsTo("Dev_Premium"))
        EXPECT_EQ(call.form, (kv::FormFields{{"game_id", "borealis"},
                                             {"world_id", "2"},
                                             {"action", "showRepairBatches"},
                                             {"planet_id", *call.formValue("planet_id")}}));
    auto all = rows();
    ASSERT_EQ(all.size(), 3u) << "Cinder has none";
    // Rows are 200 apart across planets: Brine's row continues below Aurora's two instead of
    // starting again at 580.
    const float positions[] = {580, 380, 180};
    const char* names[] = {"RepairBatch_5", "RepairBatch_6", "RepairBatch_9"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(all[k]->anchoredPosition().y, positions[k]) << k;
        EXPECT_EQ(all[k]->name(), names[k]);
    }
    EXPECT_EQ(info(all[0]), "Aurora\n3 Rogue Fighter(s)\nCOST: 12 credits.\n");
    EXPECT_EQ(info(all[2]), "\n2 Ballistic Turret(s)\nCOST: 4 credits.\n") << "a planet that is not the player's";
    EXPECT_FALSE(shell->loadingSpinnyThing->shown());
}

TEST_F(RepairPanelTest, ARepairIsToldAndReloadedOnlyForTheTwoKnownOutcomes)
{
    if (!ready()) GTEST_SKIP();
    listings["31"] = listing({repairBatch(5, "31", 3, "Rogue Fighter", 12)});
    logIn(kPlanets);
    openPanel();
    answered();
    struct Case {
        const char* reply;
        const char* told;  // none: nothing shown, the list stays
    };
    // The first and the third reply both have status true, so it is the message that decides. An
    // unfamiliar message shows no dialog and triggers no reload, whatever its status.
    const Case cases[] = {
        {R"({"status":true,"message":"Successful repair! Your units are ready for action."})",
         RepairPanelController::kRepairedMessage},
        {R"({"status":false,"message":"The selected units are not available."})", RepairPanelController::kGoneMessage},
        {R"({"status":true,"message":"Repair queued for later."})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ASSERT_EQ(rows().size(), 1u);
        // A NodeRef tests false once its node is gone, so it can be asked after the reload, when a
        // plain pointer to the old row would dangle.
        kv::NodeRef before(rows()[0]);
        server.clearRequests();
        // This changes the answer to the repair alone; the listings keep coming from the map, so a
        // reload finds the same batch again and the next case starts with one row.
        script.set("Dev_Premium", {200, c.reply});
        client->click(before->find("Repair")->addressPath());
        answered();
        std::vector<kvtest::RecordedRequest> repairs;
        for (const auto& call : callsTo("Dev_Premium"))
            if (call.formValue("action") == "repairBatches") repairs.push_back(call);
        ASSERT_EQ(repairs.size(), 1u);
        EXPECT_EQ(repairs[0].form,
                  (kv::FormFields{
                      {"game_id", "borealis"}, {"world_id", "2"}, {"action", "repairBatches"}, {"batches", "5"}}));
        EXPECT_EQ(dialogShown(), c.told != nullptr);
        if (c.told) {
            EXPECT_EQ(dialogText(), c.told);
            // Three new listing requests, one per planet, show that the whole list is loaded again
            // and not just the planet of the repaired batch.
            EXPECT_EQ(listedPlanets().size(), 3u) << "built anew";
            EXPECT_FALSE(before) << "the old row went";
            EXPECT_EQ(rows().size(), 1u);
        } else {
            EXPECT_TRUE(listedPlanets().empty());
            EXPECT_TRUE(before == rows()[0]) << "the list stays";
        }
        shell->DisableDynamicView();
    }
}

TEST_F(RepairPanelTest, WithoutPlanetsNothingIsAskedAndNothingWaits)
{
    if (!ready()) GTEST_SKIP();
    // Logged in without a planet list, the panel has nothing to ask for, so no reply will ever
    // come to hide the loading sign. It must therefore not be left showing.
    logIn();
    openPanel();
    answered();
    EXPECT_TRUE(shown("repairView"));
    EXPECT_FALSE(shell->loadingSpinnyThing->shown());
    EXPECT_TRUE(listedPlanets().empty());
    click("closeRepairPanel");
    EXPECT_FALSE(shown("repairView"));
}

TEST_F(RepairPanelTest, RepliesOfAnEarlierRoundAddNoRows)
{
    if (!ready()) GTEST_SKIP();
    listings["31"] = listing({repairBatch(5, "31", 3, "Rogue Fighter", 12)});
    listings["32"] = listing({repairBatch(9, "32", 2, "Ballistic Turret", 4)});
    logIn(kPlanets);
    // Set after the login and before the opening, so that the three requests of the first round
    // are the ones counted and held.
    holdFirstRound = true;
    openPanel();
    // The server tells the rounds apart by the order it gets them in: the whole first round is
    // there before the second is sent.
    ASSERT_TRUE(client->runUntil([&] { return listingsSeen == kPlanets.size(); }));
    // Closed and opened again while the first round is still on its way.
    click("closeRepairPanel");
    openPanel();
    // The counter has reached three by now, so the second round is answered at once and brings one
    // row each for Aurora and Brine.
    ASSERT_TRUE(client->runUntil([&] { return rows().size() == 2; }));
    // The held replies arrive only now, after the newer round has filled the list. If they were
    // accepted, there would be four rows instead of two.
    gate.release();
    settle();
    client->frame();
    EXPECT_EQ(rows().size(), 2u) << "the first round's replies came too late";
    // Two rounds of three requests were sent; the first is ignored when its replies arrive, not
    // withdrawn beforehand.
    EXPECT_EQ(listedPlanets().size(), 6u);
}

}  // namespace
