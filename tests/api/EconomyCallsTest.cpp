// The economy calls as the server receives them.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/NetworkManager.h"
#include "shell/PlayerManager.h"
#include "support/LogCapture.h"
#include "support/ReplyScript.h"
#include "support/ScriptedClientTest.h"

namespace {

using ::testing::ElementsAreArray;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Fixture in which started() gives the session its own universe, world and race, and sent() turns
// one client call into the list of requests the server recorded for it. The tests below compare
// those requests with what a call should put on the wire.
class EconomyCallsTest : public kvtest::ScriptedClientTest {
protected:
    void started() override
    {
        // A world other than 1: every call must carry it.
        network->gameId = "draco";
        network->server = "2";
        // Among the calls tested here, GetQue is the one whose expected fields hold a race_id; the
        // 3 there comes from this assignment, not from an argument.
        if (PlayerManager::instance) PlayerManager::instance->raceId = "3";
    }

    // Runs `call` and returns the requests it sent once they are answered.
    std::vector<kvtest::RecordedRequest> sent(const std::function<void(CallbackEventHandler)>& call,
                                              bool expectReply = true)
    {
        // The callback writes to this local by reference, so when a reply is expected the function
        // waits for it before returning.
        bool answered = false;
        call([&](const kv::JsonValue&) { answered = true; });
        // Both conditions have to hold: the callback has run and idle() is true. With expectReply
        // false no callback is demanded, and settle() takes the place of the wait.
        if (expectReply)
            EXPECT_TRUE(client->runUntil([&] { return answered && idle(); }));
        else
            settle();
        // The list is copied before it is cleared. Clearing makes the next call start from an
        // empty list, so a count of 1 refers to that call alone.
        auto requests = server.requests();
        server.clearRequests();
        return requests;
    }
};

// Runs a table of calls through sent() and compares each recorded request as a whole: method name,
// HTTP verb, authorisation and field order. For example, TrainDefence with id 1, planet 42 and
// count 5 has to arrive as game_id=draco, world_id=2, defence_id=1, planet_id=42, count=5.
TEST_F(EconomyCallsTest, EachCallSendsItsMethodFormAndParametersInOrderWithTheChosenWorld)
{
    if (!ready()) GTEST_SKIP();
    // One call with what the server should see of it. Two rows may share a method: Process_Queue
    // is reached through GetQue, which adds planet and race and asks for "defence", and through
    // GetProcessQueue, which sends just the type it is given.
    struct Case {
        const char* method;
        std::function<void(CallbackEventHandler)> call;
        Fields after;  // the fields after "game_id" and "world_id"
        // True for a POST with its fields in the body, false for a GET with its fields in the
        // query.
        bool form;
    };
    // The arguments that stand for the universe and world are deliberately wrong: the calls take
    // the session's fields.
    NetworkManager& n = *network;
    // The commander ship calls have no parameters for these two, yet their requests must begin
    // with the same game_id and world_id.
    const std::string g = "x", w = "1";
    // Method names are compared exactly, including their mixed case. An argument need not reach
    // the server: ConstructBuilding gets 5 and 3, and only building_id=5 is expected. An empty id
    // is still sent, as the Sciences_Cancel row shows with process_id present and empty.
    const Case cases[] = {
        {"player_buildings_fetch",
         [&](auto cb) { n.getBuildings("tk", g, w, "42", cb); },
         {{"planet_id", "42"}},
         false},
        {"Building_Construct",
         [&](auto cb) { n.ConstructBuilding("tk", g, w, "42", 5, 3, cb); },
         {{"planet_id", "42"}, {"building_id", "5"}},
         false},
        {"Building_Cancel",
         [&](auto cb) { n.CancelBuildingUpgrade("tk", g, w, "77", cb); },
         {{"process_id", "77"}},
         false},
        {"Building_Demolish",
         [&](auto cb) { n.DemolishBuilding("tk", g, w, 9, "42", cb); },
         {{"building_id", "9"}, {"planet_id", "42"}},
         false},
        {"Upgrade_Fetch", [&](auto cb) { n.GetUpgrades("tk", g, w, "40", cb); }, {{"planet_id", "40"}}, false},
        {"Upgrade_Start",
         [&](auto cb) { n.UpgradeShip("tk", g, w, 12, "40", cb); },
         {{"ship_id", "12"}, {"planet_id", "40"}},
         false},
        {"Upgrade_Cancel", [&](auto cb) { n.CancelUpgrades("tk", g, w, "8", cb); }, {{"process_id", "8"}}, false},
        {"Player_Sciences_Fetch", [&](auto cb) { n.GetSciences("tk", g, w, "40", cb); }, {{"planet_id", "40"}}, false},
        {"Sciences_Research",
         [&](auto cb) { n.UpgradeSciences("tk", g, w, 4, "40", cb); },
         {{"science_id", "4"}, {"planet_id", "40"}},
         false},
        {"Sciences_Cancel", [&](auto cb) { n.CancelSciences("tk", g, w, "", cb); }, {{"process_id", ""}}, false},
        {"Shipyard_Ships_Fetch", [&](auto cb) { n.GetShips("tk", g, w, "42", cb); }, {{"planet_id", "42"}}, false},
        {"Shipyard_Ships_Train",
         [&](auto cb) { n.TrainShip("tk", g, w, 3, "42", 15, cb); },
         {{"ship_id", "3"}, {"planet_id", "42"}, {"count", "15"}},
         false},
        {"Shipyard_Ships_Cancel",
         [&](auto cb) { n.CancelShipTraining("tk", g, w, "5", cb); },
         {{"process_id", "5"}},
         false},
        {"Shipyard_CommanderShips_Fetch",
         [&](auto cb) { n.GetCommanderShips("tk", "42", cb); },
         {{"planet_id", "42"}},
         true},
        {"Shipyard_Commanderships_Train",
         [&](auto cb) { n.TrainCommanderShip("tk", 2, "42", cb); },
         {{"commander_ship_id", "2"}, {"planet_id", "42"}},
         true},
        {"Shipyard_Commanderships_Buy",
         [&](auto cb) { n.BuyCommanderShip("tk", 2, "42", cb); },
         {{"commander_ship_id", "2"}, {"planet_id", "42"}},
         true},
        {"Shipyard_Commanderships_Upgrade_Fetch", [&](auto cb) { n.CommanderShipUpgradeFetch("tk", cb); }, {}, true},
        {"Shipyard_Commanderships_Upgrade_Start",
         [&](auto cb) { n.StartCommanderShipUpgrade("tk", 4, "42", cb); },
         {{"commander_ship_id", "4"}, {"planet_id", "42"}},
         true},
        {"Shipyard_Commanderships_Upgrade_Buy",
         [&](auto cb) { n.BuyCommanderShipUpgrade("tk", 4, "42", cb); },
         {{"commander_ship_id", "4"}, {"planet_id", "42"}},
         true},
        {"Shipyard_Commanderships_Cancel",
         [&](auto cb) { n.CancelCommanderShip("tk", "31", cb); },
         {{"process_id", "31"}},
         true},
        {"Shipyard_Commanderships_Queue", [&](auto cb) { n.GetCommanderShipQueue("tk", cb); }, {}, true},
        {"Shipyard_Commanderships_Upgrade_Cancel",
         [&](auto cb) { n.CancelCommanderShipUpgrade("tk", "32", cb); },
         {{"process_id", "32"}},
         true},
        {"Shipyard_Commanderships_Upgrade_Queue", [&](auto cb) { n.GetCommanderShipUpgradeQueue("tk", cb); }, {}, true},
        {"Shipyard_Defence_Fetch", [&](auto cb) { n.GetDefence("tk", g, w, "42", cb); }, {{"planet_id", "42"}}, false},
        {"Shipyard_Defence_Train",
         [&](auto cb) { n.TrainDefence("tk", g, w, 1, "42", 5, cb); },
         {{"defence_id", "1"}, {"planet_id", "42"}, {"count", "5"}},
         false},
        {"Shipyard_Defence_Cancel",
         [&](auto cb) { n.CancelDefenceTrain("tk", g, w, "6", cb); },
         {{"process_id", "6"}},
         false},
        {"Process_Queue",
         [&](auto cb) { n.GetQue("tk", g, w, "42", cb); },
         {{"planet_id", "42"}, {"race_id", "3"}, {"process_type", "defence"}},
         false},
        {"Process_Queue",
         [&](auto cb) { n.GetProcessQueue("tk", g, w, "buildings", cb); },
         {{"process_type", "buildings"}},
         false},
        {"Process_Boost",
         [&](auto cb) { n.SpeedUp("tk", g, w, "77", "shipsupgrades", "0", cb); },
         {{"process_id", "77"}, {"process_type", "shipsupgrades"}, {"confirmed", "0"}},
         false},
        {"Player_Technics_Fetch",
         [&](auto cb) { n.GetAllUpgrades("tk", g, w, "40", cb); },
         {{"planet_id", "40"}},
         false},
    };
    for (const Case& c : cases) {
        auto requests = sent(c.call);
        // This has to stop the test, since front() on an empty list is undefined. It also catches
        // a call that sends a second request.
        ASSERT_EQ(requests.size(), 1u) << c.method;
        const kvtest::RecordedRequest& request = requests.front();
        // The method name is read from the query for both kinds of call, so a POST carries it in
        // its URL and not among its form fields.
        EXPECT_EQ(request.queryValue("method"), c.method);
        EXPECT_EQ(request.method, c.form ? "POST" : "GET") << c.method;
        // The colon after the scheme is part of the expected text, and the token follows as it was
        // passed.
        EXPECT_EQ(request.header("Authorization"), "Basic: tk") << c.method;
        Fields want{{"game_id", "draco"}, {"world_id", "2"}};
        want.insert(want.end(), c.after.begin(), c.after.end());
        Fields got = request.form;
        // A GET keeps the method name in the same list as its parameters, a POST does not.
        // Dropping the first query pair lets both kinds be compared with the same expected list.
        // Because the pair goes by position, a method name placed anywhere but first would make
        // the comparison fail.
        if (!c.form) {
            got = request.query;
            if (!got.empty()) got.erase(got.begin());  // "method"
        }
        // Order, number and values must all match, so a swapped pair or an extra field fails just
        // as a wrong value does.
        EXPECT_THAT(got, ElementsAreArray(want)) << c.method;
    }
}

// Zero and a negative count are refused before any request is made. The caller gets no callback in
// that case, so code that waits for one would wait for ever.
TEST_F(EconomyCallsTest, ADefenceOrderOfNoUnitsSendsNothingAndNeverCallsBack)
{
    if (!ready()) GTEST_SKIP();
    // Created before the first call so that the messages of both counts are captured.
    kvtest::LogCapture log;
    for (int count : {0, -3}) {
        bool called = false;
        network->TrainDefence("tk", network->gameId, network->server, 1, "42", count,
                              [&](const kv::JsonValue&) { called = true; });
        settle();
        // Moves the client on by a second after settling, so that a callback that was merely
        // delayed would show up too.
        client->advance(1);
        EXPECT_FALSE(called) << count;
    }
    // Nothing clears the list between the two counts, so this one check covers both.
    EXPECT_TRUE(server.requests().empty());
    // One message for each refused count: -3 logs the same text as 0.
    EXPECT_EQ(log.count("ERROR COUNT IS 0"), 2);
}

// Without encoding, this id would split into process_id=7 and a further world_id=9. The server has
// to read the whole text back as one process_id, while world_id remains the session's 2 even
// though the call was given empty strings for universe and world.
TEST_F(EconomyCallsTest, TheIdsGoEncodedSoThatAValueCannotAddAParameter)
{
    if (!ready()) GTEST_SKIP();
    auto requests = sent([&](auto cb) { network->CancelBuildingUpgrade("tk", "", "", "7&world_id=9", cb); });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().queryValue("process_id"), "7&world_id=9");
    EXPECT_EQ(requests.front().queryValue("world_id"), "2");
}

}  // namespace
