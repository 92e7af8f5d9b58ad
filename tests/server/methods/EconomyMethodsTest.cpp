// The demo universe's economy through HTTP as the client calls it: orders, queues, settlement in
// time order, cancels and refunds, the boost, and every refusal.
#include <string>

#include <gtest/gtest.h>

#include "server/core/TimeText.h"
#include "server/rules/ItemRules.h"
#include "server/rules/Production.h"
#include "server/support/GameServerFixture.h"

namespace {

using kvs::PlanetStock;
using kvstest::ordered_json;

// Every test plays one freshly created account over HTTP and steers the rest from outside: stock,
// levels and credits are written straight into the database, and time moves when clock_ is
// advanced. Expected amounts can therefore be exact, since between two calls without an advance no
// game time passes.
class EconomyMethodsTest : public kvstest::GameServerFixture {
protected:
    void SetUp() override
    {
        // createAccount and token belong to the base fixture, so its SetUp has to come before
        // them.
        GameServerFixture::SetUp();
        me = createAccount("andromeda", 1, "Builder", "builder-password");
        tok = token("andromeda", 1, "Builder", "builder-password");
    }

    // Params is a multimap, so a key given here that is also one of the two fixed ones would be
    // sent twice, not replaced.
    httplib::Params with(std::initializer_list<std::pair<const std::string, std::string>> extra) const
    {
        httplib::Params params = {{"game_id", "andromeda"}, {"world_id", "1"}};
        for (const auto& [key, value] : extra) params.emplace(key, value);
        return params;
    }
    std::string planet() const { return std::to_string(me.planetId); }
    // Returns the raw text, so a test can compare a whole reply, wording and key order included.
    // tok is read at the time of the call, which is why assigning a new token after a lapsed
    // session is enough.
    std::string call(const std::string& method, std::initializer_list<std::pair<const std::string, std::string>> extra)
    {
        return getText("andromeda", method, with(extra), tok);
    }
    // The POST counterpart of call. It expects status 200 for refusals as well, since form calls
    // report those in the body.
    std::string form(const std::string& method, std::initializer_list<std::pair<const std::string, std::string>> extra)
    {
        return postText("andromeda", method, with(extra), tok, 200);
    }
    // Takes the first entry of the planet list as the player's planet. Fetching it after an
    // advance also shows the stock with the production up to now.
    ordered_json home() { return andromeda("Player_Planets_Fetch", tok).begin().value(); }
    // Overwrites the three amounts without going through any order or refund, so no points or
    // processes change with it.
    void setStock(int metal, int crystal, int gas)
    {
        execute("UPDATE planets SET metal = " + std::to_string(metal) + ", crystal = " + std::to_string(crystal) +
                ", gas = " + std::to_string(gas) + " WHERE id = " + planet());
    }
    // INSERT OR REPLACE makes this work both for a building the planet already has and for one it
    // lacks. It skips costs, requirements and the queue.
    void setLevel(int building, int level)
    {
        execute("INSERT OR REPLACE INTO planet_buildings (planet_id, building_id, level) VALUES (" + planet() + ", " +
                std::to_string(building) + ", " + std::to_string(level) + ")");
    }
    // The end lies far beyond any time these tests advance the clock to, so premium does not run
    // out in the middle of one.
    void premium() { execute("UPDATE accounts SET premium_until = 4000000000 WHERE id = " + std::to_string(me.id)); }
    // The list is keyed by the building id as text, so building 1 is read as ["1"].
    ordered_json buildingsList()
    {
        return ordered_json::parse(call("player_buildings_fetch", {{"planet_id", planet()}}));
    }

