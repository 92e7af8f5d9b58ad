// The schema's steps on a database an older server wrote (schema-version-5.sql, a dump of one world
// after a few orders): every row, column and index is kept, every id counts upwards past the ids
// it ever gave, and a step that cannot keep the references whole changes nothing. A server started
// on it serves its player, and the rows its game deletes lend their ids to no new row.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "server/core/UniverseTable.h"
#include "server/db/Database.h"
#include "server/db/Schema.h"
#include "server/support/GameServerFixture.h"
#include "server/support/OlderDatabase.h"
#include "support/TestPaths.h"

namespace {

using nlohmann::ordered_json;
using Rows = std::vector<std::vector<std::string>>;

// A plain connection, as another program would open the file: no foreign keys, no schema steps.
class RawFile {
public:
    explicit RawFile(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    }
    ~RawFile() { sqlite3_close(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    sqlite3* handle() const { return db_; }

    void exec(const std::string& sql)
    {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql.substr(0, 200) << ": " << (message ? message : "");
        sqlite3_free(message);
    }

    // Every row of a query, each value as its type and text ("i:5", "t:abc", "n"), after its column's name.
    Rows rows(const std::string& sql)
    {
        Rows rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                static const char* const types = "?irtbn";
                int type = sqlite3_column_type(statement, c);
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.push_back(std::string(sqlite3_column_name(statement, c)) + "=" + types[type] +
                              (text ? ":" + std::string(text) : std::string()));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    std::int64_t number(const std::string& sql)
    {
        auto found = rows(sql);
        if (found.empty() || found[0].empty()) return -1;
        const std::string& value = found[0][0];
        return std::stoll(value.substr(value.find(':') + 1));
    }

    std::vector<std::string> tables()
    {
        std::vector<std::string> names;
        for (const auto& row : rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                    "AND name <> 'schema_version' ORDER BY name"))
            names.push_back(row[0].substr(row[0].find(':') + 1));
        return names;
    }

    // A table's rows in a fixed order, whatever order the file keeps them in.
    Rows contents(const std::string& table)
    {
        Rows all = rows("SELECT * FROM " + table);
        std::sort(all.begin(), all.end());
        return all;
    }

    // What a table is, but for how it counts its ids: each column's type, collation, NOT NULL,
    // default and key, its references with their actions, and its indexes with their columns.
    std::string shape(const std::string& table)
    {
        std::ostringstream out;
        for (const auto& column :
             rows("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_xinfo('" + table + "')")) {
            std::string name = column[0].substr(column[0].find(':') + 1);
            const char* collation = nullptr;
            sqlite3_table_column_metadata(db_, "main", table.c_str(), name.c_str(), nullptr, &collation, nullptr,
                                          nullptr, nullptr);
            for (const auto& value : column) out << value << " ";
            out << "collate=" << (collation ? collation : "?") << "\n";
        }
        for (const auto& key : rows("SELECT * FROM pragma_foreign_key_list('" + table + "') ORDER BY id, seq"))
            for (const auto& value : key) out << value << " ";
        for (const auto& index :
             rows("SELECT name, \"unique\", origin, partial FROM pragma_index_list('" + table + "') ORDER BY name")) {
            std::string name = index[0].substr(index[0].find(':') + 1);
            out << "\n";
            for (const auto& value : index) out << value << " ";
            for (const auto& column :
                 rows("SELECT seqno, name, \"desc\", coll, key FROM pragma_index_xinfo('" + name + "') ORDER BY seqno"))
                for (const auto& value : column) out << value << " ";
        }
        return out.str();
    }

    // Whether the id column counts with AUTOINCREMENT.
    bool countsOnward(const std::string& table)
    {
        int autoincrement = 0;
        if (sqlite3_table_column_metadata(db_, "main", table.c_str(), "id", nullptr, nullptr, nullptr, nullptr,
                                          &autoincrement) != SQLITE_OK)
            return false;
        return autoincrement != 0;
    }

    bool hasIdKey(const std::string& table)
    {
        return number("SELECT COUNT(*) FROM pragma_table_info('" + table + "') WHERE name = 'id' AND pk = 1") == 1;
    }

private:
    sqlite3* db_ = nullptr;
};

// The tables whose ids a player's requests or replies carry.
const std::vector<std::string> idTables = {
    "accounts",       "alliances", "planets",   "processes",         "galaxy_objects", "fleets",
    "battle_reports", "messages",  "purchases", "recycling_batches", "repair_batches", "news"};

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RawFile raw(path_);
        raw.exec(kvstest::olderDatabaseDump());
        ASSERT_EQ(raw.number("SELECT version FROM schema_version"), 5);
    }

