/*
 * Creates the database tables and upgrades them step by step. apply() makes sure the one-row
 * schema_version table exists, reads the version from it and runs the missing steps in order, each
 * in its own transaction. The stored version is an index into the step list, so that list and the
 * row must stay in agreement.
 */
#include "server/Schema.h"

#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/Statement.h"
#include "server/Transaction.h"

namespace kvs {

namespace {

// Step i brings a database from version i to version i + 1.
const std::vector<const char*>& steps() {
    // New steps belong at the end: a database at version n skips the first n entries, so editing
    // or reordering those would not reach it. Because names compare with NOCASE, the UNIQUE rule
    // on accounts treats "Ann" and "ann" as the same name within a world.
    static const std::vector<const char*> list = {
        // 1: universes, their worlds, the accounts of each world and the login sessions.
        R"sql(
        CREATE TABLE universes (
            key TEXT PRIMARY KEY COLLATE NOCASE,
            name TEXT NOT NULL,
            position INTEGER NOT NULL
        );
        CREATE TABLE worlds (
            universe_key TEXT NOT NULL COLLATE NOCASE REFERENCES universes(key),
            world INTEGER NOT NULL,
            PRIMARY KEY (universe_key, world)
        );
        CREATE TABLE accounts (
            id INTEGER PRIMARY KEY,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            name TEXT NOT NULL COLLATE NOCASE,
            password_hash TEXT NOT NULL,
            email TEXT NOT NULL DEFAULT '',
            race INTEGER NOT NULL DEFAULT 0,
            credits INTEGER NOT NULL DEFAULT 0,
            stars INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL,
            UNIQUE (universe_key, world, name),
            FOREIGN KEY (universe_key, world) REFERENCES worlds(universe_key, world)
        );
        CREATE TABLE sessions (
            token_hash TEXT PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            created INTEGER NOT NULL
        );
        CREATE INDEX sessions_by_account ON sessions(account_id);
        )sql",
    };
    return list;
}

// SQLite's table definitions are transactional, so the step's tables and its version number are
// committed together. A step that fails returns before the commit and can be run again from the
// same version.
bool runStep(sqlite3* db, int index) {
    Transaction transaction(db);
    if (!transaction.active()) return false;
    char* message = nullptr;
    // Fixed DDL without parameters, so a multi-statement exec is fine here.
    if (sqlite3_exec(db, steps()[index], nullptr, nullptr, &message) != SQLITE_OK) {
        spdlog::error("database: schema step {} failed: {}", index + 1, message ? message : "?");
        // SQLite allocates the error text and leaves it to the caller to free; freeing null does
        // nothing.
        sqlite3_free(message);
        return false;
    }
    auto update = Statement::prepare(db, "UPDATE schema_version SET version = ?");
    if (!update || !update->bind(1, index + 1).run()) return false;
    return transaction.commit();
}

}  // namespace

int Schema::latestVersion() {
    return static_cast<int>(steps().size());
}

// Returns -1 when the row is missing or cannot be read, which no stored version equals, since
// versions count from 0.
int Schema::currentVersion(sqlite3* db) {
    auto query = Statement::prepare(db, "SELECT version FROM schema_version");
    if (!query || query->step() != Statement::StepResult::Row) return -1;
    return static_cast<int>(query->columnInt(0));
}

bool Schema::apply(sqlite3* db) {
    {
        // The inner block ends this transaction before runStep() begins its own; SQLite does not
        // nest BEGIN.
        Transaction transaction(db);
        if (!transaction.active()) return false;
        auto create =
            Statement::prepare(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        if (!create || !create->run()) return false;
        // Inserts 0 only into an empty table, so an existing database keeps its version and a new
        // one starts before the first step.
        auto insert = Statement::prepare(
            db,
            "INSERT INTO schema_version (version) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM schema_version)");
        if (!insert || !insert->run() || !transaction.commit()) return false;
    }
    int version = currentVersion(db);
    if (version < 0) return false;
    if (version > latestVersion()) {
        spdlog::error("database: schema version {} is newer than this program's {}", version,
                      latestVersion());
        return false;
    }
    // With one step in the list, version 0 runs index 0 and ends at version 1; version 1 runs
    // nothing.
    for (int index = version; index < latestVersion(); ++index) {
        if (!runStep(db, index)) return false;
    }
    return true;
}

}  // namespace kvs