    Account me;
    std::string tok;
};

// The hour is checked in two parts: 161 s at the old mine level, then 3600 - 161 = 3439 s at the
// new one. Nothing is requested between the order and the end of the hour, so the server has to
// work out the change of rate afterwards.
TEST_F(EconomyMethodsTest, AMineFinishingMidwayRaisesTheProductionAfterIt)
{
    // Has to match what a new account's planet holds, because the expected amounts below are
    // computed from it.
    PlanetStock start{1000, 1000, 500, 100};
    std::string order = call("Building_Construct", {{"planet_id", planet()}, {"building_id", "1"}});
    auto accepted = ordered_json::parse(order);
    ASSERT_EQ(accepted.value("success", false), true) << order;
    // The new planet already has this mine at level 1, as the map of levels further down says, so
    // the order is for level 2.
    EXPECT_EQ(accepted["process"].value("level", 0), 2);
    // Level 2 of Metal Mine #1 costs 60 × 1.5 = 90 metal and 22 crystal, and takes 112 × 3600 / 2500 s.
    const std::int64_t buildTime = 161;
    auto queue = ordered_json::parse(call("Process_Queue", {{"process_type", "buildings"}}));
    ASSERT_EQ(queue["processes"].size(), 1u);
    // The 112 is 90 + 22, and 112 × 3600 / 2500 = 161.28, of which the whole seconds count.
    EXPECT_EQ(queue["processes"][0].value("time_left", 0), buildTime);

    auto listed = buildingsList()["1"];
    EXPECT_EQ(listed.value("level", 0), 2) << "the level being built";
    // Compared as JSON values, a number 1 is not equal to true, so this also fixes the type that
    // is sent.
    EXPECT_EQ(listed["in_progress"], true) << "a JSON boolean";
    EXPECT_EQ(listed.value("can_be_demolished", true), false);

    clock_->advance(3600);
    auto after = home();
    // Levels by building id. The two maps differ in the mine alone, so any difference in the
    // amounts comes from its level.
    std::map<int, int> before{{1, 1}, {4, 1}, {8, 1}}, raised{{1, 2}, {4, 1}, {8, 1}};
    PlanetStock paid = start;
    // The price leaves the stock when the order is accepted, not when the building is finished, so
    // both parts of the hour start from the paid stock.
    paid.metal -= 90;
    paid.crystal -= 22;
    // The first part's result is the second part's starting stock. Keeping the unrounded value
    // between them avoids losing a fraction at the changeover.
    PlanetStock atFinish = kvs::Production(before, 0, 0).advance(paid, buildTime);
    PlanetStock expected = kvs::Production(raised, 0, 0).advance(atFinish, 3600 - buildTime);
    PlanetStock unchanged = kvs::Production(before, 0, 0).advance(paid, 3600);
    // Guards the test itself: if both ways of computing gave the same whole number, the checks
    // below could not tell a change of rate at 161 s from an hour at the old level.
    ASSERT_NE(static_cast<std::int64_t>(expected.metal), static_cast<std::int64_t>(unchanged.metal));
    EXPECT_EQ(after.value("metal", 0), static_cast<std::int64_t>(expected.metal));
    EXPECT_EQ(after.value("crystal", 0), static_cast<std::int64_t>(expected.crystal));
    EXPECT_EQ(buildingsList()["1"].value("level", 0), 2);
    EXPECT_EQ(buildingsList()["1"]["in_progress"], false);
    // The points equal the resources the finished level cost: 90 metal + 22 crystal = 112.
    EXPECT_EQ(queryInt("SELECT resource_points FROM accounts WHERE id = " + std::to_string(me.id)), 112);
}

// One order fits without premium and the second is refused; once premium is set, the same queue
// takes two more and refuses the fourth.
TEST_F(EconomyMethodsTest, QueuesHoldOneProcessOrThreeWithPremium)
{
    // Plenty of stock, so that a refusal below can only be about the queue.
    setStock(100000, 100000, 100000);
    EXPECT_NE(call("Building_Construct", {{"planet_id", planet()}, {"building_id", "1"}}).find("\"success\":true"),
              std::string::npos);
    EXPECT_EQ(call("Building_Construct", {{"planet_id", planet()}, {"building_id", "4"}}),
              R"({"message":"The building queue is full."})");
    premium();
    EXPECT_NE(call("Building_Construct", {{"planet_id", planet()}, {"building_id", "4"}}).find("\"success\":true"),
              std::string::npos);
    // The same building twice: the second order builds the level after the first.
    auto again = ordered_json::parse(call("Building_Construct", {{"planet_id", planet()}, {"building_id", "1"}}));
    // The level counts from what is already queued: the planet has 1, the first order is for 2, so
    // this one is for 3.
    EXPECT_EQ(again["process"].value("level", 0), 3);
    EXPECT_EQ(call("Building_Construct", {{"planet_id", planet()}, {"building_id", "8"}}),
              R"({"message":"The building queue is full."})");
    auto queue = ordered_json::parse(call("Process_Queue", {{"process_type", "buildings"}}))["processes"];
    ASSERT_EQ(queue.size(), 3u);
    // Each starts when the one before it ends.
    EXPECT_EQ(queue[1].value("start_time", ""), queue[0].value("end_time", "?"));
    // The two defaults differ on purpose: if both times were missing from the reply, equal
    // defaults would let the check pass.
    EXPECT_EQ(queue[2].value("start_time", ""), queue[1].value("end_time", "?"));
}

// Covers both sorts of refund: a building order is undone as a whole, while a ship order gives
// back just the units not yet delivered.
TEST_F(EconomyMethodsTest, CancellingRefundsWhatIsUndeliveredAndMovesTheLaterProcessesUp)
{
    setStock(100000, 100000, 100000);
    // Without premium the second order would be refused and there would be nothing to move up.
    premium();
    auto first = ordered_json::parse(call("Building_Construct", {{"planet_id", planet()}, {"building_id", "4"}}));
    call("Building_Construct", {{"planet_id", planet()}, {"building_id", "1"}});
    auto queue = ordered_json::parse(call("Process_Queue", {{"process_type", "buildings"}}))["processes"];
    // time_left runs to the process's own end and so includes the wait for the one before it. If
    // the first ends in 100 s and the second in 261 s, the second itself takes 161 s.
    std::int64_t secondLeft = queue[1].value("time_left", 0);
    std::int64_t firstLeft = queue[0].value("time_left", 0);
    clock_->advance(10);
    std::string id = std::to_string(first["process"].value("id", 0));
    EXPECT_EQ(call("Building_Cancel", {{"process_id", id}}), R"({"success":true})");
    // The process is gone after the first cancel, so the same id is refused and cannot be refunded
    // twice.
    EXPECT_EQ(call("Building_Cancel", {{"process_id", id}}), R"({"success":false,"message":"Not your process."})");
    queue = ordered_json::parse(call("Process_Queue", {{"process_type", "buildings"}}))["processes"];
    ASSERT_EQ(queue.size(), 1u);
    // The 10 s that passed do not shorten it: the second had not begun, so its full duration
    // remains, counted from now.
    EXPECT_EQ(queue[0].value("time_left", 0), secondLeft - firstLeft) << "it starts now instead of after the first";
    EXPECT_EQ(buildingsList()["4"].value("level", 0), 1) << "the level the planet has";

    // Units: two of five fighters are delivered, the other three are refunded.
    setLevel(19, 1);
    // Sets the stock back to a round amount after the building orders, enough for five fighters at
    // 3,000 metal and 1,000 crystal.
    setStock(100000, 100000, 100000);
    auto ships =
        ordered_json::parse(call("Shipyard_Ships_Train", {{"planet_id", planet()}, {"ship_id", "3"}, {"count", "5"}}));
    ASSERT_EQ(ships.value("success", false), true) << ships.dump();
    EXPECT_EQ(ships["process"].value("count", 0), 5);
    // The time for one fighter, from its price and the shipyard level set above. Taking it from
    // the rules keeps the test right if the formula changes.
    std::int64_t unit = kvs::ItemRules::unitSeconds({3000, 1000, 0}, 1);
    // One second into the third fighter: two are complete, and the third is under way but not
    // delivered.
    clock_->advance(2 * unit + 1);
    auto fleet = ordered_json::parse(call("Shipyard_Ships_Fetch", {{"planet_id", planet()}}));
    EXPECT_EQ(fleet["ships"]["3"].value("available", -1), 2);
    // Read after the advance and before the cancel. The clock stands still from here on, so the
    // difference below is the refund alone, without production.
    std::int64_t metal = home().value("metal", 0);
    EXPECT_EQ(call("Shipyard_Ships_Cancel", {{"process_id", std::to_string(ships["process"].value("id", 0))}}),
              R"({"success":true})");
    // The fighter already begun is refunded in full with the two not started: 3 × 3,000 = 9,000
    // metal.
    EXPECT_EQ(home().value("metal", 0) - metal, 3 * 3000);
    // The cancel must not take back the two that were delivered.
    fleet = ordered_json::parse(call("Shipyard_Ships_Fetch", {{"planet_id", planet()}}));
    EXPECT_EQ(fleet["ships"]["3"].value("available", -1), 2);
}

// A client may repeat a cancel late. If a new process could take over the id of a deleted one,
// that repeat would cancel the wrong order.
TEST_F(EconomyMethodsTest, ACancelledProcesssIdNeverNamesALaterProcess)
{
    setStock(100000, 100000, 100000);
    // The default's type decides the type read, so std::int64_t{0} keeps a large id whole. A
    // refused order has no "process", and value() on the resulting null throws, which fails the
    // test.
    auto construct = [&] {
        auto reply = ordered_json::parse(call("Building_Construct", {{"planet_id", planet()}, {"building_id", "4"}}));
        return reply["process"].value("id", std::int64_t{0});
    };
    std::int64_t first = construct();
    // The case has to be the newest row: SQLite without AUTOINCREMENT picks the highest id plus
    // one, so deleting the highest is what would let its id come back.
    ASSERT_EQ(queryInt("SELECT MAX(id) FROM processes"), first) << "the newest process";
    EXPECT_EQ(call("Building_Cancel", {{"process_id", std::to_string(first)}}), R"({"success":true})");

    std::int64_t second = construct();
    // Greater, not merely different, so that ids keep growing past deleted rows.
    EXPECT_GT(second, first);
    EXPECT_EQ(call("Building_Cancel", {{"process_id", std::to_string(first)}}),
              R"({"success":false,"message":"Not your process."})")
        << "a late second cancel of the first";
    auto queue = ordered_json::parse(call("Process_Queue", {{"process_type", "buildings"}}))["processes"];
    ASSERT_EQ(queue.size(), 1u) << "the later process goes on";
    EXPECT_EQ(queue[0].value("id", std::int64_t{0}), second);
}

// First the price rule alone, then a boost over HTTP: the question, the refusals, the payment and
// the result.
TEST_F(EconomyMethodsTest, TheBoostCostsACreditPerStartedTenMinutesAndFinishesTheProcess)
{
    struct Case {
        std::int64_t seconds, credits;
    };
    // The price is the seconds divided by 600, rounded up, and at least 1: 600 s cost 1, 601 s
    // cost 2, and 0 s still cost 1.
    for (const Case& c : {Case{1, 1}, Case{600, 1}, Case{601, 2}, Case{3600, 6}, Case{0, 1}})
        EXPECT_EQ(kvs::ItemRules::boostPrice(c.seconds), c.credits) << c.seconds;

    setStock(100000, 100000, 100000);
    // With level 9 in place the order is for level 10, which the boost has to leave on the planet.
    setLevel(1, 9);
    auto order = ordered_json::parse(call("Building_Construct", {{"planet_id", planet()}, {"building_id", "1"}}));
    std::string id = std::to_string(order["process"].value("id", 0));
    auto queue = ordered_json::parse(call("Process_Queue", {{"process_type", "buildings"}}))["processes"];
    // The clock is not moved until the boost is paid, so this time and the price taken from it
    // hold for every reply below.
    std::int64_t left = queue[0].value("time_left", 0);
    std::string price = std::to_string(kvs::ItemRules::boostPrice(left));
    // With confirmed 0 the call only asks. The process stays in the queue and can still be boosted
    // further down.
    EXPECT_EQ(call("Process_Boost", {{"process_id", id}, {"process_type", "buildings"}, {"confirmed", "0"}}),
              R"({"success":true,"message":"This process will take )" + kvs::TimeText::duration(left) +
                  " more. Finish it now for " + price + R"( credits?"})");
    // The type has to fit the process: a building order's id asked for as ships is refused as if
    // it were someone else's.
    EXPECT_EQ(call("Process_Boost", {{"process_id", id}, {"process_type", "ships"}, {"confirmed", "0"}}),
              R"({"success":false,"message":"Not your process."})");
    execute("UPDATE accounts SET credits = 0 WHERE id = " + std::to_string(me.id));
    EXPECT_EQ(call("Process_Boost", {{"process_id", id}, {"process_type", "buildings"}, {"confirmed", "1"}}),
              R"({"success":false,"message":"You do not have enough Credits in your account."})");
    execute("UPDATE accounts SET credits = 50 WHERE id = " + std::to_string(me.id));
    EXPECT_EQ(call("Process_Boost", {{"process_id", id}, {"process_type", "buildings"}, {"confirmed", "1"}}),
              R"({"success":true,"message":"The process is finished. )" + price + R"( credits were spent."})");
    // Exactly the price is taken: neither the question nor the refused attempts cost anything.
    EXPECT_EQ(queryInt("SELECT credits FROM accounts WHERE id = " + std::to_string(me.id)), 50 - std::stoi(price));
    // No time has passed since the order, so the level can only come from the boost.
    EXPECT_EQ(buildingsList()["1"].value("level", 0), 10);
    EXPECT_EQ(buildingsList()["1"]["in_progress"], false);

    // A thousand solar satellites take 1,440 s each: the question names all 400 hours.
    setLevel(19, 1);
    setStock(10000000, 10000000, 10000000);
    auto satellites = ordered_json::parse(
        call("Shipyard_Ships_Train", {{"planet_id", planet()}, {"ship_id", "13"}, {"count", "1000"}}));
    ASSERT_EQ(satellites.value("success", false), true) << satellites.dump();
    auto question =
        ordered_json::parse(call("Process_Boost", {{"process_id", std::to_string(satellites["process"].value("id", 0))},
                                                   {"process_type", "ships"},
                                                   {"confirmed", "0"}}));
    // 1,000 × 1,440 s = 1,440,000 s, which is 400 hours and, at 600 s a credit, 2,400 credits. The
    // hours are not folded into days.
    EXPECT_EQ(question.value("message", ""), "This process will take 400:00:00 more. Finish it now for 2400 credits?");
}

