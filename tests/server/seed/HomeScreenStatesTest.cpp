/*
 * Checks what a player sees on the home screen, through real requests against a seeded server
 * whose clock the tests move by hand. Each test logs in, reads planets or incoming attacks,
 * advances the clock and reads again, so that growth, ozone loss and raids show up as differences
 * between replies. The expected numbers depend on the seeded demo planets and on the exact time
 * passed since the start. Planets are looked up by name, and attacks are matched to them by planet
 * id.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "server/stores/PlanetStore.h"
#include "server/support/GameServerFixture.h"

namespace {

using kvstest::keysOf;
using kvstest::secondsOf;
using nlohmann::ordered_json;
using HomeScreenStatesTest = kvstest::GameServerFixture;

// The list is compared as a whole, so the order counts too: a field added, dropped or moved in the
// reply fails the test until it is changed here.
const std::vector<std::string> planetKeys = {"name",
                                             "picture",
                                             "ozone",
                                             "id",
                                             "metal",
                                             "crystal",
                                             "gas",
                                             "pop",
                                             "pop_used",
                                             "defence_pop_used",
                                             "free_energy",
                                             "recycle",
                                             "c1",
                                             "c2",
                                             "c3",
                                             "storage_used_percent",
                                             "ozone_problem",
                                             "ozone_warning",
                                             "is_team",
                                             "max_metal",
                                             "max_crystal",
                                             "max_gas"};

// The demo player's planets by name.
std::map<std::string, ordered_json> byName(const ordered_json& planets)
{
    // Names are the keys, so of two planets with the same name only the later one would remain.
    std::map<std::string, ordered_json> named;
    for (const auto& [key, planet] : planets.items()) named[planet.value("name", "")] = planet;
    return named;
}

// Seconds until the attack lands, as the client computes it from the two texts.
std::int64_t countdown(const ordered_json& attack)
{
    // Both times come from the same reply, so the result does not depend on the clock of the
    // machine that runs the test.
    return secondsOf(attack.value("forward_time", "")) - secondsOf(attack.value("server_time", ""));
}

TEST_F(HomeScreenStatesTest, DemoPlayerStartsWithThreePlanetsInEveryStateAndAnAttackUnderWay)
{
    std::string ace = demoToken();
    auto planets = andromeda("Player_Planets_Fetch", ace);
    ASSERT_TRUE(planets.is_object());
    ASSERT_EQ(planets.size(), 3u);
    // Starting from 0 also demands that the first id is positive.
    std::int64_t previousId = 0;
    for (const auto& [key, planet] : planets.items()) {
        EXPECT_EQ(keysOf(planet), planetKeys) << key;
        EXPECT_EQ(key, std::to_string(planet.value("id", 0))) << "keyed by the planet id";
        EXPECT_GT(planet.value("id", 0), previousId) << "oldest first";
        previousId = planet.value("id", 0);
        // These fields must be whole numbers in the JSON; a value written as 20.0 would fail even
        // though it is equal.
        for (const char* whole : {"picture", "ozone", "metal", "crystal", "gas", "pop", "pop_used", "free_energy",
                                  "recycle", "c1", "c2", "c3", "is_team", "max_metal", "max_crystal", "max_gas"})
            EXPECT_TRUE(planet[whole].is_number_integer()) << key << " " << whole;
        EXPECT_TRUE(planet["ozone_problem"].is_boolean() && planet["ozone_warning"].is_boolean());
        EXPECT_EQ(planet.value("name", "").find("Nebula"), std::string::npos) << "the client hides those";
    }
    EXPECT_EQ(planets.begin().value().value("name", ""), "Homeworld");

    auto named = byName(planets);
    // The defaults given to value in the checks below are mostly chosen to fail: a missing
    // ozone_problem reads as true where false is expected, and a missing is_team as 1 where 0 is.
    const auto& home = named["Homeworld"];
    // The ships named add up to 27 but use 34, so pop_used is not a plain ship count.
    EXPECT_EQ(home.value("pop_used", 0), 34)
        << "two cargo ships and four fighters, and the tour's kit: 4 cargo ships, 8 fighters, a colony ship, 3 "
           "recyclers, 5 spy probes";
    EXPECT_EQ(home.value("defence_pop_used", 0), 5);
    EXPECT_EQ(home.value("pop", 0), 600) << "Hangars level 2";
    EXPECT_GT(home.value("free_energy", 0), 0);
    const auto& forge = named["Forge Reach"];
    EXPECT_GE(forge.value("storage_used_percent", 0.0), 95.0);
    EXPECT_LT(forge.value("storage_used_percent", 100.0), 100.0) << "close to full, not full";
    EXPECT_EQ(forge.value("is_team", 0), 1) << "the team planet";
    const auto& tide = named["Tidewater"];
    EXPECT_EQ(tide.value("ozone_warning", false), true);
    EXPECT_EQ(tide.value("ozone_problem", true), false);
    // A sum of 0 checks both planets at once, and a missing field on either would add 1.
    EXPECT_EQ(home.value("is_team", 1) + tide.value("is_team", 1), 0);
    EXPECT_EQ(home.value("ozone_warning", true) || forge.value("ozone_warning", true), false);

    auto attacks = andromeda("player_attacks_fetch", ace);
    ASSERT_TRUE(attacks.is_array());
    ASSERT_EQ(attacks.size(), 1u) << attacks.dump();
    EXPECT_EQ(keysOf(attacks[0]), (std::vector<std::string>{"fleet_id", "de_pl_id", "forward_time", "server_time"}));
    // The two defaults differ, so the check cannot pass by both ids being absent.
    EXPECT_EQ(attacks[0].value("de_pl_id", 0), home.value("id", -1));
    EXPECT_EQ(secondsOf(attacks[0].value("server_time", "")), clock_->now());
    // Half an hour's flight less the ten minutes already flown leaves 20 minutes, or 1200 seconds.
    EXPECT_EQ(countdown(attacks[0]), 20 * 60) << "set out ten minutes before the start, half an hour's flight";
}

// Follows the raids by sampling every ten minutes. With the first landing at minute 20 and one
// each hour, landings fall at minutes 20, 80, 140, 200, 260 and 320, which makes the six turns
// expected below.
TEST_F(HomeScreenStatesTest, RenegadeRaidsComeHourlyInTurnAndEndWithoutHarm)
{
    std::string ace = demoToken();
    auto named = byName(andromeda("Player_Planets_Fetch", ace));
    std::map<std::int64_t, std::string> names;
    // Attacks carry only the target's id, so this map turns it back into a name.
    for (const auto& [name, planet] : named) names[planet.value("id", 0)] = name;

    // Every ten minutes for five and a half hours: which planet is raided, and how long until the
    // raid lands.
    std::vector<std::string> raided;
    int quiet = 0;
    std::int64_t longestWait = 0, wait = 0;
    // The 34 samples run from minute 0 to minute 330, just past the sixth landing. Fewer steps
    // could miss a turn, and many more would reach a seventh.
    for (int step = 0; step < 34; ++step) {
        auto attacks = andromeda("player_attacks_fetch", ace);
        ASSERT_LE(attacks.size(), 1u) << attacks.dump();
        if (attacks.empty()) {
            ++quiet;
            wait += 600;
            // Each empty sample counts as ten minutes, so three in a row reach the 1800 allowed
            // and a fourth would fail.
            longestWait = std::max(longestWait, wait);
        } else {
            wait = 0;
            // A raid must be gone from the list at the moment it lands, so zero is not accepted. A
            // raid just setting out shows the full 1800.
            EXPECT_GT(countdown(attacks[0]), 0);
            EXPECT_LE(countdown(attacks[0]), 1800);
            std::string target = names[attacks[0].value("de_pl_id", 0)];
            // One raid shows up in several samples; only a change of target adds an entry.
            if (raided.empty() || raided.back() != target) raided.push_back(target);
        }
        clock_->advance(600);
    }
    const std::vector<std::string> turns = {"Homeworld", "Forge Reach", "Tidewater",
                                            "Homeworld", "Forge Reach", "Tidewater"};
    EXPECT_EQ(raided, turns) << "one raid an hour, each planet every three hours";
    EXPECT_GT(quiet, 0) << "raids end when they arrive";
    EXPECT_LE(longestWait, 1800) << "a player never waits long for the next countdown";

    // This request comes after the last clock step and before the count of fleets, so that the
    // world is settled up to now when the table is read.
    auto after = byName(andromeda("Player_Planets_Fetch", ace));
    EXPECT_GT(after["Homeworld"].value("metal", 0), named["Homeworld"].value("metal", 0)) << "nothing plundered";
    // An unchanged pop_used means that no ships were lost to the raids.
    EXPECT_EQ(after["Homeworld"].value("pop_used", 0), named["Homeworld"].value("pop_used", 0));
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM fleets WHERE arrive_at <= " + std::to_string(clock_->now())), 0)
        << "arrived raids leave no fleet behind";

    // A new player has no ranking points: renegades leave it alone.
    createAccount("andromeda", 1, "Newcomer", "newcomer-pass");
    std::string newcomer = token("andromeda", 1, "Newcomer", "newcomer-pass");
    // Twelve steps of half an hour cover six hours. A raid flies for half an hour, so none could
    // come and go between two samples.
    for (int step = 0; step < 12; ++step) {
        EXPECT_EQ(andromeda("player_attacks_fetch", newcomer).dump(), "[]");
        clock_->advance(1800);
    }
}

TEST_F(HomeScreenStatesTest, StoresFillWithTheClockAndStopAtTheirCaps)
{
    // Hours go by between the calls, longer than a session lives: each logs in, as the client would.
    auto forge = [&] { return byName(andromeda("Player_Planets_Fetch", demoToken()))["Forge Reach"]; };
    // The start is read before the clock moves, because only the difference is known in advance:
    // ten minutes are a sixth of 798, or 133.
    auto start = forge();
    clock_->advance(600);
    auto later = forge();
    // Metal Mine #1 level 10 with enough energy: 20 + 300 × 1.1^10 ≈ 798 metal an hour.
    EXPECT_EQ(later.value("metal", 0) - start.value("metal", 0), 133);
    EXPECT_GT(later.value("storage_used_percent", 0.0), start.value("storage_used_percent", 0.0));

    // The planet starts at 95 percent or more of its storage, and eleven hours are enough to fill
    // all three stocks.
    clock_->advance(11 * 3600);
    auto full = forge();
    // The defaults 0 and -1 differ, so a reply without these fields fails instead of comparing
    // equal.
    EXPECT_EQ(full.value("metal", 0), full.value("max_metal", -1));
    EXPECT_EQ(full.value("crystal", 0), full.value("max_crystal", -1));
    EXPECT_EQ(full.value("gas", 0), full.value("max_gas", -1));
    EXPECT_DOUBLE_EQ(full.value("storage_used_percent", 0.0), 100.0);
    // A second, much longer wait shows that a full stock neither grows nor shrinks.
    clock_->advance(100 * 3600);
    auto stays = forge();
    for (const char* stock : {"metal", "crystal", "gas"}) EXPECT_EQ(stays[stock], full[stock]) << stock;
    EXPECT_EQ(stays["storage_used_percent"], full["storage_used_percent"]) << "nothing grows past the caps";
}

TEST_F(HomeScreenStatesTest, OzoneRunsLowFromWarningToProblemAndHalvesTheMines)
{
    // Hours go by between the calls, longer than a session lives: each logs in, as the client would.
    auto tide = [&] { return byName(andromeda("Player_Planets_Fetch", demoToken()))["Tidewater"]; };
    auto start = tide();
    EXPECT_EQ(start.value("ozone", 0), 31);
    // Gas Refinery #1 level 8: 0.16 ozone an hour; 31 − 0.16 × 68 = 20.12.
    clock_->advance(68 * 3600);
    auto warned = tide();
    // Ozone is shown as a whole number cut down from 20.12. The problem starts only below 20, so
    // the planet still has just the warning.
    EXPECT_EQ(warned.value("ozone", 0), 20);
    EXPECT_EQ(warned.value("ozone_warning", false), true);
    EXPECT_EQ(warned.value("ozone_problem", true), false);
    // One more hour gives 31 - 0.16 × 69 = 19.96, shown as 19. The line is crossed within this
    // hour, so its output is part full and part halved and is not measured.
    clock_->advance(3600);
    auto problem = tide();
    EXPECT_EQ(problem.value("ozone", 0), 19);
    EXPECT_EQ(problem.value("ozone_problem", false), true);
    EXPECT_EQ(problem.value("ozone_warning", false), true);
    // This hour lies wholly below the line, so its gain shows the halved rate alone.
    clock_->advance(3600);
    auto halved = tide();
    // Metal Storage level 3 keeps metal below its cap all along; its base 20 an hour is not halved.
    double hourBefore = static_cast<double>(warned.value("metal", 0) - start.value("metal", 0)) / 68;
    std::int64_t hourAfter = halved.value("metal", 0) - problem.value("metal", 0);
    // The base 20 is taken off before halving and added back after. The tolerance of 1.5 covers
    // the cut to whole numbers in the two stocks of a single hour.
    EXPECT_NEAR(static_cast<double>(hourAfter), 20 + (hourBefore - 20) / 2, 1.5) << "mines give half";
    EXPECT_LT(halved.value("metal", 0), halved.value("max_metal", 0));
}

TEST_F(HomeScreenStatesTest, PlayersSeeOnlyTheirOwnPlanetsAndTheAttacksOnThem)
{
    std::string ace = demoToken();
    auto acePlanets = andromeda("Player_Planets_Fetch", ace);
    Account bee = createAccount("andromeda", 1, "Bee", "bee-password");
    std::string beeToken = token("andromeda", 1, "Bee", "bee-password");
    auto beePlanets = andromeda("Player_Planets_Fetch", beeToken);
    ASSERT_EQ(beePlanets.size(), 1u);
    EXPECT_TRUE(beePlanets.contains(std::to_string(bee.planetId)));
    // Planet ids are the keys, so no shared key means no shared planet.
    for (const auto& [key, planet] : acePlanets.items()) EXPECT_FALSE(beePlanets.contains(key));
    EXPECT_EQ(andromeda("player_attacks_fetch", beeToken).dump(), "[]") << "the raid on the demo player is not Bee's";

    // Bee sends an attack on the demo player's Homeworld, landing in two hours.
    std::int64_t homeId = std::stoll(acePlanets.begin().key());
    std::int64_t now = clock_->now();
    // The fleet is written straight into the table, without an order through the server. Both ends
    // have the same coordinates, so the two planet ids are what tells attacker from target.
    execute(
        "INSERT INTO fleets (account_id, universe_key, world, mission, planet_id, from_galaxy, from_system, "
        "from_position, to_galaxy, to_system, to_position, target_planet_id, speed, depart_at, arrive_at, "
        "return_at, state) VALUES (" +
        std::to_string(bee.id) + ", 'andromeda', 1, 'attack', " + std::to_string(bee.planetId) +
        ", 1, 1, 1, 1, 1, 1, " + std::to_string(homeId) + ", 10, " + std::to_string(now) + ", " +
        std::to_string(now + 7200) + ", " + std::to_string(now + 14400) + ", 'outbound')");
    auto targets = [&](const std::string& who) {
        std::vector<std::int64_t> ids;
        for (const auto& attack : andromeda("player_attacks_fetch", who)) ids.push_back(attack.value("fleet_id", 0));
        return ids;
    };
    // The one attack seen is the renegade raid already under way since the start.
    EXPECT_EQ(targets(ace).size(), 1u) << "two hours away: beyond the radar's half hour";
    EXPECT_TRUE(targets(beeToken).empty()) << "one's own attack is not an incoming one";
    // After 95 of the 120 minutes 25 are left, which is inside the half hour.
    clock_->advance(95 * 60);
    // The row is picked by its mission alone, so another fleet with the mission attack would make
    // this id uncertain.
    std::int64_t beeFleet = queryInt("SELECT id FROM fleets WHERE mission = 'attack'");
    auto seen = targets(ace);
    // The list is searched, not counted, because a renegade raid may be in it or not at this time.
    EXPECT_NE(std::find(seen.begin(), seen.end(), beeFleet), seen.end()) << "within half an hour of landing";
    EXPECT_TRUE(targets(beeToken).empty());
}

TEST_F(HomeScreenStatesTest, APlayerWithoutPlanetsGetsAnEmptyArray)
{
    // The last argument, false, leaves the account without a planet.
    createAccount("cygnus", 1, "Drifter", "drifter-pass", 0, false);
    std::string drifter = token("cygnus", 1, "Drifter", "drifter-pass");
    // The raw text is compared because planets otherwise come as an object keyed by id; with none
    // the reply must be [] and not {}.
    EXPECT_EQ(getText("cygnus", "Player_Planets_Fetch", {{"game_id", "cygnus"}, {"world_id", "1"}}, drifter), "[]");
}

}  // namespace
