/*
 * Runs fleet recalls, fleet details, galaxy views and player search against the seeded andromeda
 * world and compares the replies with exact JSON. Orders go out through sent, which turns a reply
 * into a fleet id and a flight time; the tests then let time pass with clock_->advance or
 * settleAfter and look at the outcome through further calls and through SQL. The steps of a test
 * share one clock and one database, so their order matters: values to compare with are read before
 * time moves, and rows are changed before the call that should see them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/core/TimeText.h"
#include "server/support/FleetFixture.h"

namespace {

using kvstest::keysOf;
using kvstest::secondsOf;
using nlohmann::ordered_json;

class FleetMethodsTest : public kvstest::FleetFixture {
protected:
    // Sends the order; its fleet id and its flight in seconds.
    std::pair<std::int64_t, std::int64_t> sent(const httplib::Params& form)
    {
        // Read before the order goes out, because the flight is the arrival minus this moment: an
        // arrival 810 seconds after it gives a flight of 810.
        std::int64_t now = clock_->now();
        auto reply = ordered_json::parse(sendText(form));
        // ASSERT macros need a function that returns void, so a refused order is only recorded
        // here and the test runs on; the fleet id is then 0 if the reply has none.
        EXPECT_EQ(reply.value("success", false), true) << reply.dump();
        return {reply.value("fleet_id", std::int64_t{0}), secondsOf(reply.value("arrival", "")) - now};
    }

    ordered_json galaxy(const httplib::Params& extra)
    {
        httplib::Params form = {{"game_id", "andromeda"}, {"world_id", "1"}};
        // Params is a multimap, so insert adds to the two fixed fields and replaces neither. An
        // extra game_id would travel as a second value beside the first.
        form.insert(extra.begin(), extra.end());
        return post("andromeda", "Galaxy_Fetch", form, token_);
    }
};

TEST_F(FleetMethodsTest, RecallTurnsOutboundAndHoldingFleetsButNotReturningOnes)
{
    Position rival = positionOf(rivalPlanet_);
    // Speed 1 keeps the attack and the station under way long enough for the sun support, sent
    // without a speed of its own here, to arrive first. The three orders leave at the same clock
    // time, so one elapsed time fits them all.
    auto [attack, attackFlight] = sent(order("attack", shipsField({{3, 4}}), rival, {{"speed", "1"}}));
    auto [station, stationFlight] = sent(order("station", shipsField({{1, 1}}), positionOf(forge_), {{"speed", "1"}}));
    auto [support, supportFlight] = sent(order("sunSupport", shipsField({{3, 2}}), rival));
    ASSERT_GT(attackFlight, 1000);
    // A raid belongs to no account, which is how its row is told from the player's fleets. The
    // check on the id below keeps the raid case from turning into a second test of a fleet that
    // does not exist.
    std::int64_t raid = queryInt("SELECT id FROM fleets WHERE account_id IS NULL LIMIT 1");
    std::int64_t reports = queryInt("SELECT COUNT(*) FROM battle_reports");
    ASSERT_GT(raid, 0) << "the seeded renegade raid";

    // One minute past the arrival of the sun support puts it in its holding state while the two
    // slow fleets are still outbound. With a support flight of 600 seconds, the slow ones have
    // flown 660.
    settleAfter(supportFlight + 60);
    std::int64_t flown = supportFlight + 60;
    struct Case {
        const char* what;
        std::int64_t fleet;
        std::string reply;
    };
    // The cases run in this order against the same fleets. The second one needs the first to have
    // turned the attack already, and gets a plain false instead of an error. A raid and an unknown
    // id get the same text, so the reply does not tell whether the fleet exists.
    const std::vector<Case> cases = {
        {"an outbound attack", attack, R"({"result":true})"},
        {"the attack again, now returning", attack, R"({"result":false})"},
        {"an outbound station, which then comes back", station, R"({"result":true})"},
        {"sun support holding at the sun", support, R"({"result":true})"},
        {"a renegade raid", raid, R"({"isSystemError":false,"message":"Not your fleet."})"},
        {"no such fleet", 999999, R"({"isSystemError":false,"message":"Not your fleet."})"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(post("andromeda", "Dev_Fleets",
                       {{"game_id", "andromeda"},
                        {"world_id", "1"},
                        {"fleet_id", std::to_string(test.fleet)},
                        {"action", "returnFleet"}},
                       token_)
                      .dump(),
                  test.reply)
            << test.what;

    // A recalled fleet flies home as long as it had flown; sun support one flight.
    auto groups = devFleets("showFleets")["groups"];
    // Maps a fleet id to its seconds until home, read from the second group, which holds the
    // returning fleets. Indexing an absent id gives 0, so a fleet missing from the group fails the
    // comparisons below, where flown is at least 60.
    std::map<std::int64_t, std::int64_t> home;
    for (const auto& fleet : groups[1]) home[fleet.value("id", std::int64_t{0})] = fleet.value("time2", -1);
    EXPECT_EQ(groups[0].size(), 0u) << "nothing is outbound any more";
    EXPECT_EQ(home[attack], flown);
    EXPECT_EQ(home[station], flown);
    // The hold at the sun does not count towards the way back. With a flight of 600 seconds and a
    // minute of holding, sun support needs 600 to get home while the attack needs 660.
    EXPECT_EQ(home[support], supportFlight);
    // The recalled attack and station have the longest way home, a minute more than sun support,
    // so this one wait brings all three back.
    settleAfter(flown);
    // Twelve is the full stock again: four went with the attack and two with the sun support,
    // which had left six at home.
    EXPECT_EQ(shipsAt(home_, 3), 12) << "the attackers and sun support are home";
    EXPECT_EQ(shipsAt(home_, 1), 6) << "the cargo ship sent to station came back";
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM battle_reports"), reports) << "the recalled attack never fought";
}

TEST_F(FleetMethodsTest, AFleetBackHomeLeavesItsIdToNoLaterFleet)
{
    auto first = sent(order("station", shipsField({{1, 1}}), positionOf(forge_))).first;
    // The fleet must hold the highest id for this test to prove anything: only then would
    // numbering by highest id plus one hand the same id out again once its row is gone.
    ASSERT_EQ(queryInt("SELECT MAX(id) FROM fleets"), first) << "the newest fleet";
    // Ten seconds out means ten seconds back, which is why the wait after the recall is ten as
    // well.
    clock_->advance(10);
    EXPECT_EQ(devFleets("returnFleet", first).dump(), R"({"result":true})");
    settleAfter(10);
    ASSERT_EQ(queryInt("SELECT COUNT(*) FROM fleets WHERE id = " + std::to_string(first)), 0) << "home, its row gone";

    auto second = sent(order("station", shipsField({{1, 1}}), positionOf(forge_))).first;
    EXPECT_GT(second, first);
    // The old id must miss for both recall and details. If the second order had taken over the id,
    // this late recall would turn a fleet the player never meant to call back.
    EXPECT_EQ(devFleets("returnFleet", first).dump(), R"({"isSystemError":false,"message":"Not your fleet."})")
        << "a late second recall of the first fleet";
    EXPECT_EQ(devFleets("fleetDetails", first).dump(), R"({"isSystemError":false,"message":"Not your fleet."})");
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM fleets WHERE id = " + std::to_string(second) + " AND state = 'outbound'"),
              1)
        << "the later fleet flies on";
}

TEST_F(FleetMethodsTest, DetailsTellWhereAFleetGoesWhatItCarriesAndWhenItIsHome)
{
    Position from = positionOf(home_), to = positionOf(forge_);
    std::int64_t now = clock_->now();
    auto [fleet, flight] =
        sent(order("transport", shipsField({{1, 2}, {11, 1}}), to, {{"metal", "300"}, {"crystal", "20"}}));
    // Both sides are compared as dumped text, so the order of the keys counts as well as their
    // values; ordered_json keeps them as written here. The gas is 0 because the fuel burned is not
    // cargo. The way home takes as long as the way out, hence twice the flight.
    ordered_json expected = {
        {"fleet", {{"id", fleet}, {"scrap_motivation", 0}}},
        {"fleetInfo",
         {{"at_c1", from.galaxy},
          {"at_c2", from.system},
          {"at_c3", from.position},
          {"de_c1", to.galaxy},
          {"de_c2", to.system},
          {"de_c3", to.position},
          {"metal", 300},
          {"crystal", 20},
          {"gas", 0},
          {"scrap", 0},
          {"cargo", 30000},
          {"arrives", kvs::TimeText::dateTime(now + flight)},
          {"home", kvs::TimeText::dateTime(now + 2 * flight)},
          {"pop", 4}}},
        {"ships", ordered_json::array({{{"name", "Cargo Ship"}, {"count", 2}}, {{"name", "Recycler"}, {"count", 1}}})}};
    EXPECT_EQ(devFleets("fleetDetails", fleet).dump(), expected.dump());
    // The same fleet asked for by another method must give the identical text, so the two replies
    // cannot drift apart.
    EXPECT_EQ(post("andromeda", "Fleets_Details",
                   {{"game_id", "andromeda"}, {"world_id", "1"}, {"fleet_id", std::to_string(fleet)}}, token_)
                  .dump(),
              expected.dump());
    EXPECT_EQ(get("andromeda", "FLEET_TYPE_TRANSPORT",
                  {{"game_id", "andromeda"}, {"world_id", "1"}, {"process_id", std::to_string(fleet)}}, token_, 200)
                  .dump(),
              (ordered_json{{"fleet_id", fleet}, {"state", "outbound"}}).dump());
    EXPECT_EQ(devFleets("fleetDetails", 424242).dump(), R"({"isSystemError":false,"message":"Not your fleet."})");
    EXPECT_EQ(devFleets("fly").dump(), R"({"isSystemError":false,"message":"Unknown action."})");
}

TEST_F(FleetMethodsTest, ASystemShowsItsSunPlanetsAsteroidsAndBasesButNoScrapFields)
{
    // The position is looked up instead of written down, so the test does not depend on where the
    // seed put its asteroids.
    std::int64_t asteroid = queryInt(
        "SELECT id FROM galaxy_objects WHERE universe_key = 'andromeda' AND world = 1 AND "
        "type = 'asteroid' ORDER BY id LIMIT 1");
    std::string where = " FROM galaxy_objects WHERE id = " + std::to_string(asteroid);
    int g = static_cast<int>(queryInt("SELECT galaxy" + where)),
        s = static_cast<int>(queryInt("SELECT system" + where));
    int p = static_cast<int>(queryInt("SELECT position" + where));
    int scrapAt = p == 1 ? 2 : 1;
    execute(
        "INSERT INTO galaxy_objects (universe_key, world, galaxy, system, position, type, scrap, last_change, "
        "next_change, leaving_at) VALUES ('andromeda', 1, " +
        std::to_string(g) + ", " + std::to_string(s) + ", " + std::to_string(scrapAt) + ", 'scrap', 10, 0, " +
        std::to_string(clock_->now() + 3600) + ", " + std::to_string(clock_->now() + 3600) + ")");
    auto system = galaxy({{"galaxy", std::to_string(g)}, {"solar", std::to_string(s)}, {"type", "planets"}});
    EXPECT_EQ(keysOf(system), (std::vector<std::string>{"sun", "items"}));
    // The picture number follows from the coordinates and stays within 1 to 8. Galaxy 2, system 7
    // gives 107, whose remainder by 8 is 3, so picture 4.
    EXPECT_EQ(system["sun"].dump(), "{\"picture\":" + std::to_string(1 + (g * 50 + s) % 8) + "}");
    auto positions = system["items"]["positions"];
    // Stops the test before the lookups below, since indexing a JSON object with an absent key
    // adds a null entry instead of failing.
    ASSERT_EQ(positions.size(), 24u);
    EXPECT_EQ(positions[std::to_string(p)].dump(), R"({"empty":false,"name":"Asteroid","images":""})");
    EXPECT_EQ(positions[std::to_string(scrapAt)].dump(), R"({"empty":true})") << "debris is not drawn";

    Position home = positionOf(home_);
    auto own =
        galaxy({{"galaxy", std::to_string(home.galaxy)}, {"solar", std::to_string(home.system)}, {"type", "planets"}});
    auto picture = queryInt("SELECT picture FROM planets WHERE id = " + std::to_string(home_));
    EXPECT_EQ(own["items"]["positions"][std::to_string(home.position)].dump(),
              (ordered_json{{"empty", false},
                            {"name", "Homeworld"},
                            {"images", "planets/planet_" + std::to_string(picture) + ".png"},
                            {"player", options_.demoUser},
                            {"planet_id", home_}})
                  .dump());

    // Without a type the same call lists the raw objects of the system, and here the scrap field
    // does appear.
    auto objects = galaxy({{"galaxy", std::to_string(g)}, {"solar", std::to_string(s)}});
    std::vector<std::string> types;
    for (const auto& object : objects["results"]) types.push_back(object.value("type", ""));
    EXPECT_EQ(types, (std::vector<std::string>{"scrap", "asteroid"})) << "by position";
    EXPECT_EQ(keysOf(objects["results"][0]),
              (std::vector<std::string>{"c1", "c2", "c3", "type", "scrap", "last_change", "next_change", "leaving"}));
    auto world = galaxy({});
    // With no coordinates the reply covers the whole world: five galaxies of fifteen objects make
    // 75, and the scrap field inserted above makes 76.
    EXPECT_EQ(world["objects"].size(), 5u * 15 + 1) << "ten asteroids and five bases a galaxy, and the field";
    // Here the coordinates come last and last_change is absent, unlike the reply for one system.
    EXPECT_EQ(keysOf(world["objects"][0]),
              (std::vector<std::string>{"type", "scrap", "leaving", "next_change", "c1", "c2", "c3"}));

    struct Case {
        httplib::Params form;
        std::string reply;
    };
    // Galaxies run from 1 to 5 and systems from 1 to 50. The planets view answers numbers beyond
    // them with a false sun, while the object list answers with an error. A galaxy that is no
    // number is an error in the planets view too.
    const std::vector<Case> outside = {
        {{{"galaxy", "6"}, {"solar", "1"}, {"type", "planets"}}, R"({"sun":false})"},
        {{{"galaxy", "1"}, {"solar", "51"}, {"type", "planets"}}, R"({"sun":false})"},
        {{{"galaxy", "0"}, {"solar", "1"}, {"type", "planets"}}, R"({"sun":false})"},
        {{{"galaxy", "6"}, {"solar", "1"}}, R"({"isSystemError":false,"message":"Not valid galaxy."})"},
        {{{"galaxy", "1"}, {"solar", "99"}}, R"({"isSystemError":false,"message":"Not valid solar system."})"},
        {{{"galaxy", "x"}, {"solar", "1"}, {"type", "planets"}},
         R"({"isSystemError":false,"message":"Not valid galaxy."})"},
    };
    for (const auto& test : outside) EXPECT_EQ(galaxy(test.form).dump(), test.reply) << test.reply;
}

TEST_F(FleetMethodsTest, SearchListsEveryOtherPlayersPlanetWithinThePointsHighestFirst)
{
    // The wide galaxy bounds let every rival through, so the points alone decide who is listed.
    auto search = [&](const std::string& up, const std::string& down) {
        return get("andromeda", "Search_Fetch",
                   {{"game_id", "andromeda"},
                    {"world_id", "1"},
                    {"points_up", up},
                    {"points_down", down},
                    {"c1_up", "99"},
                    {"c1_down", "0"}},
                   token_, 200);
    };
    // The two updates give the last and the first rival of the list a known status, which the
    // front and back checks below rely on.
    execute("UPDATE accounts SET protection_until = " + std::to_string(clock_->now() + 60) +
            " WHERE name = 'Juno Hale'");
    execute("UPDATE accounts SET last_active = " + std::to_string(clock_->now()) + " WHERE name = 'Vexa Thorn'");
    auto all = search("999999", "0");
    std::vector<std::string> names, statuses;
    for (const auto& result : all["results"]) {
        names.push_back(result.value("player_name", ""));
        statuses.push_back(result.value("activity_status", ""));
    }
    // Rivals by ranking points (resource points / 1,000 + battle points); the caller is never listed.
    EXPECT_EQ(names, (std::vector<std::string>{"Vexa Thorn", "Orin Kade", "Sable Marr", "Teodor Quill", "Lyra Voss",
                                               "Juno Hale"}));
    EXPECT_EQ(statuses.front(), "Active");
    EXPECT_EQ(statuses.back(), "Protected");
    EXPECT_EQ(keysOf(all["results"][0]), (std::vector<std::string>{"player_name", "c1", "c2", "c3", "player_points",
                                                                   "alliance_name", "activity_status"}));
    // The points travel as text. Reading them with a string default would throw if the reply held
    // a number.
    EXPECT_EQ(all["results"][0].value("player_points", ""), "219");
    EXPECT_EQ(all["results"][0].value("alliance_name", ""), "Iron Nebula");
    // Both bounds are inclusive: 117 and 65 are the exact points of the two rivals found.
    EXPECT_EQ(search("117", "65")["results"].size(), 2u) << "Sable Marr's 117 and Teodor Quill's 65 count";
    // An empty result is an error object and not an empty list.
    EXPECT_EQ(search("5", "0").dump(), R"({"error":"There are no results within the given criteria."})");
}

}  // namespace