// The replies are compared as whole texts, because their shape differs from method to method: some
// carry "success":false, some just a message or an error.
TEST_F(EconomyMethodsTest, EveryRefusalSaysWhy)
{
    // An empty stock shows which check comes first: an order that lacks both requirements and
    // resources is refused for its requirements.
    setStock(0, 0, 0);
    // Used for both tables below; params holds just what the case adds to the universe and world.
    struct Case {
        std::string method;
        httplib::Params params;
        std::string reply;
    };
    const std::string p = planet();
    // The order of the checks matters to these cases. The planet has no shipyard yet, but a count
    // of 0 or 10001 is refused for the count, and only a valid count of 2 gets as far as the
    // requirements. Building 18 is unknown to Building_Construct, while Building_Demolish gives it
    // the same answer as building 6.
    const Case urlCases[] = {
        {"Building_Construct", {{"planet_id", p}, {"building_id", "1"}}, R"({"message":"Not enough resources."})"},
        {"Building_Construct", {{"planet_id", p}, {"building_id", "2"}}, R"({"message":"Requirements not met."})"},
        {"Building_Construct",
         {{"planet_id", p}, {"building_id", "18"}},
         R"({"success":false,"message":"Unknown building."})"},
        {"Building_Construct",
         {{"planet_id", "999999"}, {"building_id", "1"}},
         R"({"success":false,"message":"Not your planet."})"},
        {"Building_Demolish",
         {{"planet_id", p}, {"building_id", "6"}},
         R"({"error":"This building cannot be demolished."})"},
        {"Building_Demolish",
         {{"planet_id", p}, {"building_id", "18"}},
         R"({"error":"This building cannot be demolished."})"},
        {"Building_Demolish", {{"planet_id", "999999"}, {"building_id", "1"}}, R"({"error":"Not your planet."})"},
        {"Building_Demolish", {{"planet_id", p}}, R"({"error":"Missing parameter building_id"})"},
        {"Sciences_Research", {{"planet_id", p}, {"science_id", "1"}}, R"({"message":"Requirements not met."})"},
        {"Upgrade_Fetch", {{"planet_id", p}}, R"({"error":"An error occured"})"},
        {"Shipyard_Defence_Fetch", {{"planet_id", p}}, R"({"error":"SHIPYARD_IS_REQUIRED"})"},
        {"Shipyard_Ships_Train",
         {{"planet_id", p}, {"ship_id", "3"}, {"count", "0"}},
         R"({"message":"You can order 1 to 10,000 units at a time."})"},
        {"Shipyard_Ships_Train",
         {{"planet_id", p}, {"ship_id", "3"}, {"count", "10001"}},
         R"({"message":"You can order 1 to 10,000 units at a time."})"},
        {"Shipyard_Ships_Train",
         {{"planet_id", p}, {"ship_id", "3"}, {"count", "many"}},
         R"({"success":false,"message":"Parameter count is not a number"})"},
        {"Shipyard_Ships_Train",
         {{"planet_id", p}, {"ship_id", "3"}, {"count", "2"}},
         R"({"message":"Requirements not met."})"},
        {"Process_Boost",
         {{"process_id", "5"}, {"process_type", "mines"}, {"confirmed", "0"}},
         R"({"success":false,"message":"Unknown process type."})"},
    };
    for (const Case& c : urlCases) {
        httplib::Params params = {{"game_id", "andromeda"}, {"world_id", "1"}};
        params.insert(c.params.begin(), c.params.end());
        EXPECT_EQ(getText("andromeda", c.method, params, tok), c.reply) << c.method;
    }

    // With a shipyard, a lab and plenty of everything but energy and population.
    setLevel(19, 2);
    setLevel(20, 3);
    // Resets the empty stock from above, so that the refusals below cannot be about resources.
    setStock(1000000, 1000000, 1000000);
    EXPECT_EQ(call("Sciences_Research", {{"planet_id", p}, {"science_id", "6"}}),
              R"({"message":"Requirements not met."})");
    // Unlike science 6 just above, science 7 has its requirements met with these buildings and
    // gets as far as the energy check.
    EXPECT_EQ(call("Sciences_Research", {{"planet_id", p}, {"science_id", "7"}}),
              R"({"message":"Not enough energy."})");
    // 201 fighters cost 603,000 metal and 201,000 crystal, which the stock covers, so the
    // population is what stops them.
    EXPECT_EQ(call("Shipyard_Ships_Train", {{"planet_id", p}, {"ship_id", "3"}, {"count", "201"}}),
              R"({"message":"Not enough free population."})");
    // The first shield is accepted and stays in the queue, since the clock does not move. The next
    // order has to count it although it is not built yet.
    EXPECT_NE(call("Shipyard_Defence_Train", {{"planet_id", p}, {"defence_id", "6"}, {"count", "1"}}).find("true"),
              std::string::npos);
    // Makes room for another order, so that the second shield meets the rule about shields and not
    // a full queue.
    premium();
    EXPECT_EQ(call("Shipyard_Defence_Train", {{"planet_id", p}, {"defence_id", "6"}, {"count", "1"}}),
              R"({"message":"Only one shield of each kind per planet."})");
    // Upgrade_Fetch answered with an error before this building existed; with it, the order gets
    // as far as the upgrade points, of which a new account has too few.
    setLevel(21, 1);
    EXPECT_EQ(call("Upgrade_Start", {{"planet_id", p}, {"ship_id", "3"}}),
              R"({"message":"Not enough upgrade points."})");

    // Form calls: refusals in the form shape, with no word the client takes for an accepted order.
    const Case formCases[] = {
        {"Shipyard_Commanderships_Train",
         {{"planet_id", p}, {"commander_ship_id", "2"}},
         R"({"isSystemError":false,"message":"Requirements not met."})"},
        {"Shipyard_Commanderships_Buy",
         {{"planet_id", p}, {"commander_ship_id", "1"}},
         R"({"isSystemError":false,"message":"You do not have enough Credits in your account. You can purchase Credits in the store."})"},
        {"Shipyard_Commanderships_Upgrade_Start",
         {{"planet_id", p}, {"commander_ship_id", "1"}},
         R"({"isSystemError":false,"message":"This commander ship cannot be upgraded now."})"},
        {"Shipyard_Commanderships_Cancel",
         {{"process_id", "77"}},
         R"({"isSystemError":false,"message":"Not your process."})"},
        {"Shipyard_Commanderships_Train",
         {{"planet_id", p}, {"commander_ship_id", "13"}},
         R"({"isSystemError":false,"message":"Unknown commander ship."})"},
    };
    // Less than commander ship 1 costs, so the Buy case is refused for its credits.
    execute("UPDATE accounts SET credits = 5 WHERE id = " + std::to_string(me.id));
    for (const Case& c : formCases) {
        httplib::Params params = {{"game_id", "andromeda"}, {"world_id", "1"}};
        params.insert(c.params.begin(), c.params.end());
        std::string text = postText("andromeda", c.method, params, tok, 200);
        EXPECT_EQ(text, c.reply) << c.method;
        // The word must not appear at all: even "success":false, which some of the URL calls send,
        // would fail here.
        EXPECT_EQ(text.find("success"), std::string::npos) << c.method;
    }
}

