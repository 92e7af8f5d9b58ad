// Whether a world has anything due: every kind of event on its own answers yes from the moment it is
// due and no a second before, and asking costs the same however many rows the world holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/core/ManualClock.h"
#include "server/db/Database.h"
#include "server/rules/DailyCapsules.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/Settlement.h"
#include "server/stores/AccountStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/UniverseStore.h"
#include "support/TestPaths.h"

namespace {

// Builds a small database with one universe of two worlds, a player and home planet in each, then
// asks kvs::Settlement whether world 1 has anything due at a chosen second. SetUp pushes the known
// sources of due events away from the present, so a test begins quiet and adds its own rows
// through the SQL helpers. The question goes through dueAt, which fixes the world and the account
// and varies the time. One test moves a single event across its due second; the other compares the
// database steps spent on the question with few rows and with many.
constexpr std::int64_t now = kvs::ManualClock::defaultStart;
// Far enough past now that a row carrying this time cannot come due at the moments the tests ask
// about, which stay within 500 s of now.
constexpr std::int64_t far = now + 100000000;

class SettlementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = kvs::Database::open(kvtest::makeTempDir("kvs-settlement") + "/demo.sqlite");
        ASSERT_TRUE(db_);
        kvs::UniverseStore universes(*db_);
        // The universe row goes in before its worlds, and && stops at the first failure, so a
        // world is not added to a universe that was not saved.
        ASSERT_TRUE(universes.save("andromeda", "Andromeda", 0) && universes.addWorld("andromeda", 1) &&
                    universes.addWorld("andromeda", 2));
        account_ = accountIn(1, "Settler");
        otherWorld_ = accountIn(2, "Elsewhere");
        planet_ = planetOf(account_, 1);
        otherPlanet_ = planetOf(otherWorld_, 2);
        // Runs after both homes are founded, because an UPDATE without WHERE reaches just the rows
        // that exist by then. A raid time left near now could make the world due without any event
        // of the test's own.
        run("UPDATE planets SET next_raid_at = " + std::to_string(far));
        ASSERT_TRUE(kvs::DailyCapsules(*db_).grant(account_, now));
    }

    std::int64_t accountIn(int world, const std::string& name)
    {
        // Uses EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and so
        // needs a void function. A failed insert is recorded and gives id 0.
        kvs::AccountStore::NewAccount account;
        account.universeKey = "andromeda";
        account.world = world;
        account.name = name;
        account.passwordHash = "!";
        auto id = kvs::AccountStore(*db_).insert(account, now - 1000);
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    std::int64_t planetOf(std::int64_t account, int world)
    {
        kvs::PlanetStore planets(*db_);
        auto id = kvs::PlanetFounding(planets).createHome(account, "andromeda", world, now - 1000);
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    void run(const std::string& sql)
    {
        // A failing ASSERT here leaves this helper but not its caller, so the test is marked
        // failed and carries on with the next statement.
        auto statement = db_->prepare(sql);
        ASSERT_TRUE(statement && statement->run()) << sql;
    }
    bool dueAt(std::int64_t t)
    {
        // A failed query is recorded as a test failure before it turns into false, so an expected
        // "not due" cannot hide a database error.
        auto due = kvs::Settlement(*db_).due({"andromeda", 1, account_, t});
        EXPECT_TRUE(due);
        return due.value_or(false);
    }
    // A fleet of the world from the player's planet: `owner` "NULL" for the renegades'.
    void fleet(const std::string& owner, const std::string& mission, const std::string& state, std::int64_t departAt,
               std::int64_t arriveAt, std::int64_t returnAt, int world = 1)
    {
        // The owner is pasted in without quotes, which lets the text NULL become an SQL NULL and
        // an id stay a number; mission and state are quoted.
        run("INSERT INTO fleets (account_id, universe_key, world, mission, planet_id, from_galaxy, from_system, "
            "from_position, to_galaxy, to_system, to_position, speed, depart_at, arrive_at, return_at, state) VALUES "
            "(" +
            owner + ", 'andromeda', " + std::to_string(world) + ", '" + mission + "', NULL, 1, 1, 1, 1, 2, 3, 10, " +
            std::to_string(departAt) + ", " + std::to_string(arriveAt) + ", " + std::to_string(returnAt) + ", '" +
            state + "')");
    }
    void process(std::int64_t count, std::int64_t delivered, std::int64_t unitSeconds, std::int64_t startAt,
                 std::int64_t endAt)
    {
        run("INSERT INTO processes (account_id, planet_id, universe_key, world, kind, item_id, count, delivered, "
            "unit_seconds, start_at, end_at) VALUES (" +
            std::to_string(account_) + ", " + std::to_string(planet_) + ", 'andromeda', 1, 'ships', 3, " +
            std::to_string(count) + ", " + std::to_string(delivered) + ", " + std::to_string(unitSeconds) + ", " +
            std::to_string(startAt) + ", " + std::to_string(endAt) + ")");
    }
    void object(std::int64_t nextChange, std::int64_t leavingAt, int world = 1)
    {
        // The place is fixed at 1:1:13, while the two times are separate, so a test can hold one
        // at far and let the other fall due.
        run("INSERT INTO galaxy_objects (universe_key, world, galaxy, system, position, type, last_change, "
            "next_change, leaving_at) VALUES ('andromeda', " +
            std::to_string(world) + ", 1, 1, 13, 'asteroid', 0, " + std::to_string(nextChange) + ", " +
            std::to_string(leavingAt) + ")");
    }

    std::unique_ptr<kvs::Database> db_;
    std::int64_t account_ = 0, otherWorld_ = 0, planet_ = 0, otherPlanet_ = 0;
};

TEST_F(SettlementTest, EachKindOfEventIsDueFromItsMomentOnAndNotASecondBefore)
{
    // Lies 500 s after now, so the world 2 rows placed at or before now are already overdue when
    // world 1 is asked at t.
    const std::int64_t t = now + 500;
    std::string me = std::to_string(account_);
    // The row is made by a stored call, not while the list is built, because the loop empties the
    // tables before it lets a case add its event.
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a fleet arriving", [&] { fleet(me, "transport", "outbound", now, t, t + 400); }},
        // Held one flight (400 s) before it is home.
        {"a fleet ending its stay", [&] { fleet(me, "sunSupport", "holding", now, now + 400, t + 400); }},
        {"a fleet coming home", [&] { fleet(me, "transport", "returning", now - 800, now - 400, t); }},
        {"a process ending", [&] { process(1, 0, 0, now, t); }},
        // Third unit of ten: started at t - 300, 100 s a unit, two delivered.
        {"a process's next unit", [&] { process(10, 2, 100, t - 300, t + 700); }},
        {"a renegade raid arriving", [&] { fleet("NULL", "renegadeRaid", "outbound", now, t, 0); }},
        {"a planet's raid",
         [&] {
             // Touches the player's own planet alone; the other planet keeps far, and the reset at
             // the top of the loop undoes this for the next case.
             run("UPDATE planets SET next_raid_at = " + std::to_string(t) + " WHERE id = " + std::to_string(planet_));
         }},
        {"an object changing", [&] { object(t, far); }},
        {"an object leaving", [&] { object(far, t); }},
        // Lapsed batches go whichever world they are of.
        {"a recycling batch of another world lapsing",
         [&] {
             run("INSERT INTO recycling_batches (account_id, planet_id, scrap, metal, crystal, gas, start_at, "
                 "ready_at, drop_at) VALUES (" +
                 std::to_string(otherWorld_) + ", " + std::to_string(otherPlanet_) + ", 1, 1, 1, 1, 0, 0, " +
                 std::to_string(t) + ")");
         }},
        {"a repair batch lapsing",
         [&] {
             run("INSERT INTO repair_batches (account_id, planet_id, unit_kind, unit_id, count, credits, created, "
                 "expires_at) VALUES (" +
                 me + ", " + std::to_string(planet_) + ", 'ship', 3, 1, 1, 0, " + std::to_string(t) + ")");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a row from an earlier case, due at the same t, would answer yes for the
        // next one.
        for (const char* table : {"fleets", "processes", "galaxy_objects", "recycling_batches", "repair_batches"})
            run(std::string("DELETE FROM ") + table);
        run("UPDATE planets SET next_raid_at = " + std::to_string(far));
        // What comes due in another world, or for nobody (a player's fleet of world 2), is not this world's.
        fleet(std::to_string(otherWorld_), "transport", "outbound", now - 10, now - 5, now, 2);
        object(now - 5, now - 5, 2);
        // Asked at the same t as the last check, so the later yes can come from nothing but the
        // row the case adds. A failure here ends the whole test.
        ASSERT_FALSE(dueAt(t));
        c.make();
        EXPECT_FALSE(dueAt(t - 1));
        EXPECT_TRUE(dueAt(t));
    }
}

TEST_F(SettlementTest, AskingCostsTheSameWithFiveThousandFleetsProcessesAndObjectsAsWithTen)
{
    auto stepsOfAsking = [&] {
        // Takes the difference of a running counter. The answer must be no, since that means no
        // kind of event was found that could cut the search short.
        std::uint64_t before = db_->stepsRun();
        EXPECT_FALSE(dueAt(now));
        return db_->stepsRun() - before;
    };
    // Adds n rows to each of four tables, with i running from 0 to n - 1 and times from now + 1000
    // on, so nothing is due at now. A holding fleet with i = 7 arrives at now + 1007 and is home
    // at now + 2007; one flight of 1007 s before that is now + 1000, still ahead.
    auto fill = [&](int n) {
        std::string k =
            "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < " + std::to_string(n) + ") ";
        std::string later = std::to_string(now + 1000) + " + i";
        run(k +
            "INSERT INTO fleets (account_id, universe_key, world, mission, from_galaxy, from_system, "
            "from_position, to_galaxy, to_system, to_position, speed, depart_at, arrive_at, return_at, state) "
            "SELECT " +
            std::to_string(account_) +
            ", 'andromeda', 1, CASE i % 3 WHEN 0 THEN 'transport' ELSE 'renegadeRaid' END, 1, 1, 1, 1, 2, 3, 10, " +
            std::to_string(now) + ", " + later + ", " + later +
            " + 1000, CASE i % 3 WHEN 0 THEN 'outbound' "
            "WHEN 1 THEN 'holding' ELSE 'returning' END FROM k");
        // Alternates unit_seconds between 0 and 1, so processes with and without unit-by-unit
        // delivery are both present; they start after now, so no unit is finished yet.
        run(k +
            "INSERT INTO processes (account_id, planet_id, universe_key, world, kind, item_id, count, "
            "unit_seconds, start_at, end_at) SELECT " +
            std::to_string(account_) + ", " + std::to_string(planet_) + ", 'andromeda', 1, 'ships', 3, 5, i % 2, " +
            later + ", " + later + " + 10000 FROM k");
        run(k +
            "INSERT INTO galaxy_objects (universe_key, world, galaxy, system, position, type, last_change, "
            "next_change, leaving_at) SELECT 'andromeda', 1, 1, 1 + i % 50, 13, 'asteroid', 0, " +
            later + ", " + later + " FROM k");
        run(k +
            "INSERT INTO recycling_batches (account_id, planet_id, scrap, metal, crystal, gas, start_at, "
            "ready_at, drop_at) SELECT " +
            std::to_string(account_) + ", " + std::to_string(planet_) + ", 1, 1, 1, 1, 0, 0, " + later + " FROM k");
    };
    fill(10);
    stepsOfAsking();  // prepares the statements
    std::uint64_t few = stepsOfAsking();
    // Brings each filled table to 5000 rows of this test's making, 10 + 4990.
    fill(4990);
    std::uint64_t many = stepsOfAsking();
    // Guards the comparison below, which would also hold if the counter never moved and both
    // readings were 0.
    EXPECT_GT(few, 0u);
    // Demands exact equality, so even one extra step per added row, 4990 in all, fails the test.
    EXPECT_EQ(many, few);
}

}  // namespace
