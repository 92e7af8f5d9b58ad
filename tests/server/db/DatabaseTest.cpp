/*
 * Checks the SQLite database as the server leaves it after opening and seeding. Most tests go
 * through openSeeded, which opens one file per test and applies the demo seed, so calling it again
 * acts as a restart on the same data. The counts show that repeated starts add no rows, that wider
 * tables add only what is new, and that the demo password follows the setting. The last two tests
 * cover lending of cached statements and refusal of a foreign file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "server/core/PasswordHash.h"
#include "server/core/UniverseTable.h"
#include "server/db/Database.h"
#include "server/db/Schema.h"
#include "server/seed/DemoEstate.h"
#include "server/seed/DemoSeed.h"
#include "support/TestPaths.h"

namespace {

// Reads the first column of the first row, so it suits queries that give a single number, such as
// COUNT or MAX.
std::int64_t count(kvs::Database& db, const std::string& sql)
{
    auto query = db.prepare(sql);
    EXPECT_TRUE(query);
    EXPECT_EQ(query->step(), kvs::Statement::StepResult::Row) << sql;
    return query->columnInt(0);
}

std::string demoHash(kvs::Database& db, const std::string& universe, int world)
{
    auto query = db.prepare("SELECT password_hash FROM accounts WHERE universe_key = ? AND world = ? AND name = ?");
    query->bind(1, universe).bind(2, world).bind(3, "commander");
    EXPECT_EQ(query->step(), kvs::Statement::StepResult::Row);
    return query->columnText(0);
}

class DatabaseTest : public ::testing::Test {
protected:
    // The two seed calls run in this order at each open: the rows are put in place first, then the
    // stored password is brought to the given one.
    std::unique_ptr<kvs::Database> openSeeded(const kvs::UniverseTable& table = kvs::UniverseTable::defaults(),
                                              const std::string& password = "demo-pass-2026")
    {
        auto db = kvs::Database::open(path_);
        EXPECT_TRUE(db);
        if (db) {
            EXPECT_TRUE(kvs::DemoSeed::apply(*db, table, "commander", password));
            EXPECT_TRUE(kvs::DemoSeed::followPassword(*db, table, "commander", password));
        }
        return db;
    }

    // Made anew for each test, as the framework builds a fresh fixture object, yet the same for
    // every open within one test.
    std::string path_ = kvtest::makeTempDir("kvs-db") + "/demo.sqlite";
};

TEST_F(DatabaseTest, FileIsInWalModeForAnyConnection)
{
    auto db = openSeeded();
    // A separate plain connection, which sets no mode itself, must see WAL because SQLite records
    // that mode in the file.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(statement);
    sqlite3_close(raw);
}

TEST_F(DatabaseTest, SeedsEveryWorldWithOneDemoPlayerAtEveryStart)
{
    for (int start = 0; start < 3; ++start) {
        // The database closes at the end of each round, so the next round opens the file anew and
        // seeds over existing rows.
        auto db = openSeeded();
        ASSERT_TRUE(db);
        EXPECT_EQ(kvs::Schema::currentVersion(db->handle()), kvs::Schema::latestVersion());
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM universes"), 7);
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM worlds"), 14);
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM accounts WHERE name = 'commander'"), 14) << "start " << start;
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM accounts WHERE is_rival = 0"), 14);
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM accounts WHERE is_rival = 1"),
                  14 * static_cast<std::int64_t>(kvs::DemoSeed::rivals().size()));
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM alliances"), 14 * 2);
        EXPECT_EQ(count(*db, "SELECT COUNT(DISTINCT account_id) FROM planets"),
                  count(*db, "SELECT COUNT(*) FROM accounts"))
            << "every account has a home planet";
        // Every account counts once, and each of the 14 demo players adds the planets beyond the
        // first: with three planets each, that is 14 * 2 = 28 more than the number of accounts.
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM planets"),
                  count(*db, "SELECT COUNT(*) FROM accounts") + 14 * (kvs::DemoEstate::planets - 1))
            << "one each, the demo players three, however often the seed runs";
        // sqlite_sequence keeps the highest id a table has given out. Were it above MAX(id), a
        // repeated seed would have spent ids on rows that did not stay.
        for (const char* table : {"accounts", "alliances"})
            EXPECT_EQ(count(*db, std::string("SELECT seq FROM sqlite_sequence WHERE name = '") + table + "'"),
                      count(*db, std::string("SELECT MAX(id) FROM ") + table))
                << "a start that adds no " << table << " uses up no id";
    }
}

TEST_F(DatabaseTest, DemoPasswordIsStoredHashedAndFollowsTheSetting)
{
    {
        // The braces close this database before the second start opens the file with another
        // password.
        auto db = openSeeded();
        std::string stored = demoHash(*db, "Fornax", 4);
        EXPECT_EQ(stored.find("demo-pass-2026"), std::string::npos);
        EXPECT_TRUE(kvs::PasswordHash::verify(stored, "demo-pass-2026"));
        EXPECT_FALSE(kvs::PasswordHash::verify(stored, "demo-pass-2027"));
    }
    auto db = openSeeded(kvs::UniverseTable::defaults(), "changed & new");
    EXPECT_TRUE(kvs::PasswordHash::verify(demoHash(*db, "Andromeda", 1), "changed & new"));
    EXPECT_TRUE(kvs::PasswordHash::verify(demoHash(*db, "Gemini", 1), "changed & new"));
    EXPECT_FALSE(kvs::PasswordHash::verify(demoHash(*db, "Gemini", 1), "demo-pass-2026"));
}

TEST_F(DatabaseTest, ALaterTableAddsUniversesAndWorldsAndKeepsTheOldOnes)
{
    // The result is dropped at once, so this only leaves the default seed in the file.
    openSeeded();
    std::string error;
    auto wider = kvs::UniverseTable::fromJson(
        R"([{"key":"Andromeda","name":"Andromeda","worlds":[1,2,3,4]},{"key":"Hydra","name":"Hydra","worlds":[1]}])",
        error);
    ASSERT_TRUE(wider) << error;
    auto db = openSeeded(*wider);
    // Seven default universes plus Hydra make 8. The worlds go from 14 to 16: one is Hydra's, and
    // the other is the one of Andromeda's four that was not there yet. Universes missing from the
    // wider table stay.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM universes"), 8);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM worlds"), 16);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM accounts WHERE is_rival = 0"), 16);
    // The demo player's planets plus one for each rival in Hydra's single world.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM planets WHERE universe_key = 'Hydra'"),
              kvs::DemoEstate::planets + static_cast<std::int64_t>(kvs::DemoSeed::rivals().size()));
}

TEST_F(DatabaseTest, CachedStatementIsLentOnceAndComesBackReset)
{
    auto db = openSeeded();
    const char* sql = "SELECT key FROM universes ORDER BY position";
    {
        // The loan lasts as long as this variable, and the closing brace gives the statement back.
        auto first = db->cached(sql);
        ASSERT_TRUE(first);
        ASSERT_EQ(first->step(), kvs::Statement::StepResult::Row);
        EXPECT_EQ(first->columnText(0), "Andromeda");
        EXPECT_FALSE(db->cached(sql)) << "a second borrow would reset the first one's rows";
        // The refused second borrow has not disturbed the first, which goes on to its second row.
        ASSERT_EQ(first->step(), kvs::Statement::StepResult::Row);
        EXPECT_EQ(first->columnText(0), "Borealis");
    }
    auto again = db->cached(sql);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->step(), kvs::Statement::StepResult::Row);
    EXPECT_EQ(again->columnText(0), "Andromeda") << "the half-read statement was reset when returned";
    // SQL that cannot be prepared also gives an empty result, so empty can mean either "on loan"
    // or "not valid".
    EXPECT_FALSE(db->cached("SELECT nothing FROM nowhere"));
}

TEST_F(DatabaseTest, RefusesAFileThatIsNotADatabase)
{
    {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fputs("this is not an SQLite file, just some text that is long enough to be read as a header", file);
        // Closing flushes the text to disk before the database is opened on it.
        std::fclose(file);
    }
    // SQLite reads the header only when the file is first used, not in its own open call, so open
    // has to touch the content to notice this.
    EXPECT_FALSE(kvs::Database::open(path_));
}

}  // namespace