// Follows two ships: number 2 is trained for resources and waited for, number 1 is bought with
// credits. Then an upgrade is started and cancelled.
TEST_F(EconomyMethodsTest, CommanderShipsAreTrainedBoughtAndUpgradedAsFormCalls)
{
    // Level 3 is just enough for ship 2 and too low for ship 3, which the two checks of
    // can_be_started rely on.
    setLevel(19, 3);
    setStock(500000, 500000, 500000);
    std::string p = planet();
    std::string list = form("Shipyard_CommanderShips_Fetch", {{"planet_id", p}});
    // A plain list must not contain the word either; in the form calls it marks an accepted order.
    EXPECT_EQ(list.find("success"), std::string::npos);
    auto ships = ordered_json::parse(list)["commanderShips"];
    ASSERT_EQ(ships.size(), 12u);
    // Comparing vectors checks the order of the keys as well as their names, so a new field has to
    // be added here in its place.
    EXPECT_EQ(kvstest::keysOf(ships["1"]),
              (std::vector<std::string>{"id", "name", "is_built", "is_available", "is_dead", "in_queue",
                                        "can_be_started", "build", "repair"}));
    EXPECT_EQ(ships["2"]["can_be_started"], true) << "Shipyard 3 for ship 2";
    EXPECT_EQ(ships["3"]["can_be_started"], false);
    EXPECT_EQ(ships["2"]["build"].value("credits", 0), 20);

    EXPECT_EQ(form("Shipyard_Commanderships_Train", {{"planet_id", p}, {"commander_ship_id", "2"}}),
              R"({"success":true,"message":"Commander ship ordered."})");
    auto queue = ordered_json::parse(form("Shipyard_Commanderships_Queue", {}))["processes"];
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].value("commander_ship_id", 0), 2);
    EXPECT_EQ(queue[0].value("time_left", 0), 7200);
    ships = ordered_json::parse(form("Shipyard_CommanderShips_Fetch", {{"planet_id", p}}))["commanderShips"];
    EXPECT_EQ(ships["2"]["in_queue"], true);
    // Advances by exactly the time left, so a process whose end is the present second has to count
    // as finished.
    clock_->advance(7200);
    tok = token("andromeda", 1, "Builder", "builder-password");  // the session lapsed meanwhile
    ships = ordered_json::parse(form("Shipyard_CommanderShips_Fetch", {{"planet_id", p}}))["commanderShips"];
    EXPECT_EQ(ships["2"]["is_built"], true);
    EXPECT_EQ(ships["2"]["in_queue"], false);

    // The same reply as for training, but paid in credits, and no clock advance is needed before
    // the ship is of use below.
    EXPECT_EQ(form("Shipyard_Commanderships_Buy", {{"planet_id", p}, {"commander_ship_id", "1"}}),
              R"({"success":true,"message":"Commander ship ordered."})");
    EXPECT_EQ(queryInt("SELECT credits FROM accounts WHERE id = " + std::to_string(me.id)), 40);
    // Possible because ship 2 is built; a player without the ship is refused this order.
    EXPECT_EQ(form("Shipyard_Commanderships_Upgrade_Start", {{"planet_id", p}, {"commander_ship_id", "2"}}),
              R"({"success":true,"message":"Upgrade ordered."})");
    auto upgrades = ordered_json::parse(form("Shipyard_Commanderships_Upgrade_Fetch", {}))["upgrades"];
    EXPECT_EQ(upgrades["2"]["in_progress"], true);
    // Ship 1 can be upgraded at once, so the purchase delivered it without a wait.
    EXPECT_EQ(upgrades["1"]["can_be_started"], true);
    auto running = ordered_json::parse(form("Shipyard_Commanderships_Upgrade_Queue", {}))["processes"];
    ASSERT_EQ(running.size(), 1u);
    // The reply to the start carries no process, so the id has to be fetched from the queue.
    EXPECT_EQ(
        form("Shipyard_Commanderships_Upgrade_Cancel", {{"process_id", std::to_string(running[0].value("id", 0))}}),
        R"({"success":true})");
    upgrades = ordered_json::parse(form("Shipyard_Commanderships_Upgrade_Fetch", {}))["upgrades"];
    EXPECT_EQ(upgrades["2"]["in_progress"], false);
}

