/*
 * Checks how a fleet order is refused, what an accepted one takes from the planet and the account,
 * and what speed motivation costs. The refusal test sends a table of faulty orders one after
 * another to the same database, with a setup and an undo around those that need a special state,
 * and then looks for traces. The acceptance test works out flight time and fuel by itself,
 * compares them with a mere check of the order, sends the same form and follows the result through
 * stock, ships, credits and fleet lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "server/core/TimeText.h"
#include "server/rules/FleetOrder.h"
#include "server/support/FleetFixture.h"

namespace {

using kvstest::keysOf;
using nlohmann::ordered_json;

class FleetOrderTest : public kvstest::FleetFixture {
protected:
    // The distance rule of the book, written out for the test's own positions.
    static std::int64_t distance(Position a, Position b)
    {
        // The coarsest coordinate that differs decides alone and the finer ones are ignored.
        // Galaxy 1 to 3 is 40000 whatever the systems; systems 10 and 14 of one galaxy are 2700 +
        // 380 = 3080 apart; positions 3 and 8 of one system are 1025 apart.
        if (a.galaxy != b.galaxy) return 20000 * std::abs(a.galaxy - b.galaxy);
        if (a.system != b.system) return 2700 + 95 * std::abs(a.system - b.system);
        if (a.position != b.position) return 1000 + 5 * std::abs(a.position - b.position);
        return 5;
    }

    // Fleets without an account are left out: the seeded raid is one, and it would keep the count
    // from being 0.
    std::int64_t fleetCount() { return queryInt("SELECT COUNT(*) FROM fleets WHERE account_id IS NOT NULL"); }
    std::int64_t credits(std::int64_t account)
    {
        return queryInt("SELECT credits FROM accounts WHERE id = " + std::to_string(account));
    }
};

TEST_F(FleetOrderTest, RefusalsComeInTheirOrderWithTheirTextsAndChangeNothing)
{
    Position rival = positionOf(rivalPlanet_), forge = positionOf(forge_), home = positionOf(home_);
    Position empty = emptyNear(home_);
    // The three queries share the same filter, order and limit, so galaxy, system and position
    // come from one and the same row.
    Position asteroid{static_cast<int>(queryInt("SELECT galaxy FROM galaxy_objects WHERE type = 'asteroid' AND "
                                                "universe_key = 'andromeda' AND world = 1 ORDER BY id LIMIT 1")),
                      static_cast<int>(queryInt("SELECT system FROM galaxy_objects WHERE type = 'asteroid' AND "
                                                "universe_key = 'andromeda' AND world = 1 ORDER BY id LIMIT 1")),
                      static_cast<int>(queryInt("SELECT position FROM galaxy_objects WHERE type = 'asteroid' AND "
                                                "universe_key = 'andromeda' AND world = 1 ORDER BY id LIMIT 1"))};
    // These counts are within what is at home, so the cases that use them get past the ship check
    // and reach the refusal they are meant for.
    std::string fighters = shipsField({{3, 4}}), cargo = shipsField({{1, 2}}), colony = shipsField({{10, 1}});
    std::string demo = std::to_string(demo_), rivalId = std::to_string(rival_);
    std::string later = std::to_string(clock_->now() + 3600);
    const std::string ships = "You dont have the selected ships.";
    const std::string noCredits =
        "You do not have enough Credits in your account. You can purchase Credits in the store.";
    // Setup and undo are SQL statements, and an empty one is skipped. A case that changes the
    // state should put it back, because later cases run on the same rows.
    struct Case {
        const char* what;
        httplib::Params form;
        std::string message;
        std::string setup = {}, undo = {};
    };
    // Some orders have two faults, to show which check comes first: galaxy 6 from a foreign planet
    // must name the galaxy, and 13 ships of a kind with 12 at home must be refused before the
    // empty target is noticed. Limits are tried just outside: 6000 metal and 4001 crystal are one
    // unit more than the 10000 two Cargo Ships hold, and 100 gas as cargo takes the whole stock,
    // leaving none for fuel. That gas case has no undo, so the cases after it run with 100 gas at
    // home.
    const std::vector<Case> cases = {
        {"galaxy 0", order("attack", fighters, {0, rival.system, rival.position}), "Not valid galaxy."},
        {"galaxy 6, before a foreign planet to start from",
         order("attack", fighters, {6, 1, 1}, {{"planet_id", std::to_string(rivalPlanet_)}}), "Not valid galaxy."},
        {"system 0", order("attack", fighters, {1, 0, 1}), "Not valid solar system."},
        {"system 51", order("attack", fighters, {1, 51, 1}), "Not valid solar system."},
        {"position 25", order("attack", fighters, {rival.galaxy, rival.system, 25}), "Not valid planet."},
        {"another player's planet to start from",
         order("attack", fighters, rival, {{"planet_id", std::to_string(rivalPlanet_)}}), "Not valid planet."},
        {"more ships than at home, before the empty target", order("attack", shipsField({{3, 13}}), empty), ships},
        {"a count of -1", order("attack", shipsField({{3, -1}}), rival), ships},
        {"no ship at all", order("attack", shipsField({}), rival), ships},
        {"a kind that is not at home", order("attack", shipsField({{7, 1}}), rival), ships},
        {"fighters on a transport", order("transport", fighters, forge), ships},
        {"two spy probes on espionage", order("espionage", shipsField({{12, 2}}), rival), ships},
        {"a colony ship and fighters on colonisation", order("colonise", shipsField({{10, 1}, {3, 1}}), empty), ships},
        {"a field of another shape", order("attack", R"({"1": ["3"]})", rival), ships},
        // One kind named twice once made two rows of the same kind, and the fleet's ships a 500.
        {"a kind named as 3 and as 03", order("attack", R"({"1": {"3": "2", "03": "1"}})", rival),
         kvs::FleetOrder::kShipListedTwice},
        {"a kind named twice alike", order("attack", R"({"1": {"3": "2", "3": "1"}})", rival),
         kvs::FleetOrder::kShipListedTwice},
        {"a kind with a sign", order("attack", R"({"1": {"+3": "2"}})", rival), ships},
        {"a kind with a space", order("attack", R"({"1": {" 3": "2"}})", rival), ships},
        {"a kind of no whole number", order("attack", R"({"1": {"3.0": "2"}})", rival), ships},
        {"attack on an empty position", order("attack", fighters, empty), "There is no planet on this coordinates."},
        {"transport to an empty position", order("transport", cargo, empty), "There is no planet on this coordinates."},
        {"attack on one's own planet", order("attack", fighters, forge),
         "You cannot send this mission against your own planet."},
        {"espionage of one's own planet", order("espionage", shipsField({{12, 1}}), forge),
         "You cannot send this mission against your own planet."},
        {"station at a rival's planet", order("station", fighters, rival),
         "You can only station ships at your own planets."},
        {"colonisation of a planet's position", order("colonise", colony, rival),
         "There is already a planet on this coordinates."},
        {"colonisation of an asteroid's position", order("colonise", colony, asteroid),
         "There is already a planet on this coordinates."},
        {"colonisation beyond four planets", order("colonise", colony, empty),
         "You cannot colonize a new planet now because you have reached the maximum of owned planets.",
         "INSERT INTO planets (account_id, universe_key, world, galaxy, system, position, name, picture, created, "
         "settled_at, next_raid_at) VALUES (" +
             demo + ", 'andromeda', 1, 5, 50, 24, 'Fourth', 1, 0, 0, " + later + ")",
         "DELETE FROM planets WHERE name = 'Fourth'"},
        {"station where no population is free", order("station", fighters, forge),
         "The defender does not have enough free population.",
         "INSERT INTO planet_ships (planet_id, ship_id, count) VALUES (" + std::to_string(forge_) + ", 3, 400)",
         "DELETE FROM planet_ships WHERE planet_id = " + std::to_string(forge_)},
        {"a sender in vacation mode, whatever the mission", order("transport", cargo, forge),
         "You are currently in vacation mode.", "UPDATE accounts SET vacation_until = " + later + " WHERE id = " + demo,
         "UPDATE accounts SET vacation_until = 0"},
        {"an attack by a protected sender", order("attack", fighters, rival), "You are currently in protection mode.",
         "UPDATE accounts SET protection_until = " + later + " WHERE id = " + demo,
         "UPDATE accounts SET protection_until = 0"},
        {"piracy against a target in vacation mode", order("pirate", fighters, rival),
         "This player is in vacation mode.", "UPDATE accounts SET vacation_until = " + later + " WHERE id = " + rivalId,
         "UPDATE accounts SET vacation_until = 0"},
        {"an attack on a protected target", order("attack", fighters, rival), "This player is protected from attacks.",
         "UPDATE accounts SET protection_until = " + later + " WHERE id = " + rivalId,
         "UPDATE accounts SET protection_until = 0"},
        {"speed 0", order("attack", fighters, rival, {{"speed", "0"}}), "Not a valid speed."},
        {"speed 11", order("attack", fighters, rival, {{"speed", "11"}}), "Not a valid speed."},
        {"a speed motivation of 71 %", order("attack", fighters, rival, {{"speed_motivation", "71"}}),
         "Not a valid speed motivation."},
        {"negative crystal", order("transport", cargo, forge, {{"metal", "500"}, {"crystal", "-100"}}),
         "Cargo cannot be negative."},
        {"a space trip of no time", order("spaceTrip", fighters, home), "Not a valid flight time."},
        {"a space trip of 60 minutes", order("spaceTrip", fighters, home, {{"flight_minutes", "60"}}),
         "Not a valid flight time."},
        {"a space trip of -1 hours",
         order("spaceTrip", fighters, home, {{"flight_hours", "-1"}, {"flight_minutes", "5"}}),
         "Not a valid flight time."},
        {"a speed motivation without its credits", order("attack", fighters, rival, {{"speed_motivation", "2"}}),
         noCredits, "UPDATE accounts SET credits = 0 WHERE id = " + demo,
         "UPDATE accounts SET credits = 1000 WHERE id = " + demo},
        {"more metal than the planet has", order("transport", cargo, forge, {{"metal", "999999"}}),
         "Not enough resources."},
        {"gas and fuel beyond the stock", order("transport", cargo, forge, {{"gas", "100"}}), "Not enough gas.",
         "UPDATE planets SET gas = 100, settled_at = " + std::to_string(clock_->now()) +
             " WHERE id = " + std::to_string(home_)},
        {"more than the ships hold", order("transport", cargo, forge, {{"metal", "6000"}, {"crystal", "4001"}}),
         "Cargo exceeds capacity."},
        {"a number that is none", order("transport", cargo, forge, {{"metal", "ten"}}),
         "Parameter metal is not a number."},
        {"a mission of no such name", order("invasion", fighters, rival), "Unknown mission."},
    };
    // Taken before the first case, so the checks after the loop cover all the refusals together.
    // The undo of the credits case has to restore this same amount.
    std::int64_t creditsBefore = credits(demo_);
    std::int64_t fightersBefore = shipsAt(home_, 3);
    for (const auto& test : cases) {
        if (!test.setup.empty()) execute(test.setup);
        ordered_json expected = {{"isSystemError", false}, {"message", test.message}};
        // The reply stays raw text here, so its key order is compared too and the search for the
        // word success below sees all of it.
        std::string reply = sendText(test.form);
        EXPECT_EQ(reply, expected.dump()) << test.what;
        // The word must not occur anywhere in a refusal, not even with the value false.
        EXPECT_EQ(reply.find("success"), std::string::npos) << test.what << ": read as an order sent";
        // Runs even when the checks above failed, since EXPECT does not stop the loop; one failing
        // case therefore leaves no changed state to the next.
        if (!test.undo.empty()) execute(test.undo);
    }
    EXPECT_EQ(fleetCount(), 0);
    EXPECT_EQ(credits(demo_), creditsBefore);
    EXPECT_EQ(shipsAt(home_, 3), fightersBefore);
    // Three planets are what the player started with: the fourth one of the setup is deleted
    // again, and none of the refused colonisations may have founded another.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM planets WHERE account_id = " + demo), 3);
}

TEST_F(FleetOrderTest, AnAcceptedOrderTakesItsShipsCargoFuelAndCredits)
{
    // With production stopped and the stock set to round numbers, a difference in stock can only
    // come from the order.
    stopProduction(home_);
    setStock(home_, 5000, 4000, 3000);
    Position from = positionOf(home_), to = positionOf(forge_);
    // One form serves both the check and the real order, so the two can be held against the same
    // expected numbers.
    auto form =
        order("transport", shipsField({{1, 2}}), to,
              {{"metal", "1000"}, {"crystal", "500"}, {"gas", "200"}, {"speed", "5"}, {"speed_motivation", "20"}});
    std::int64_t d = distance(from, to);
    // Cargo Ships fly 5,000; half speed, 20 % motivation; two ships burn 1 gas per 1,000 each.
    auto flight = static_cast<std::int64_t>(std::ceil((10 + 3500.0 / 5 * std::sqrt(10.0 * d / 5000)) * 80 / 100));
    // Fuel is rounded up once for the whole fleet and not for each ship: a distance of 1025 gives
    // 2.05 and so 3 gas, where rounding by ship would give 4.
    auto fuel = static_cast<std::int64_t>(std::ceil(2.0 * d / 1000));

    auto checked = post("andromeda", "Fleets_Check", form, token_);
    EXPECT_EQ(checked.dump(), (ordered_json{{"valid", true}, {"flight_seconds", flight}, {"gas", fuel}}).dump());
    EXPECT_EQ(fleetCount(), 0) << "a check sends nothing";

    // The moment and the population in use are read before sending, as the arrival and the
    // unchanged population are measured against them.
    std::int64_t now = clock_->now();
    int popBefore = planetReply(home_).value("pop_used", 0);
    auto sent = ordered_json::parse(sendText(form));
    EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"success", "fleet_id", "arrival"}));
    EXPECT_EQ(sent.value("arrival", ""), kvs::TimeText::dateTime(now + flight));
    std::int64_t id = sent.value("fleet_id", std::int64_t{0});

    auto planet = planetReply(home_);
    EXPECT_EQ(planet.value("metal", 0), 4000);
    EXPECT_EQ(planet.value("crystal", 0), 3500);
    // Gas pays twice, once for the 200 loaded as cargo and once for the fuel, so 3 fuel would
    // leave 2797.
    EXPECT_EQ(planet.value("gas", 0), 3000 - 200 - fuel);
    EXPECT_EQ(shipsAt(home_, 1), 4) << "two of six Cargo Ships left";
    EXPECT_EQ(planet.value("pop_used", 0), popBefore) << "ships in flight still hold their population";
    EXPECT_EQ(credits(demo_), 990) << "20 % motivation costs 10 credits";

    auto fleets = devFleets("showFleets");
    // The coordinates are strings in this list, although the details of a fleet give them as
    // numbers. The times are seconds from now; the clock has not moved since the order, so they
    // are the full flight and twice the flight.
    ordered_json expected = {{"id", id},
                             {"fleetType", "transport"},
                             {"at_c1", std::to_string(from.galaxy)},
                             {"at_c2", std::to_string(from.system)},
                             {"at_c3", std::to_string(from.position)},
                             {"de_c1", std::to_string(to.galaxy)},
                             {"de_c2", std::to_string(to.system)},
                             {"de_c3", std::to_string(to.position)},
                             {"time1", flight},
                             {"time2", 2 * flight}};
    // The outbound group comes first and the returning one second, and both are present even when
    // empty.
    EXPECT_EQ(fleets.dump(),
              (ordered_json{{"count", 1},
                            {"groups", ordered_json::array({ordered_json::array({expected}), ordered_json::array()})}})
                  .dump());
    // The fleet is on its way to this planet, which does not count as having left it. The default
    // of -1 keeps a reply without a count from passing as 0.
    EXPECT_EQ(post("andromeda", "Fleets_Fetch",
                   {{"game_id", "andromeda"}, {"world_id", "1"}, {"planet_id", std::to_string(forge_)}}, token_)
                  .value("count", -1),
              0)
        << "only the fleets that left that planet";
}

TEST_F(FleetOrderTest, ScrapInTheFormIsNeitherCargoNorChecked)
{
    // The client sends scrap and its motivation with every order; no fleet loads scrap at home.
    for (const char* scrap : {"-5", "99999999", "none"}) {
        // Each of the three values would be refused in the metal field: one is negative, one is
        // far beyond the stock and one is no number. The order must still be valid, so neither
        // scrap field may be parsed or added to the load.
        auto form = order("transport", shipsField({{1, 2}}), positionOf(forge_),
                          {{"metal", "100"}, {"scrap", scrap}, {"scrap_motivation", scrap}});
        EXPECT_EQ(post("andromeda", "Fleets_Check", form, token_).value("valid", false), true) << scrap;
    }
}

TEST(FleetOrderRules, SpeedMotivationCostsWhatTheClientsTableSays)
{
    // The pairs lie on and around the steps of the price. Up to 20 % each percent costs half a
    // credit, from there to 50 % two credits, and above that three: 30 % is 10 + 20 = 30, 51 % is
    // 70 + 3 = 73 and 70 % is 70 + 60 = 130. Being a pure calculation, it needs no fixture.
    const std::vector<std::pair<int, int>> prices = {{0, 0},   {2, 1},   {4, 2},   {20, 10},  {21, 12},
                                                     {30, 30}, {50, 70}, {51, 73}, {60, 100}, {70, 130}};
    for (auto [percent, credits] : prices) EXPECT_EQ(kvs::FleetOrder::motivationCredits(percent), credits) << percent;
}

}  // namespace