    std::string path_ = kvtest::makeTempDir("kvs-schema") + "/old.sqlite";
};

TEST_F(SchemaTest, AnOlderDatabaseOpensWithEveryRowColumnAndIndexKept)
{
    std::map<std::string, Rows> rowsBefore;
    std::map<std::string, std::string> shapesBefore;
    std::vector<std::string> tablesBefore;
    {
        RawFile raw(path_);
        tablesBefore = raw.tables();
        for (const auto& table : tablesBefore) {
            rowsBefore[table] = raw.contents(table);
            shapesBefore[table] = raw.shape(table);
        }
    }
    ASSERT_GT(rowsBefore["fleets"].size(), 1u) << "the dump holds the game's rows";
    {
        auto db = kvs::Database::open(path_);
        ASSERT_TRUE(db);
        EXPECT_EQ(kvs::Schema::currentVersion(db->handle()), kvs::Schema::latestVersion());
        sqlite3_stmt* pragma = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db->handle(), "PRAGMA foreign_keys", -1, &pragma, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(pragma), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(pragma, 0), 1) << "the connection enforces references again after the steps";
        sqlite3_finalize(pragma);
    }
    RawFile raw(path_);
    EXPECT_EQ(raw.tables(), tablesBefore);
    for (const auto& table : tablesBefore) {
        EXPECT_EQ(raw.contents(table), rowsBefore[table]) << table;
        // Later steps may add indexes; every column, reference and index there was is kept as it was.
        std::istringstream before(shapesBefore[table]);
        std::string after = raw.shape(table);
        for (std::string line; std::getline(before, line);)
            EXPECT_NE(after.find(line), std::string::npos) << table << " lost: " << line;
    }
    EXPECT_TRUE(raw.rows("PRAGMA foreign_key_check").empty());
}

TEST_F(SchemaTest, EveryTableWithAnIdCountsItOnwardInANewDatabaseAndAMigratedOne)
{
    const std::string fresh = kvtest::makeTempDir("kvs-schema") + "/new.sqlite";
    for (const std::string& path : {fresh, path_}) {
        ASSERT_TRUE(kvs::Database::open(path));
        RawFile raw(path);
        std::vector<std::string> withIds;
        for (const auto& table : raw.tables()) {
            if (!raw.hasIdKey(table)) continue;
            withIds.push_back(table);
            EXPECT_TRUE(raw.countsOnward(table)) << table << " in " << path;
        }
        std::vector<std::string> expected = idTables;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(withIds, expected) << "a new table with an id belongs in the list of the next test";
    }
}

TEST_F(SchemaTest, AnIdIsNeverGivenAgainWhenTheHighestRowIsDeleted)
{
    ASSERT_TRUE(kvs::Database::open(path_));
    // The highest row of each table is set aside and deleted; after a restart it is written back
    // without its id. References are not enforced here: only the counting is looked at.
    std::map<std::string, std::int64_t> highest;
    {
        RawFile raw(path_);
        for (const auto& table : idTables) {
            highest[table] = raw.number("SELECT MAX(id) FROM " + table);
            ASSERT_GT(highest[table], 0) << "the dump holds a row of " << table;
            std::string id = std::to_string(highest[table]);
            raw.exec("CREATE TABLE saved_" + table + " AS SELECT * FROM " + table + " WHERE id = " + id +
                     "; UPDATE saved_" + table + " SET id = NULL; DELETE FROM " + table + " WHERE id = " + id);
        }
    }
    ASSERT_TRUE(kvs::Database::open(path_));
    RawFile raw(path_);
    for (const auto& table : idTables) {
        raw.exec("INSERT INTO " + table + " SELECT * FROM saved_" + table);
        EXPECT_GT(sqlite3_last_insert_rowid(raw.handle()), highest[table]) << table;
    }
}