// Checks the data the demo account is set up with: each of these lists must have something to show
// at the first login.
TEST_F(EconomyMethodsTest, TheDemoPlayerHasEveryListToPlayWith)
{
    std::string ace = demoToken();
    auto planets = andromeda("Player_Planets_Fetch", ace);
    // The first planet listed is taken as home; the ships and turrets checked below have to be
    // stationed there.
    std::string homeId = std::to_string(planets.begin().value().value("id", 0));
    httplib::Params onHome = {{"game_id", "andromeda"}, {"world_id", "1"}, {"planet_id", homeId}};
    auto ships = get("andromeda", "Shipyard_Ships_Fetch", onHome, ace, 200);
    EXPECT_GT(ships["ships"]["3"].value("available", 0), 0) << "fighters at home";
    auto defences = get("andromeda", "Shipyard_Defence_Fetch", onHome, ace, 200);
    EXPECT_GT(defences["defences"]["1"].value("available", 0), 0) << "turrets on the planet";
    auto upgrades = get("andromeda", "Upgrade_Fetch", onHome, ace, 200);
    // This reply is a bare array, while the other lists sit under a key. An error would be an
    // object, so the type is checked before the size.
    ASSERT_TRUE(upgrades.is_array()) << upgrades.dump();
    EXPECT_EQ(upgrades.size(), 13u);
    auto sciences = get("andromeda", "Player_Sciences_Fetch", onHome, ace, 200);
    EXPECT_EQ(sciences["sciences"].size(), 22u);
    auto queue = get("andromeda", "Process_Queue",
                     {{"game_id", "andromeda"}, {"world_id", "1"}, {"process_type", "buildings"}}, ace, 200);
    ASSERT_EQ(queue["processes"].size(), 1u) << "one building under way";
    EXPECT_GT(queue["processes"][0].value("time_left", 0), 0);
}

}  // namespace

