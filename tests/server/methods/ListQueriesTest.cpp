/*
 * Guards the list methods against running one query per planet. It fills one database with an
 * account of 1 planet and another of 12, calls four handlers directly without HTTP, and compares
 * how many SQL statements each call starts. A handler that loops over planets with a query inside
 * would start more statements for the second account and fail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/core/ManualClock.h"
#include "server/core/PasswordGate.h"
#include "server/db/Database.h"
#include "server/methods/FleetMethods.h"
#include "server/methods/MethodContext.h"
#include "server/methods/PlanetMethods.h"
#include "server/methods/RankingMethods.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/SweepSchedule.h"
#include "server/stores/AccountStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/UniverseStore.h"
#include "support/TestPaths.h"

namespace {

const kvs::Universe andromeda{"andromeda", "Andromeda", {1}};
constexpr std::int64_t now = kvs::ManualClock::defaultStart;

// An account with `planets` planets, each with buildings, ships and defences; its id.
std::int64_t accountWithPlanets(kvs::Database& db, int planets)
{
    kvs::AccountStore accounts(db);
    kvs::AccountStore::NewAccount account;
    account.universeKey = andromeda.key;
    account.world = 1;
    std::string name = "Owner of " + std::to_string(planets);
    account.name = name;
    account.passwordHash = "!";
    auto id = accounts.insert(account, now);
    // EXPECT is used instead of ASSERT because a fatal assertion returns without a value, which
    // does not compile in a function that returns the id.
    EXPECT_TRUE(id);
    kvs::PlanetStore store(db);
    kvs::PlanetFounding founding(store);
    const kvs::PlanetStore::Units ships[] = {{1, 2}, {3, 4}};
    const kvs::PlanetStore::Units defences[] = {{1, 5}};
    for (int i = 0; i < planets; ++i) {
        auto planet = founding.createHome(*id, andromeda.key, 1, now);
        EXPECT_TRUE(planet && store.addShips(*planet, ships) && store.addDefences(*planet, defences));
    }
    return id.value_or(0);
}

TEST(ListQueries, ListMethodsReadWithAFixedNumberOfQueriesHoweverManyPlanets)
{
    auto db = kvs::Database::open(kvtest::makeTempDir("kvs-queries") + "/demo.sqlite");
    ASSERT_TRUE(db);
    kvs::UniverseStore universes(*db);
    ASSERT_TRUE(universes.save(andromeda.key, andromeda.name, 0) && universes.addWorld(andromeda.key, 1));
    const std::int64_t few = accountWithPlanets(*db, 1);
    const std::int64_t many = accountWithPlanets(*db, 12);

    struct Case {
        const char* method;
        kvs::RequestParams::Pairs params;
        std::function<kvs::Reply(kvs::MethodContext&)> handler;
    };
    const std::vector<Case> cases = {
        {"Player_Planets_Fetch", {}, &kvs::PlanetMethods::planets},
        {"Process_Queue", {{"process_type", "buildings"}}, &kvs::PlanetMethods::processQueue},
        {"player_attacks_fetch", {}, &kvs::FleetMethods::attacks},
        {"Dev_Ranking", {}, &kvs::RankingMethods::ranking},
    };
    kvs::PasswordGate passwords(1, std::chrono::milliseconds(0));
    kvs::SweepSchedule sweeps;
    const kvs::Services services{passwords, sweeps, 3600};
    // Switched on after the accounts are in place. The counter keeps running over all cases, so
    // each call is measured as the difference between its value before and after.
    db->countStatements();
    for (const auto& test : cases) {
        kvs::RequestParams params(test.params);
        std::vector<std::uint64_t> queries;
        std::vector<std::size_t> sizes;
        for (std::int64_t account : {few, many}) {
            kvs::MethodContext ctx{andromeda, 1, params, *db, account, now, kvs::ErrorShape::Order, services};
            std::uint64_t before = db->statementsStarted();
            kvs::Reply reply = test.handler(ctx);
            // A refused call might stop early with the same small count for both accounts, so only
            // successful replies are compared.
            ASSERT_EQ(reply.status, 200) << test.method << " " << reply.text();
            queries.push_back(db->statementsStarted() - before);
            sizes.push_back(reply.body.size());
        }
        EXPECT_EQ(queries[0], queries[1]) << test.method;
        // Equal counts would also come from a counter that stands still at 0 and 0; this rules
        // that out.
        EXPECT_GT(queries[0], 0u) << test.method;
        // Shows that the second call really listed 12 planets for the same number of queries. The
        // name is wrapped in std::string because == on two char pointers compares addresses.
        if (std::string(test.method) == "Player_Planets_Fetch")
            EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 12})) << "one member per planet";
    }
}

}  // namespace