TEST_F(SchemaTest, AStepThatWouldLeaveAReferenceDanglingChangesNothing)
{
    Rows fleetsBefore;
    {
        RawFile raw(path_);
        // A ship row of a fleet that does not exist (which only a file edited by hand can have).
        raw.exec("INSERT INTO fleet_ships (fleet_id, ship_id, count) VALUES (999999, 1, 1)");
        fleetsBefore = raw.contents("fleets");
    }
    EXPECT_FALSE(kvs::Database::open(path_)) << "the server does not start on it";
    RawFile raw(path_);
    EXPECT_EQ(raw.number("SELECT version FROM schema_version"), 5);
    EXPECT_FALSE(raw.countsOnward("fleets"));
    EXPECT_EQ(raw.contents("fleets"), fleetsBefore);
}

// The server started on the older database: its player plays on, and the rows the game itself
// deletes (finished processes, a fleet back home, a collected batch) lend their ids to no new row.
class OlderDatabaseServerTest : public kvstest::GameServerFixture {
protected:
    void prepareDatabase() override
    {
        kvstest::writeOlderDatabase(options_.dbPath);
        clock_->set(kvstest::olderDatabaseTime);
        // The universe the dump holds and no other, so that the seed adds no rows of its own.
        std::string error;
        auto universes =
            kvs::UniverseTable::fromJson(R"([{"key":"Andromeda","name":"Andromeda","worlds":[1]}])", error);
        ASSERT_TRUE(universes) << error;
        options_.universes = *universes;
    }
};

TEST_F(OlderDatabaseServerTest, ThePlayerPlaysOnAndNoIdOfADeletedRowComesBack)
{
    auto inWorld = [](httplib::Params params) {
        params.emplace("game_id", "andromeda");
        params.emplace("world_id", "1");
        return params;
    };
    std::string tok = demoToken();
    EXPECT_EQ(kvstest::keysOf(andromeda("Player_Planets_Fetch", tok)), (std::vector<std::string>{"1", "2", "3"}))
        << "his planets, their ids kept";
    // The dump's newest process, fleet and batch, and how many of its rows are left once the game has
    // deleted what it deletes below: the finished processes, the fleets back home, the collected batch.
    struct Kind {
        std::string table;
        std::int64_t highest;
        std::int64_t left;
    };
    const std::vector<Kind> kinds = {{"processes", 2, 0}, {"fleets", 2, 0}, {"recycling_batches", 3, 2}};
    for (const auto& kind : kinds) ASSERT_EQ(queryInt("SELECT MAX(id) FROM " + kind.table), kind.highest) << kind.table;

    clock_->advance(3 * 3600);
    tok = demoToken();
    andromeda("Player_Planets_Fetch", tok);
    EXPECT_EQ(post("andromeda", "Dev_Recycling", inWorld({{"type", "get"}, {"id", "3"}, {"planet_id", "1"}}), tok, 200)
                  .dump(),
              R"({"success":true})");
    for (const auto& kind : kinds)
        EXPECT_EQ(queryInt("SELECT COUNT(*) FROM " + kind.table + " WHERE id <= " + std::to_string(kind.highest)),
                  kind.left)
            << kind.table;

    // With plain rowids the new process would be 1 (the table is empty) and the new batch 3.
    auto construct = ordered_json::parse(
        getText("andromeda", "Building_Construct", inWorld({{"planet_id", "1"}, {"building_id", "1"}}), tok, 200));
    EXPECT_GT(construct["process"].value("id", std::int64_t{0}), 2) << construct.dump();
    auto batch = post("andromeda", "Dev_Recycling",
                      inWorld({{"type", "add"},
                               {"planet_id", "1"},
                               {"recycling", "100"},
                               {"metal", "100"},
                               {"crystal", "0"},
                               {"gas", "0"}}),
                      tok, 200);
    EXPECT_GT(batch.value("id", std::int64_t{0}), 3) << batch.dump();
}

}  // namespace