// Two queued levels of one item, for each kind of level: what a boost of the later one and a cancel
// of the earlier one leave, in levels, resources and upgrade points.
class QueuedLevelsTest : public EconomyMethodsTest {
protected:
    // One row drives the same test for buildings, sciences and ship upgrades. levelQuery is left
    // open at its end, and levelOf appends the owner's id.
    struct Kind {
        const char* order;
        const char* cancel;
        const char* type;
        const char* key;
        const char* levelQuery;
        const char* other;  // another item of the same queue
    };
    // All three rows watch item 1. COALESCE(MAX(level), 0) yields 0 for a science or upgrade that
    // has no row yet; the building query can do without it, as SetUp gives building 1 a row.
    static std::vector<Kind> kinds()
    {
        return {{"Building_Construct", "Building_Cancel", "buildings", "building_id",
                 "SELECT level FROM planet_buildings WHERE building_id = 1 AND planet_id = ", "4"},
                {"Sciences_Research", "Sciences_Cancel", "sciences", "science_id",
                 "SELECT COALESCE(MAX(level), 0) FROM account_sciences WHERE science_id = 1 AND account_id = ", "2"},
                {"Upgrade_Start", "Upgrade_Cancel", "shipsupgrades", "ship_id",
                 "SELECT COALESCE(MAX(level), 0) FROM ship_upgrades WHERE ship_id = 1 AND account_id = ", "3"}};
    }
    // The base SetUp comes first, since the helpers after it need the account's ids. Premium is
    // required because the tests queue up to three orders of one kind at once.
    void SetUp() override
    {
        EconomyMethodsTest::SetUp();
        premium();
        setStock(1000000, 1000000, 1000000);
        setLevel(1, 9);
        setLevel(8, 20);
        setLevel(20, 1);
        setLevel(21, 1);
        // Credits pay for the boosts and points for the ship upgrades; a new account has too few
        // points to order one.
        execute("UPDATE accounts SET credits = 1000, upgrade_points = 100 WHERE id = " + std::to_string(me.id));
    }
    int levelOf(const Kind& kind)
    {
        // Building levels belong to the planet, sciences and ship upgrades to the account.
        std::string owner = std::string(kind.type) == "buildings" ? planet() : std::to_string(me.id);
        return static_cast<int>(queryInt(kind.levelQuery + owner));
    }
    // Orders one level and returns the process id. The reply is checked first, so a refusal is
    // reported with its text before reading the missing process throws.
    std::int64_t order(const Kind& kind, const std::string& item = "1")
    {
        auto reply = ordered_json::parse(call(kind.order, {{"planet_id", planet()}, {kind.key, item}}));
        EXPECT_EQ(reply.value("success", false), true) << kind.order << " " << reply.dump();
        return reply["process"].value("id", std::int64_t{0});
    }
    std::size_t queued(const Kind& kind)
    {
        return ordered_json::parse(call("Process_Queue", {{"process_type", kind.type}}))["processes"].size();
    }
    // Long past every queued end; the session has lapsed meanwhile, so log in again.
    void passLongTime()
    {
        clock_->advance(100000);
        tok = token("andromeda", 1, "Builder", "builder-password");
    }
    std::int64_t points()
    {
        return queryInt("SELECT upgrade_points FROM accounts WHERE id = " + std::to_string(me.id));
    }
};

