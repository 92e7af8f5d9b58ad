/*
 * Sends fleets by the game's own orders, moves the clock to chosen seconds around their arrival or
 * return, and checks what the database, the replies and the messages then show. Most tests follow
 * one path: prepare stocks and ships, send with flightOf, settle up to the arrival, check the
 * target, then settle the same time again for the way home. Each settleAfter counts from where the
 * last one left the clock, so the calls in a test add up and cannot be reordered. The last test
 * needs no server and checks the loot formula directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "server/rules/FleetBattle.h"
#include "server/support/FleetFixture.h"

namespace {

using kvstest::secondsOf;
using nlohmann::ordered_json;

// What each mission does when its fleet arrives, and the order in which the events of a world are
// settled: through the game methods, with the clock moved on by hand.
class FleetArrivalsTest : public kvstest::FleetFixture {
protected:
    // Sends the order; the seconds until it arrives.
    std::int64_t flightOf(const httplib::Params& form, std::int64_t* fleetId = nullptr)
    {
        // The clock is read before the order is sent, so the result is the full flight time as
        // settleAfter needs it.
        std::int64_t now = clock_->now();
        auto reply = ordered_json::parse(sendText(form));
        EXPECT_EQ(reply.value("success", false), true) << reply.dump();
        // A reply without an id stores 0, after the failed expectation above has already shown the
        // reply.
        if (fleetId) *fleetId = reply.value("fleet_id", std::int64_t{0});
        return secondsOf(reply.value("arrival", "")) - now;
    }

    // A fleet that has finished has no row of its own any more, so the missing row is reported as
    // the state "gone".
    std::string fleetState(std::int64_t fleetId)
    {
        // A renegade raid may take the id of a fleet that is gone.
        auto states =
            queryTexts("SELECT state FROM fleets WHERE account_id IS NOT NULL AND id = " + std::to_string(fleetId));
        return states.empty() ? "gone" : states.front();
    }

    // Table and column names go into the SQL unquoted, so pass only literals here.
    std::int64_t column(const std::string& table, const std::string& name, std::int64_t id)
    {
        return queryInt("SELECT " + name + " FROM " + table + " WHERE id = " + std::to_string(id));
    }

    // Ordering by id makes the choice the same on every run when the world holds several objects
    // of the type.
    std::int64_t objectId(const std::string& type)
    {
        return queryInt("SELECT id FROM galaxy_objects WHERE universe_key = 'andromeda' AND world = 1 AND type = '" +
                        type + "' ORDER BY id LIMIT 1");
    }

    // Reads where the object is now. An object can move while keeping its id, so a test that needs
    // the old position must read it beforehand.
    Position objectAt(std::int64_t id)
    {
        return {static_cast<int>(column("galaxy_objects", "galaxy", id)),
                static_cast<int>(column("galaxy_objects", "system", id)),
                static_cast<int>(column("galaxy_objects", "position", id))};
    }

    // The demo player starts with three planets, which is why the colony tests expect four after
    // one founding.
    std::int64_t planetCount()
    {
        return queryInt("SELECT COUNT(*) FROM planets WHERE account_id = " + std::to_string(demo_));
    }
};

TEST_F(FleetArrivalsTest, TransportUnloadsAtTheTargetWithItsProductionUpToThenAndComesBackEmpty)
{
    std::int64_t tide = planetNamed(demo_, "Tidewater");
    // Home must not produce gas, or the comparison with gasLeft after the return would not be
    // exact.
    stopProduction(home_);
    setStock(home_, 5000, 4000, 3000);
    std::int64_t fleet = 0;
    std::int64_t flight = flightOf(order("transport", shipsField({{1, 2}}), positionOf(tide),
                                         {{"metal", "1000"}, {"crystal", "500"}, {"gas", "200"}}),
                                   &fleet);
    // Read after the launch, so the 200 of cargo and whatever the flight used are already gone
    // from it.
    int gasLeft = planetReply(home_).value("gas", 0);

    // The two readings lie one second before and one second after the arrival. That leaves two
    // seconds of production between them, which the upper bounds allow for with one unit.
    settleAfter(flight - 1);
    auto before = planetReply(tide);
    settleAfter(2);
    auto after = planetReply(tide);
    // Tidewater's mines run all the while: what the fleet unloads comes on top of the hours it produced.
    EXPECT_GE(after.value("metal", 0) - before.value("metal", 0), 1000);
    EXPECT_LE(after.value("metal", 0) - before.value("metal", 0), 1001);
    EXPECT_GE(after.value("crystal", 0) - before.value("crystal", 0), 500);
    EXPECT_LE(after.value("crystal", 0) - before.value("crystal", 0), 501);
    EXPECT_EQ(fleetState(fleet), "returning");
    EXPECT_EQ(queryInt("SELECT metal + crystal + gas FROM fleets WHERE id = " + std::to_string(fleet)), 0);
    // The sender owns the target too, so this one message is in the demo player's own folder, and
    // the return adds the second.
    EXPECT_EQ(messages(demo_, 4).size(), 1u) << "the arrival, written to the target's owner";

    // The clock stands one second past the arrival, so a full flight more ends one second after
    // the return.
    settleAfter(flight);
    EXPECT_EQ(fleetState(fleet), "gone");
    EXPECT_EQ(shipsAt(home_, 1), 6) << "both Cargo Ships are home";
    EXPECT_EQ(planetReply(home_).value("gas", 0), gasLeft) << "it brings nothing back";
    auto notes = messages(demo_, 4);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[1].find("back from"), std::string::npos) << notes[1];
}

TEST_F(FleetArrivalsTest, AnAttackThatMeetsNothingLootsHalfOfEachStockAndReportsToBothSides)
{
    // Without buildings a planet still yields its base of 20 metal and 10 crystal an hour.
    stopProduction(rivalPlanet_);
    // The stocks differ so that a mix-up between metal, crystal and gas would show.
    setStock(rivalPlanet_, 2000, 3000, 100);
    std::int64_t fleet = 0;
    // Four Cargo Ships carry 5,000 each and eight fighters 50 each, which makes the 20,400 of
    // cargo. The expected loot of about 2,550 is far below that, so cargo does not limit it.
    std::int64_t flight = flightOf(order("attack", shipsField({{1, 4}, {3, 8}}), positionOf(rivalPlanet_)), &fleet);
    std::int64_t stars = queryInt("SELECT stars FROM accounts WHERE id = " + std::to_string(demo_));

    settleAfter(flight);
    std::string rival = " FROM planets WHERE id = " + std::to_string(rivalPlanet_);
    std::string loot = " FROM fleets WHERE id = " + std::to_string(fleet);
    // Half is taken, half stays; the cargo of 20,400 holds it all.
    EXPECT_GE(queryInt("SELECT metal" + loot), 1000);
    // Loot and remainder are compared with each other because the planet's yield during the flight
    // is halved as well; an odd total puts them one apart.
    EXPECT_NEAR(queryInt("SELECT metal" + loot), queryInt("SELECT metal" + rival), 1);
    EXPECT_GE(queryInt("SELECT crystal" + loot), 1500);
    EXPECT_NEAR(queryInt("SELECT crystal" + loot), queryInt("SELECT crystal" + rival), 1);
    // Gas has no base yield, so half of 100 can be expected exactly.
    EXPECT_EQ(queryInt("SELECT gas" + loot), 50);
    EXPECT_EQ(queryInt("SELECT stars FROM accounts WHERE id = " + std::to_string(demo_)), stars + 1);
    EXPECT_EQ(queryTexts("SELECT winner FROM battle_reports"), std::vector<std::string>{"attacker"});
    std::vector<std::string> reportId = queryTexts("SELECT public_id FROM battle_reports");
    ASSERT_EQ(reportId.size(), 1u);
    for (std::int64_t side : {demo_, rival_}) {
        auto reports = messages(side, 3);
        ASSERT_EQ(reports.size(), 1u) << side;
        const std::string link = "<a href=\"/battleReport.php?id=" + reportId[0] + "\">Report</a>";
        ASSERT_GE(reports[0].size(), link.size());
        EXPECT_EQ(reports[0].substr(reports[0].size() - link.size()), link) << "the report's link ends the text";
        // The opening of the link, up to and including the slash, is 10 characters long, so the
        // "batt" of battleReport starts at index 10 of the link. The first match in the whole text
        // must be that one.
        EXPECT_EQ(reports[0].find("batt"), reports[0].size() - link.size() + 10) << "no other \"batt\" before it";
    }

    // The loot has to be read now, because the fleet's row is gone once it is home.
    std::int64_t metal = queryInt("SELECT metal" + loot);
    settleAfter(flight - 1);
    int before = planetReply(home_).value("metal", 0);
    settleAfter(2);
    EXPECT_EQ(fleetState(fleet), "gone");
    EXPECT_NEAR(planetReply(home_).value("metal", 0) - before, metal, 1) << "the loot is unloaded at home";
    EXPECT_EQ(shipsAt(home_, 1), 6);
    EXPECT_EQ(shipsAt(home_, 3), 12);
}

TEST_F(FleetArrivalsTest, ABattleCostsBothSidesShipsPointsAndLeavesDebrisAndRepairBatches)
{
    setShips(rivalPlanet_, 3, 10);
    std::int64_t fleet = 0;
    std::int64_t flight = flightOf(order("attack", shipsField({{3, 12}}), positionOf(rivalPlanet_)), &fleet);
    // The points just before the battle: the homeworld's queue adds its own while the fleet flies.
    settleAfter(flight - 1);
    std::int64_t points = queryInt("SELECT resource_points FROM accounts WHERE id = " + std::to_string(demo_));
    settleAfter(1);
    // A fighter falls for every 400 of fire: 12 against 10 lose one each a round while both fire 400
    // or more (three rounds), then only the defender loses, one a round, until all ten are gone.
    EXPECT_EQ(queryInt("SELECT rounds FROM battle_reports"), 10);
    EXPECT_EQ(shipsAt(rivalPlanet_, 3), 0);
    // Three of the twelve fell in the three rounds in which the defender still had 400 of fire.
    EXPECT_EQ(queryInt("SELECT count FROM fleet_ships WHERE fleet_id = " + std::to_string(fleet)), 9);
    // A fighter is worth 4,000: ten destroyed give 40 battle points and three give 12, one for
    // each 1,000. The same value gives the 12,000 resource points lost below.
    EXPECT_EQ(queryInt("SELECT battle_points FROM accounts WHERE id = " + std::to_string(demo_)), 40);
    EXPECT_EQ(queryInt("SELECT battle_points FROM accounts WHERE id = " + std::to_string(rival_)), 12);
    EXPECT_EQ(queryInt("SELECT resource_points FROM accounts WHERE id = " + std::to_string(demo_)), points - 12000);
    EXPECT_EQ(queryInt("SELECT resource_points FROM accounts WHERE id = " + std::to_string(rival_)), 0)
        << "12,500 less 40,000 stops at nothing";
    // 30 % of the metal and crystal of the 13 fighters lost, at the planet's position.
    Position at = positionOf(rivalPlanet_);
    // 13 fighters at 4,000 make 52,000, and 30 % of that is 15,600.
    EXPECT_EQ(
        queryInt("SELECT scrap FROM galaxy_objects WHERE type = 'scrap' AND galaxy = " + std::to_string(at.galaxy) +
                 " AND system = " + std::to_string(at.system) + " AND position = " + std::to_string(at.position)),
        15600);
    // Three of the ten lost fighters can be bought back for three days.
    EXPECT_EQ(queryTexts("SELECT unit_kind || ' ' || unit_id || ' ' || count || ' ' || credits || ' ' || "
                         "(expires_at - created) FROM repair_batches WHERE account_id = " +
                         std::to_string(rival_)),
              std::vector<std::string>{"ship 3 3 1 259200"});
    settleAfter(flight);
    EXPECT_EQ(shipsAt(home_, 3), 9) << "the survivors are home";
}

TEST_F(FleetArrivalsTest, ShipsTrainedBeforeAnAttackArrivesDefendAndThoseAfterItDoNot)
{
    std::int64_t fleet = 0;
    std::int64_t flight = flightOf(order("attack", shipsField({{3, 12}}), positionOf(rivalPlanet_)), &fleet);
    // The training times are set from the arrival, so they stay on either side of it whatever the
    // flight time is.
    std::int64_t arrival = clock_->now() + flight;
    // Ten Rogue Fighters done a minute before the attack, five more a hundred seconds after it.
    auto train = [&](int count, std::int64_t end) {
        // With one second for each unit, the process starts count seconds before its end: the ten
        // are built from 70 to 60 seconds before the attack.
        execute(
            "INSERT INTO processes (account_id, planet_id, universe_key, world, kind, item_id, count, delivered, "
            "unit_seconds, start_at, end_at) VALUES (" +
            std::to_string(rival_) + ", " + std::to_string(rivalPlanet_) + ", 'andromeda', 1, 'ships', 3, " +
            std::to_string(count) + ", 0, 1, " + std::to_string(end - count) + ", " + std::to_string(end) + ")");
    };
    train(10, arrival - 60);
    train(5, arrival + 100);
    // One step passes both trainings and the battle, so the result is right only if they are
    // settled in order of time and not by kind.
    settleAfter(flight + 200);
    // Ten rounds is what twelve fighters need against ten, as in the battle test above. All ten
    // defenders fall, so the five left can only be the later ones.
    EXPECT_EQ(queryInt("SELECT rounds FROM battle_reports"), 10) << "the ten fought, the five were not there yet";
    EXPECT_EQ(shipsAt(rivalPlanet_, 3), 5);
}

TEST_F(FleetArrivalsTest, AnAttackMeetsTheDefencesAndPiracyOnlyTheShips)
{
    setDefences(rivalPlanet_, 1, 20);
    stopProduction(rivalPlanet_);
    setStock(rivalPlanet_, 2000, 2000, 0);
    std::int64_t pirates = 0, attackers = 0;
    std::int64_t flight = flightOf(order("pirate", shipsField({{3, 6}}), positionOf(rivalPlanet_)), &pirates);
    // Same ships, same target and same launch second, so both fleets arrive together and one
    // settleAfter covers both.
    flightOf(order("attack", shipsField({{3, 6}}), positionOf(rivalPlanet_)), &attackers);
    settleAfter(flight);
    // The pirates were sent first and their report comes first. They win because the turrets take
    // no part against piracy, while the attack meets all twenty.
    EXPECT_EQ(queryTexts("SELECT winner FROM battle_reports ORDER BY id"),
              (std::vector<std::string>{"attacker", "defender"}));
    EXPECT_EQ(fleetState(pirates), "returning");
    // Half the stock would be 1,000 metal, but the cargo of 50 a fighter ends it at 300, filled
    // with metal before any crystal.
    EXPECT_EQ(queryInt("SELECT metal FROM fleets WHERE id = " + std::to_string(pirates)), 300)
        << "six fighters hold 300";
    EXPECT_EQ(fleetState(attackers), "gone") << "the turrets shot every fighter down";
    EXPECT_EQ(queryInt("SELECT count FROM planet_defences WHERE planet_id = " + std::to_string(rivalPlanet_)), 20);
}

TEST_F(FleetArrivalsTest, EspionageReportsTheStocksAndWithEspionageTwoTheShipsAndDefences)
{
    stopProduction(rivalPlanet_);
    setStock(rivalPlanet_, 1234, 567, 89);
    setShips(rivalPlanet_, 3, 7);
    setDefences(rivalPlanet_, 1, 2);
    std::int64_t probe = 0;
    std::int64_t flight = flightOf(order("espionage", shipsField({{12, 1}}), positionOf(rivalPlanet_)), &probe);
    settleAfter(flight);
    EXPECT_EQ(fleetState(probe), "returning");
    // The level is written straight into the table, so the second trip differs from the first only
    // in this science.
    execute("INSERT INTO account_sciences (account_id, science_id, level) VALUES (" + std::to_string(demo_) +
            ", 5, 2)");
    // The first probe is still on its way home, so the planet needs a second one for this order.
    flight = flightOf(order("espionage", shipsField({{12, 1}}), positionOf(rivalPlanet_)));
    settleAfter(flight);
    std::string planet = "Planet Homeworld at " + std::to_string(positionOf(rivalPlanet_).galaxy) + ":" +
                         std::to_string(positionOf(rivalPlanet_).system) + ":" +
                         std::to_string(positionOf(rivalPlanet_).position) + ": 1234 metal, 567 crystal, 89 gas.";
    EXPECT_EQ(queryTexts("SELECT full_text FROM messages WHERE folder = 4 AND subject LIKE 'Espionage report%' "
                         "ORDER BY id"),
              (std::vector<std::string>{planet, planet + " Ships: Rogue Fighter 7. Defences: Ballistic Turret 2."}));
    // Folder 3 is where battle reports arrive and folder 4 where fleet news does; the spied-on
    // player must find nothing in either.
    EXPECT_TRUE(messages(rival_, 3).empty() && messages(rival_, 4).empty()) << "spies are not seen";
}

TEST_F(FleetArrivalsTest, StationedShipsJoinTheirNewPlanetForGood)
{
    std::int64_t fleet = 0;
    std::int64_t flight = flightOf(order("station", shipsField({{3, 5}}), positionOf(forge_)), &fleet);
    auto listed = devFleets("showFleets")["groups"][0][0];
    // In the list, time1 counts the seconds to the arrival and time2 those until the fleet is home
    // again.
    EXPECT_EQ(listed.value("time1", -1), flight);
    EXPECT_EQ(listed.value("time2", -1), 0) << "it does not return";
    settleAfter(flight);
    EXPECT_EQ(fleetState(fleet), "gone");
    EXPECT_EQ(shipsAt(forge_, 3), 5);
    // Seven of the twelve fighters stay behind; the five sent now belong to the other planet.
    EXPECT_EQ(shipsAt(home_, 3), 7);
}

TEST_F(FleetArrivalsTest, AColonyShipFoundsAColonyAndTheSecondAtThatPositionGoesHome)
{
    setShips(home_, 10, 2);
    Position empty = emptyNear(home_);
    // The slow fleet leaves first but arrives last: events go by time, not by fleet id.
    std::int64_t slow = 0, fast = 0;
    // Both orders go out at the same clock time, so their flight times can be compared directly as
    // arrival times.
    std::int64_t slowFlight = flightOf(order("colonise", shipsField({{10, 1}}), empty, {{"speed", "1"}}), &slow);
    std::int64_t fastFlight = flightOf(order("colonise", shipsField({{10, 1}}), empty), &fast);
    ASSERT_LT(fastFlight, slowFlight);
    // A single step settles both arrivals, which is what puts their order to the test: by id, the
    // slow fleet would have founded the colony.
    settleAfter(slowFlight);

    EXPECT_EQ(planetCount(), 4);
    EXPECT_EQ(queryTexts("SELECT name FROM planets WHERE galaxy = " + std::to_string(empty.galaxy) + " AND system = " +
                         std::to_string(empty.system) + " AND position = " + std::to_string(empty.position)),
              std::vector<std::string>{"Colony"});
    EXPECT_EQ(fleetState(fast), "gone") << "its colony ship is used up";
    EXPECT_EQ(fleetState(slow), "returning");
    auto notes = messages(demo_, 4);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("A colony was founded"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("was taken"), std::string::npos) << notes[1];
    // The way back takes as long as the way out, so the refused ship lands exactly now.
    settleAfter(slowFlight);
    EXPECT_EQ(shipsAt(home_, 10), 1) << "one colony ship used, one back";
}

TEST_F(FleetArrivalsTest, AColonyShipThatFindsThePlanetLimitReachedGoesHome)
{
    setShips(home_, 10, 2);
    Position first = emptyNear(home_);
    std::int64_t flight = flightOf(order("colonise", shipsField({{10, 1}}), first));
    // The second target must be a different free position, or the ship could be turned away
    // because the place was taken and not because of the limit.
    Position second = emptyNear(home_, 1);
    std::int64_t late = 0;
    // Sent while the account owns three planets; when it arrives it owns four, the most it may.
    flightOf(order("colonise", shipsField({{10, 1}}), second, {{"speed", "5"}}), &late);
    settleAfter(flight);
    ASSERT_EQ(planetCount(), 4);
    // Two flights of the first ship have now passed. That has to be enough for the slower one to
    // arrive, yet it is too short for its return, so the fleet still exists.
    settleAfter(flight);
    EXPECT_EQ(planetCount(), 4);
    EXPECT_NE(fleetState(late), "gone");
    // The fleet would also exist while still outbound; this message is the proof that it arrived
    // and was refused.
    EXPECT_NE(messages(demo_, 4).back().find("as many planets as you may"), std::string::npos);
}

TEST_F(FleetArrivalsTest, AstroploitationTakesGasThenScrapUpToTheCargoAndBringsThemHome)
{
    std::int64_t asteroid = objectId("asteroid");
    std::int64_t gas = column("galaxy_objects", "gas", asteroid), scrap = column("galaxy_objects", "scrap", asteroid);
    // The sums below need the Recycler to be filled: with 6,000 gas and 30,000 scrap it would load
    // all the gas and 14,000 scrap, leaving 16,000.
    ASSERT_GT(gas + scrap, 20000) << "more than one Recycler holds";
    stopProduction(home_);
    // The gas is there to pay for the flight.
    setStock(home_, 0, 0, 5000);
    std::int64_t fleet = 0;
    std::int64_t flight = flightOf(order("astroploatation", shipsField({{11, 1}}), objectAt(asteroid)), &fleet);
    int gasLeft = planetReply(home_).value("gas", 0);
    settleAfter(flight);
    EXPECT_EQ(column("galaxy_objects", "gas", asteroid), 0);
    EXPECT_EQ(column("galaxy_objects", "scrap", asteroid), scrap - (20000 - gas));
    settleAfter(flight);
    auto home = planetReply(home_);
    EXPECT_EQ(home.value("gas", 0), gasLeft + gas);
    // Scrap brought home is added to the planet's recycle stock, not to its metal or crystal.
    EXPECT_EQ(home.value("recycle", 0), 20000 - gas);
}

TEST_F(FleetArrivalsTest, RecyclersEmptyAScrapFieldUnlessItLeftBeforeThey)
{
    // Two separate free positions, so that each fleet has a field of its own.
    Position near = emptyNear(home_), far = emptyNear(home_, 1);
    std::int64_t now = clock_->now();
    for (Position at : {near, far})
        execute(
            "INSERT INTO galaxy_objects (universe_key, world, galaxy, system, position, type, scrap, last_change, "
            "next_change, leaving_at) VALUES ('andromeda', 1, " +
            std::to_string(at.galaxy) + ", " + std::to_string(at.system) + ", " + std::to_string(at.position) +
            ", 'scrap', 1500, " + std::to_string(now) + ", " + std::to_string(now + 60) + ", " +
            std::to_string(now + 60) + ")");
    // The near field stays longer; the far one leaves a minute from now, before any fleet gets there.
    execute("UPDATE galaxy_objects SET next_change = " + std::to_string(now + 86400) + ", leaving_at = " +
            std::to_string(now + 86400) + " WHERE type = 'scrap' AND system = " + std::to_string(near.system) +
            " AND position = " + std::to_string(near.position));
    std::int64_t taken = 0, missed = 0;
    std::int64_t flight = flightOf(order("recycle", shipsField({{11, 1}}), near), &taken);
    flightOf(order("recycle", shipsField({{11, 1}}), far), &missed);
    // The ten extra seconds let the fleet to the other field arrive too, as its flight may be a
    // little longer.
    settleAfter(flight + 10);
    // The field's 1,500 is far below what one Recycler holds, so it is emptied in one visit.
    EXPECT_EQ(queryInt("SELECT scrap FROM fleets WHERE id = " + std::to_string(taken)), 1500);
    EXPECT_EQ(queryInt("SELECT scrap FROM fleets WHERE id = " + std::to_string(missed)), 0);
    // The near field goes because it was emptied and the far one because its time ran out. The
    // count covers every scrap field in the database, so no other may exist.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM galaxy_objects WHERE type = 'scrap'"), 0) << "an emptied field is gone";
}

TEST_F(FleetArrivalsTest, SunSupportWaitsAnHourAtTheSunThenFliesHome)
{
    Position sun = positionOf(rivalPlanet_);
    std::int64_t fleet = 0;
    std::int64_t flight = flightOf(order("sunSupport", shipsField({{3, 2}}), sun), &fleet);
    auto listed = devFleets("showFleets")["groups"][0][0];
    EXPECT_EQ(listed.value("time2", -1), flight + 3600 + flight) << "home after the way out, the hour and the way back";
    settleAfter(flight);
    EXPECT_EQ(fleetState(fleet), "holding");
    // A holding fleet stays in the first group of the list. Its arrival is past, so time1 is 0 and
    // only the hour and the way back remain.
    listed = devFleets("showFleets")["groups"][0][0];
    EXPECT_EQ(listed.value("time1", -1), 0);
    EXPECT_EQ(listed.value("time2", -1), 3600 + flight);
    // One second short of the hour, then the hour exactly, fixes the moment at which the fleet
    // turns back.
    settleAfter(3599);
    EXPECT_EQ(fleetState(fleet), "holding");
    settleAfter(1);
    EXPECT_EQ(fleetState(fleet), "returning");
    // On the way back the fleet is listed in the second group.
    EXPECT_EQ(devFleets("showFleets")["groups"][1][0].value("time2", -1), flight);
    settleAfter(flight);
    EXPECT_EQ(shipsAt(home_, 3), 12);
}

TEST_F(FleetArrivalsTest, RenegadesAreSpiedOnAndBeatenForUpgradePointsAndTheBaseMovesOn)
{
    std::int64_t base = queryInt(
        "SELECT id FROM galaxy_objects WHERE universe_key = 'andromeda' AND world = 1 AND "
        "type = 'renegade' AND strength = 2 ORDER BY id LIMIT 1");
    // Read before the battle, because the beaten base keeps its id but moves, and the debris is
    // looked up at the old position.
    Position at = objectAt(base);
    std::string where = std::to_string(at.galaxy) + ":" + std::to_string(at.system) + ":" + std::to_string(at.position);
    std::int64_t flight = flightOf(order("renegadesEspionage", shipsField({{12, 1}}), at));
    settleAfter(flight);
    // The base of strength 2 shows up as two fighters. The comparison is with the whole folder, so
    // the probe may cause no other message up to here.
    EXPECT_EQ(messages(demo_, 4), std::vector<std::string>{"Renegade base at " + where + ": 2 Rogue Fighters."});

    std::int64_t fleet = 0;
    std::int64_t upgradePoints = queryInt("SELECT upgrade_points FROM accounts WHERE id = " + std::to_string(demo_));
    flight = flightOf(order("renegadesAttack", shipsField({{3, 12}}), at), &fleet);
    settleAfter(flight);
    EXPECT_EQ(queryInt("SELECT upgrade_points FROM accounts WHERE id = " + std::to_string(demo_)), upgradePoints + 1);
    // Twelve fighters shoot down one opponent a round, so two fighters last two rounds.
    EXPECT_EQ(queryTexts("SELECT winner || ' ' || rounds || ' ' || defender FROM battle_reports"),
              std::vector<std::string>{"attacker 2 Renegades"});
    Position moved = objectAt(base);
    EXPECT_FALSE(moved == at) << "the beaten base left";
    EXPECT_EQ(moved.galaxy, at.galaxy);
    // The base stays in its galaxy but may not settle on a position that holds a planet.
    EXPECT_EQ(
        queryInt("SELECT COUNT(*) FROM planets WHERE galaxy = " + std::to_string(moved.galaxy) +
                 " AND system = " + std::to_string(moved.system) + " AND position = " + std::to_string(moved.position)),
        0);
    EXPECT_EQ(column("galaxy_objects", "strength", base), 2);
    // Two fighters at 4,000 make 8,000, and 30 % of that is 2,400.
    EXPECT_EQ(
        queryInt("SELECT scrap FROM galaxy_objects WHERE type = 'scrap' AND galaxy = " + std::to_string(at.galaxy) +
                 " AND system = " + std::to_string(at.system) + " AND position = " + std::to_string(at.position)),
        2400)
        << "the two fighters' debris stays where they fell";
    ASSERT_EQ(messages(demo_, 3).size(), 1u);
    EXPECT_NE(messages(demo_, 3)[0].find("battleReport.php?id="), std::string::npos);
    EXPECT_EQ(fleetState(fleet), "returning");
}

TEST_F(FleetArrivalsTest, ASpaceTripFliesItsTimeAndComesBackWithItsCargo)
{
    stopProduction(home_);
    setStock(home_, 3000, 3000, 3000);
    std::int64_t fleet = 0;
    // The target given here is the rival's planet on purpose: the trip must ignore it and use its
    // own start.
    auto form = order("spaceTrip", shipsField({{1, 1}, {3, 4}}), positionOf(rivalPlanet_),
                      {{"flight_hours", "1"}, {"flight_minutes", "30"}, {"metal", "2500"}});
    EXPECT_EQ(flightOf(form, &fleet), 45 * 60) << "half the trip out";
    EXPECT_EQ(queryInt("SELECT to_system FROM fleets WHERE id = " + std::to_string(fleet)), positionOf(home_).system)
        << "a space trip starts and ends at its own planet";
    // 3,000 less the 2,500 loaded; the clock has not moved since, so nothing was produced in
    // between.
    EXPECT_EQ(planetReply(home_).value("metal", 0), 500);
    // This step passes the turning point at 45 minutes and stops one second before the end of the
    // 90.
    settleAfter(90 * 60 - 1);
    EXPECT_EQ(fleetState(fleet), "returning");
    int before = planetReply(home_).value("metal", 0);
    settleAfter(1);
    EXPECT_EQ(fleetState(fleet), "gone");
    EXPECT_NEAR(planetReply(home_).value("metal", 0) - before, 2500, 1);
}

}  // namespace

namespace {

// A plain test without the fixture, since lootable works on its two arguments alone.
TEST(FleetBattleRules, TheBankKeepsItsShareOfEachStock)
{
    // Half of a stock can be looted without a bank. The rows fit a share that falls by 2.5 points
    // a level, so level 4 leaves 40 % and level 10 a quarter, and level 30 shows that it falls no
    // further. 999.9 gives 499.95, which is cut to 499, and a negative stock gives 0.
    const std::vector<std::tuple<double, int, std::int64_t>> loot = {{1000, 0, 500},  {1000, 4, 400},  {1000, 10, 250},
                                                                     {1000, 30, 250}, {999.9, 0, 499}, {-5, 0, 0}};
    for (auto [stock, bank, taken] : loot)
        EXPECT_EQ(kvs::FleetBattle::lootable(stock, bank), taken) << stock << " " << bank;
}

}  // namespace
