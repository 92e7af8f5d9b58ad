// The sweep of rows whose time is over, through HTTP with the manual clock: a request of one world
// clears the ended sessions of every world, at most once a minute; the lapsed batches of every world
// go with the settlement of the next request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/rules/ExpiredRows.h"
#include "server/rules/SweepSchedule.h"
#include "server/support/GameServerFixture.h"

namespace {

class ExpiredRowsTest : public kvstest::GameServerFixture {
protected:
    // A writing request of the demo player in Andromeda 1.
    void write(const std::string& token)
    {
        post("andromeda", "Dev_IAP", {{"game_id", "andromeda"}, {"world_id", "1"}, {"action", "credits"}}, token);
    }
};

TEST_F(ExpiredRowsTest, EndedSessionsOfEveryWorldGoWithTheFirstWriteAfterAMinuteLapsedBatchesWithTheNextRequest)
{
    // The login sweeps; the next sweep is a minute away.
    std::string active = demoToken();
    auto idler = createAccount("andromeda", 2, "Idler", "idler-pass-1");
    token("andromeda", 2, "Idler", "idler-pass-1");
    const std::int64_t now = clock_->now();
    const std::string owner = std::to_string(idler.id), planet = std::to_string(idler.planetId);
    // In Andromeda 2, where nobody comes again: the idler's session was last used a session's idle
    // time ago, and of each kind of batch one lapsed a second ago and one lapses in an hour.
    execute("UPDATE sessions SET last_used = " + std::to_string(now - options_.limits.sessionIdle.count()) +
            " WHERE account_id = " + owner);
    for (std::int64_t lapse : {now - 1, now + 3600}) {
        execute(
            "INSERT INTO recycling_batches (account_id, planet_id, scrap, metal, crystal, gas, start_at, ready_at, "
            "drop_at) VALUES (" +
            owner + ", " + planet + ", 100, 80, 0, 0, 0, 0, " + std::to_string(lapse) + ")");
        execute(
            "INSERT INTO repair_batches (account_id, planet_id, unit_kind, unit_id, count, credits, created, "
            "expires_at) VALUES (" +
            owner + ", " + planet + ", 'ship', 3, 2, 1, 0, " + std::to_string(lapse) + ")");
    }
    const std::string lapsed = " <= " + std::to_string(now), live = " > " + std::to_string(now);
    struct Row {
        const char* what;
        std::string count;
        std::int64_t withinTheMinute;
        std::int64_t afterSweep;
    };
    const std::vector<Row> rows = {
        {"the idler's ended session", "SELECT COUNT(*) FROM sessions WHERE account_id = " + owner, 1, 0},
        {"the active player's session",
         "SELECT COUNT(*) FROM sessions s JOIN accounts a ON a.id = s.account_id WHERE a.universe_key = 'andromeda' "
         "AND a.world = 1 AND a.name = '" +
             options_.demoUser + "'",
         1, 1},
        {"a dropped recycling batch", "SELECT COUNT(*) FROM recycling_batches WHERE drop_at" + lapsed, 0, 0},
        {"a recycling batch still to collect",
         "SELECT COUNT(*) FROM recycling_batches WHERE account_id = " + owner + " AND drop_at" + live, 1, 1},
        {"an expired repair batch", "SELECT COUNT(*) FROM repair_batches WHERE expires_at" + lapsed, 0, 0},
        {"a live repair batch",
         "SELECT COUNT(*) FROM repair_batches WHERE account_id = " + owner + " AND expires_at" + live, 1, 1},
    };

    clock_->advance(kvs::SweepSchedule::interval - 1);
    write(active);
    for (const auto& row : rows)
        EXPECT_EQ(queryInt(row.count), row.withinTheMinute) << row.what << ", within the minute";
    clock_->advance(1);
    write(active);
    for (const auto& row : rows) EXPECT_EQ(queryInt(row.count), row.afterSweep) << row.what << ", a minute on";
}

TEST_F(ExpiredRowsTest, ALongBacklogGoesAFewHundredRowsARequestUntilItIsCleared)
{
    std::string active = demoToken();
    auto idler = createAccount("andromeda", 2, "Idler", "idler-pass-1");
    const std::string owner = std::to_string(idler.id), planet = std::to_string(idler.planetId);
    const int backlog = kvs::ExpiredRows::rowsPerSweep + 7;
    // `rows` ended rows of a kind, numbered 1..rows, all of the idler's.
    auto numbered = [](int rows, const std::string& insert) {
        return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
               ") " + insert + " FROM n";
    };
    struct Kind {
        const char* what;
        std::string insert;
        std::string count;
        // Whether the sweep takes it, once a minute, or the settlement, at every request.
        bool swept;
    };
    const std::vector<Kind> kinds = {
        {"ended sessions",
         "INSERT INTO sessions (token_hash, account_id, created, last_used) SELECT 'ended-' || i, " + owner + ", 0, 0",
         "SELECT COUNT(*) FROM sessions WHERE account_id = " + owner, true},
        {"dropped recycling batches",
         "INSERT INTO recycling_batches (account_id, planet_id, scrap, metal, crystal, gas, start_at, ready_at, "
         "drop_at) SELECT " +
             owner + ", " + planet + ", 100, 80, 0, 0, 0, 0, i",
         "SELECT COUNT(*) FROM recycling_batches WHERE account_id = " + owner, false},
        {"expired repair batches",
         "INSERT INTO repair_batches (account_id, planet_id, unit_kind, unit_id, count, credits, created, "
         "expires_at) SELECT " +
             owner + ", " + planet + ", 'ship', 3, 2, 1, 0, i",
         "SELECT COUNT(*) FROM repair_batches WHERE account_id = " + owner, false},
    };
    for (const auto& kind : kinds) execute(numbered(backlog, kind.insert));

    clock_->advance(kvs::SweepSchedule::interval);
    write(active);
    for (const auto& kind : kinds) EXPECT_EQ(queryInt(kind.count), 7) << kind.what << ": one sweep takes its share";
    write(active);
    for (const auto& kind : kinds) EXPECT_EQ(queryInt(kind.count), 0) << kind.what << ": the next request the rest";

    // Cleared, the sweep is back to once a minute; the settlement takes what lapsed at once.
    for (const auto& kind : kinds) execute(numbered(1, kind.insert));
    write(active);
    for (const auto& kind : kinds)
        EXPECT_EQ(queryInt(kind.count), kind.swept ? 1 : 0) << kind.what << ": within the minute";
}

}  // namespace