// For building 1 the levels run 9, then 10 and 11 queued: boosting 11 must leave 11 on the planet,
// and the next order must be for 12.
TEST_F(QueuedLevelsTest, BoostingTheLaterLevelFinishesBothAndTheNextOrderIsTheLevelAfter)
{
    for (const Kind& kind : kinds()) {
        int before = levelOf(kind);
        order(kind);
        std::int64_t later = order(kind);
        std::string boost = call(
            "Process_Boost", {{"process_id", std::to_string(later)}, {"process_type", kind.type}, {"confirmed", "1"}});
        EXPECT_NE(boost.find("The process is finished."), std::string::npos) << boost;
        EXPECT_EQ(levelOf(kind), before + 2) << kind.type << ": both paid levels stand";
        EXPECT_EQ(queued(kind), 0u) << kind.type;
        passLongTime();
        // If the earlier process were still around, its end would now either add a level or set
        // the level back to its own.
        EXPECT_EQ(levelOf(kind), before + 2) << kind.type << ": the earlier level's end adds nothing more";
        auto next = ordered_json::parse(call(kind.order, {{"planet_id", planet()}, {kind.key, "1"}}));
        EXPECT_EQ(next["process"].value("level", 0), before + 3) << kind.type;
        // Lets the third order finish before the next kind begins.
        passLongTime();
    }
}

// A later level builds on the earlier one. With level 9 and orders for 10 and 11, cancelling 10
// while keeping 11 would give a level whose step before it was never paid for.
TEST_F(QueuedLevelsTest, CancellingTheEarlierLevelCancelsAndRefundsTheLaterOnesToo)
{
    for (const Kind& kind : kinds()) {
        int before = levelOf(kind);
        // Taken before the orders. The clock stands still until the amounts are compared, so no
        // production can hide a missing or doubled refund.
        auto stock = home();
        std::int64_t pointsBefore = points();
        std::int64_t earlier = order(kind);
        order(kind);
        // Another item between them stays in the queue and moves up.
        std::int64_t other = order(kind, kind.other);
        EXPECT_EQ(call(kind.cancel, {{"process_id", std::to_string(earlier)}}), R"({"success":true})") << kind.type;
        auto queue = ordered_json::parse(call("Process_Queue", {{"process_type", kind.type}}))["processes"];
        // Just the other item is left: one cancel removed both levels of item 1.
        ASSERT_EQ(queue.size(), 1u) << kind.type;
        EXPECT_EQ(queue[0].value("id", std::int64_t{0}), other);
        // Everything ahead of it is gone, so it starts at the present second.
        EXPECT_EQ(queue[0].value("start_time", ""), kvs::TimeText::dateTime(clock_->now()));
        // Cancelling this one as well means all three orders are refunded, so the stock must be
        // back to exactly what it was.
        EXPECT_EQ(call(kind.cancel, {{"process_id", std::to_string(other)}}), R"({"success":true})");
        auto after = home();
        for (const char* resource : {"metal", "crystal", "gas"})
            EXPECT_EQ(after.value(resource, 0), stock.value(resource, 0)) << kind.type << " " << resource;
        // Only ship upgrades cost these points; for the other two kinds this checks that a cancel
        // does not hand any out.
        EXPECT_EQ(points(), pointsBefore) << kind.type << ": upgrade points come back with the resources";
        passLongTime();
        EXPECT_EQ(levelOf(kind), before) << kind.type << ": no level without its price";
        // Gives the next kind a known stock again after the long production.
        setStock(1000000, 1000000, 1000000);
    }
}

// Ships can be on a planet that cannot build them, so this list has to answer without a shipyard,
// unlike the defence list, which then returns an error.
TEST_F(EconomyMethodsTest, ShipsStationedWithoutAShipyardAreListedButNoneCanBeBuilt)
{
    // Put in directly, since a planet without a shipyard cannot order them.
    execute("INSERT INTO planet_ships (planet_id, ship_id, count) VALUES (" + planet() + ", 3, 7)");
    auto list = ordered_json::parse(call("Shipyard_Ships_Fetch", {{"planet_id", planet()}}));
    ASSERT_TRUE(list.contains("ships")) << list.dump();
    EXPECT_EQ(list["ships"].size(), 13u);
    EXPECT_EQ(list["ships"]["3"].value("available", 0), 7) << "the mission chooser offers them";
    // The flag is a number here, not a boolean. The default of -1 makes a missing field fail
    // instead of passing as 0.
    for (const auto& [id, ship] : list["ships"].items())
        EXPECT_EQ(ship.value("can_be_constructed", -1), 0) << id << ": building needs a Shipyard";
    // Enough for one fighter, so the refusal is about the shipyard and not the price.
    setStock(100000, 100000, 100000);
    EXPECT_EQ(call("Shipyard_Ships_Train", {{"planet_id", planet()}, {"ship_id", "3"}, {"count", "1"}}),
              R"({"message":"Requirements not met."})");
}
