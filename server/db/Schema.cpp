/*
 * Brings a SQLite database to the table layout this program expects by running a numbered list of
 * SQL steps. Schema::apply() first makes sure the one-row table schema_version exists, reads the
 * number in it, and then hands each later step in order to runStep(). That function runs the step,
 * checks the references between tables and stores the new number in a single transaction, so the
 * stored number tells which steps have been committed. The state shared by these functions is that
 * row and the connection's foreign key setting. The connection must not be inside a transaction
 * when apply() is called, since apply() and runStep() begin their own.
 */
#include "server/db/Schema.h"

#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/db/Database.h"
#include "server/db/Statement.h"
#include "server/db/Transaction.h"

namespace kvs {

namespace {

// Step i brings a database from version i to version i + 1.
const std::vector<const char*>& steps() {
    // A step's place in the list is its version number, so a new step goes at the end; moving or
    // removing one would make stored versions point at the wrong SQL. An edit to a step does not
    // reach databases that have already run it. The copies with SELECT * in step 6 match columns
    // by position, not by name, so each new table lists its columns in the order the old one had
    // them, those added by ALTER TABLE last: public_id closes battle_reports_new for that reason.
    // Dropping a table also drops its indexes, hence the CREATE INDEX lines after the renames.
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
        // 2: everything the game keeps: points and modes of accounts, alliances, planets with their
        // buildings, ships and defences, research, upgrades, commander ships, queues, fleets, galaxy
        // objects, battle reports, messages, purchases, capsules, recycling and repair batches, news.
        R"sql(
        CREATE TABLE alliances (
            id INTEGER PRIMARY KEY,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            name TEXT NOT NULL,
            UNIQUE (universe_key, world, name)
        );
        ALTER TABLE accounts ADD COLUMN resource_points INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN battle_points INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN upgrade_points INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN alliance_id INTEGER REFERENCES alliances(id);
        ALTER TABLE accounts ADD COLUMN is_rival INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN last_active INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN premium_until INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN protection_until INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN protection_count INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN protection_month INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN vacation_until INTEGER NOT NULL DEFAULT 0;

        CREATE TABLE planets (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            name TEXT NOT NULL,
            picture INTEGER NOT NULL,
            metal REAL NOT NULL DEFAULT 0,
            crystal REAL NOT NULL DEFAULT 0,
            gas REAL NOT NULL DEFAULT 0,
            scrap REAL NOT NULL DEFAULT 0,
            ozone REAL NOT NULL DEFAULT 100,
            is_team INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL,
            settled_at INTEGER NOT NULL,
            next_raid_at INTEGER NOT NULL DEFAULT 0,
            UNIQUE (universe_key, world, galaxy, system, position)
        );
        CREATE INDEX planets_by_account ON planets(account_id, id);
        CREATE TABLE planet_buildings (
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            building_id INTEGER NOT NULL,
            level INTEGER NOT NULL,
            PRIMARY KEY (planet_id, building_id)
        ) WITHOUT ROWID;
        CREATE TABLE planet_ships (
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            ship_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            PRIMARY KEY (planet_id, ship_id)
        ) WITHOUT ROWID;
        CREATE TABLE planet_defences (
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            defence_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            destroyed INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (planet_id, defence_id)
        ) WITHOUT ROWID;
        CREATE TABLE account_sciences (
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            science_id INTEGER NOT NULL,
            level INTEGER NOT NULL,
            PRIMARY KEY (account_id, science_id)
        ) WITHOUT ROWID;
        CREATE TABLE ship_upgrades (
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            ship_id INTEGER NOT NULL,
            level INTEGER NOT NULL,
            PRIMARY KEY (account_id, ship_id)
        ) WITHOUT ROWID;
        CREATE TABLE commander_ships (
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            number INTEGER NOT NULL,
            planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            is_dead INTEGER NOT NULL DEFAULT 0,
            level INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (account_id, number)
        ) WITHOUT ROWID;

        CREATE TABLE processes (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            kind TEXT NOT NULL,
            item_id INTEGER NOT NULL,
            level INTEGER NOT NULL DEFAULT 0,
            count INTEGER NOT NULL DEFAULT 1,
            delivered INTEGER NOT NULL DEFAULT 0,
            unit_seconds INTEGER NOT NULL DEFAULT 0,
            start_at INTEGER NOT NULL,
            end_at INTEGER NOT NULL,
            metal INTEGER NOT NULL DEFAULT 0,
            crystal INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0
        );
        CREATE INDEX processes_due ON processes(universe_key, world, end_at);
        CREATE INDEX processes_by_account ON processes(account_id, kind, start_at);

        CREATE TABLE galaxy_objects (
            id INTEGER PRIMARY KEY,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            type TEXT NOT NULL,
            scrap INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0,
            strength INTEGER NOT NULL DEFAULT 0,
            last_change INTEGER NOT NULL,
            next_change INTEGER NOT NULL,
            leaving_at INTEGER NOT NULL
        );
        CREATE INDEX galaxy_objects_at ON galaxy_objects(universe_key, world, galaxy, system, position);

        CREATE TABLE fleets (
            id INTEGER PRIMARY KEY,
            account_id INTEGER REFERENCES accounts(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            mission TEXT NOT NULL,
            planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            from_galaxy INTEGER NOT NULL,
            from_system INTEGER NOT NULL,
            from_position INTEGER NOT NULL,
            to_galaxy INTEGER NOT NULL,
            to_system INTEGER NOT NULL,
            to_position INTEGER NOT NULL,
            target_planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            target_object_id INTEGER REFERENCES galaxy_objects(id) ON DELETE SET NULL,
            speed INTEGER NOT NULL,
            speed_motivation INTEGER NOT NULL DEFAULT 0,
            battle_rounds INTEGER NOT NULL DEFAULT 6,
            scrap_motivation INTEGER NOT NULL DEFAULT 0,
            commander_ship INTEGER,
            metal INTEGER NOT NULL DEFAULT 0,
            crystal INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0,
            scrap INTEGER NOT NULL DEFAULT 0,
            depart_at INTEGER NOT NULL,
            arrive_at INTEGER NOT NULL,
            return_at INTEGER NOT NULL,
            state TEXT NOT NULL
        );
        CREATE INDEX fleets_due ON fleets(universe_key, world, state, arrive_at);
        CREATE INDEX fleets_by_account ON fleets(account_id);
        CREATE INDEX fleets_by_target ON fleets(target_planet_id);
        CREATE TABLE fleet_ships (
            fleet_id INTEGER NOT NULL REFERENCES fleets(id) ON DELETE CASCADE,
            ship_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            PRIMARY KEY (fleet_id, ship_id)
        ) WITHOUT ROWID;

        CREATE TABLE battle_reports (
            id INTEGER PRIMARY KEY,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            created INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            attacker TEXT NOT NULL,
            defender TEXT NOT NULL,
            winner TEXT NOT NULL,
            rounds INTEGER NOT NULL,
            details TEXT NOT NULL
        );
        CREATE TABLE messages (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            folder INTEGER NOT NULL,
            created INTEGER NOT NULL,
            is_new INTEGER NOT NULL DEFAULT 1,
            subject TEXT NOT NULL,
            text TEXT NOT NULL,
            full_text TEXT NOT NULL
        );
        CREATE INDEX messages_by_folder ON messages(account_id, folder, created);
        CREATE TABLE purchases (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            action TEXT NOT NULL,
            package INTEGER NOT NULL DEFAULT 0,
            credits INTEGER NOT NULL DEFAULT 0,
            planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            created INTEGER NOT NULL
        );
        CREATE TABLE capsules (
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            kind INTEGER NOT NULL,
            count INTEGER NOT NULL DEFAULT 0,
            granted_day INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (account_id, kind)
        ) WITHOUT ROWID;
        CREATE TABLE recycling_batches (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            scrap INTEGER NOT NULL,
            metal INTEGER NOT NULL,
            crystal INTEGER NOT NULL,
            gas INTEGER NOT NULL,
            start_at INTEGER NOT NULL,
            ready_at INTEGER NOT NULL,
            drop_at INTEGER NOT NULL
        );
        CREATE INDEX recycling_by_account ON recycling_batches(account_id, id);
        CREATE TABLE repair_batches (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            unit_kind TEXT NOT NULL,
            unit_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            credits INTEGER NOT NULL,
            created INTEGER NOT NULL,
            expires_at INTEGER NOT NULL
        );
        CREATE INDEX repair_by_planet ON repair_batches(planet_id, id);
        CREATE TABLE news (
            id INTEGER PRIMARY KEY,
            universe_key TEXT COLLATE NOCASE,
            created INTEGER NOT NULL,
            title TEXT NOT NULL,
            content TEXT NOT NULL
        );
        )sql",
        // 3: the renegade raids due in a world are found at every settlement.
        R"sql(
        CREATE INDEX planets_raid_due ON planets(universe_key, world, next_raid_at);
        )sql",
        // 4: sessions end when unused for a while.
        R"sql(
        ALTER TABLE sessions ADD COLUMN last_used INTEGER NOT NULL DEFAULT 0;
        UPDATE sessions SET last_used = created;
        CREATE INDEX sessions_by_last_use ON sessions(last_used);
        )sql",
        // 5: battle reports are found by an id that cannot be guessed; recycling drops and repair
        // expiries are found at every settlement.
        R"sql(
        ALTER TABLE battle_reports ADD COLUMN public_id TEXT;
        CREATE UNIQUE INDEX battle_reports_by_public_id ON battle_reports(public_id);
        CREATE INDEX recycling_drops ON recycling_batches(drop_at);
        CREATE INDEX repair_expiries ON repair_batches(expires_at);
        )sql",
        // 6: an id is never handed out twice, even after the row that had it is deleted, so that an id
        // a client still holds (a fleet to recall, a process to cancel, a batch to collect) cannot name
        // a newer row. SQLite counts with AUTOINCREMENT only in a table created so: each table with an
        // id is made anew with the same columns, constraints and indexes, and its rows copied across.
        R"sql(
        CREATE TABLE accounts_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            name TEXT NOT NULL COLLATE NOCASE,
            password_hash TEXT NOT NULL,
            email TEXT NOT NULL DEFAULT '',
            race INTEGER NOT NULL DEFAULT 0,
            credits INTEGER NOT NULL DEFAULT 0,
            stars INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL,
            resource_points INTEGER NOT NULL DEFAULT 0,
            battle_points INTEGER NOT NULL DEFAULT 0,
            upgrade_points INTEGER NOT NULL DEFAULT 0,
            alliance_id INTEGER REFERENCES alliances(id),
            is_rival INTEGER NOT NULL DEFAULT 0,
            last_active INTEGER NOT NULL DEFAULT 0,
            premium_until INTEGER NOT NULL DEFAULT 0,
            protection_until INTEGER NOT NULL DEFAULT 0,
            protection_count INTEGER NOT NULL DEFAULT 0,
            protection_month INTEGER NOT NULL DEFAULT 0,
            vacation_until INTEGER NOT NULL DEFAULT 0,
            UNIQUE (universe_key, world, name),
            FOREIGN KEY (universe_key, world) REFERENCES worlds(universe_key, world)
        );
        INSERT INTO accounts_new SELECT * FROM accounts;
        DROP TABLE accounts;
        ALTER TABLE accounts_new RENAME TO accounts;

        CREATE TABLE alliances_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            name TEXT NOT NULL,
            UNIQUE (universe_key, world, name)
        );
        INSERT INTO alliances_new SELECT * FROM alliances;
        DROP TABLE alliances;
        ALTER TABLE alliances_new RENAME TO alliances;

        CREATE TABLE planets_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            name TEXT NOT NULL,
            picture INTEGER NOT NULL,
            metal REAL NOT NULL DEFAULT 0,
            crystal REAL NOT NULL DEFAULT 0,
            gas REAL NOT NULL DEFAULT 0,
            scrap REAL NOT NULL DEFAULT 0,
            ozone REAL NOT NULL DEFAULT 100,
            is_team INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL,
            settled_at INTEGER NOT NULL,
            next_raid_at INTEGER NOT NULL DEFAULT 0,
            UNIQUE (universe_key, world, galaxy, system, position)
        );
        INSERT INTO planets_new SELECT * FROM planets;
        DROP TABLE planets;
        ALTER TABLE planets_new RENAME TO planets;
        CREATE INDEX planets_by_account ON planets(account_id, id);
        CREATE INDEX planets_raid_due ON planets(universe_key, world, next_raid_at);

        CREATE TABLE processes_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            kind TEXT NOT NULL,
            item_id INTEGER NOT NULL,
            level INTEGER NOT NULL DEFAULT 0,
            count INTEGER NOT NULL DEFAULT 1,
            delivered INTEGER NOT NULL DEFAULT 0,
            unit_seconds INTEGER NOT NULL DEFAULT 0,
            start_at INTEGER NOT NULL,
            end_at INTEGER NOT NULL,
            metal INTEGER NOT NULL DEFAULT 0,
            crystal INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0
        );
        INSERT INTO processes_new SELECT * FROM processes;
        DROP TABLE processes;
        ALTER TABLE processes_new RENAME TO processes;
        CREATE INDEX processes_due ON processes(universe_key, world, end_at);
        CREATE INDEX processes_by_account ON processes(account_id, kind, start_at);

        CREATE TABLE galaxy_objects_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            type TEXT NOT NULL,
            scrap INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0,
            strength INTEGER NOT NULL DEFAULT 0,
            last_change INTEGER NOT NULL,
            next_change INTEGER NOT NULL,
            leaving_at INTEGER NOT NULL
        );
        INSERT INTO galaxy_objects_new SELECT * FROM galaxy_objects;
        DROP TABLE galaxy_objects;
        ALTER TABLE galaxy_objects_new RENAME TO galaxy_objects;
        CREATE INDEX galaxy_objects_at ON galaxy_objects(universe_key, world, galaxy, system, position);

        CREATE TABLE fleets_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            account_id INTEGER REFERENCES accounts(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            mission TEXT NOT NULL,
            planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            from_galaxy INTEGER NOT NULL,
            from_system INTEGER NOT NULL,
            from_position INTEGER NOT NULL,
            to_galaxy INTEGER NOT NULL,
            to_system INTEGER NOT NULL,
            to_position INTEGER NOT NULL,
            target_planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            target_object_id INTEGER REFERENCES galaxy_objects(id) ON DELETE SET NULL,
            speed INTEGER NOT NULL,
            speed_motivation INTEGER NOT NULL DEFAULT 0,
            battle_rounds INTEGER NOT NULL DEFAULT 6,
            scrap_motivation INTEGER NOT NULL DEFAULT 0,
            commander_ship INTEGER,
            metal INTEGER NOT NULL DEFAULT 0,
            crystal INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0,
            scrap INTEGER NOT NULL DEFAULT 0,
            depart_at INTEGER NOT NULL,
            arrive_at INTEGER NOT NULL,
            return_at INTEGER NOT NULL,
            state TEXT NOT NULL
        );
        INSERT INTO fleets_new SELECT * FROM fleets;
        DROP TABLE fleets;
        ALTER TABLE fleets_new RENAME TO fleets;
        CREATE INDEX fleets_due ON fleets(universe_key, world, state, arrive_at);
        CREATE INDEX fleets_by_account ON fleets(account_id);
        CREATE INDEX fleets_by_target ON fleets(target_planet_id);

        CREATE TABLE battle_reports_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            created INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            attacker TEXT NOT NULL,
            defender TEXT NOT NULL,
            winner TEXT NOT NULL,
            rounds INTEGER NOT NULL,
            details TEXT NOT NULL,
            public_id TEXT
        );
        INSERT INTO battle_reports_new SELECT * FROM battle_reports;
        DROP TABLE battle_reports;
        ALTER TABLE battle_reports_new RENAME TO battle_reports;
        CREATE UNIQUE INDEX battle_reports_by_public_id ON battle_reports(public_id);

        CREATE TABLE messages_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            folder INTEGER NOT NULL,
            created INTEGER NOT NULL,
            is_new INTEGER NOT NULL DEFAULT 1,
            subject TEXT NOT NULL,
            text TEXT NOT NULL,
            full_text TEXT NOT NULL
        );
        INSERT INTO messages_new SELECT * FROM messages;
        DROP TABLE messages;
        ALTER TABLE messages_new RENAME TO messages;
        CREATE INDEX messages_by_folder ON messages(account_id, folder, created);

        CREATE TABLE purchases_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            action TEXT NOT NULL,
            package INTEGER NOT NULL DEFAULT 0,
            credits INTEGER NOT NULL DEFAULT 0,
            planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            created INTEGER NOT NULL
        );
        INSERT INTO purchases_new SELECT * FROM purchases;
        DROP TABLE purchases;
        ALTER TABLE purchases_new RENAME TO purchases;

        CREATE TABLE recycling_batches_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            scrap INTEGER NOT NULL,
            metal INTEGER NOT NULL,
            crystal INTEGER NOT NULL,
            gas INTEGER NOT NULL,
            start_at INTEGER NOT NULL,
            ready_at INTEGER NOT NULL,
            drop_at INTEGER NOT NULL
        );
        INSERT INTO recycling_batches_new SELECT * FROM recycling_batches;
        DROP TABLE recycling_batches;
        ALTER TABLE recycling_batches_new RENAME TO recycling_batches;
        CREATE INDEX recycling_by_account ON recycling_batches(account_id, id);
        CREATE INDEX recycling_drops ON recycling_batches(drop_at);

        CREATE TABLE repair_batches_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            unit_kind TEXT NOT NULL,
            unit_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            credits INTEGER NOT NULL,
            created INTEGER NOT NULL,
            expires_at INTEGER NOT NULL
        );
        INSERT INTO repair_batches_new SELECT * FROM repair_batches;
        DROP TABLE repair_batches;
        ALTER TABLE repair_batches_new RENAME TO repair_batches;
        CREATE INDEX repair_by_planet ON repair_batches(planet_id, id);
        CREATE INDEX repair_expiries ON repair_batches(expires_at);

        CREATE TABLE news_new (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            universe_key TEXT COLLATE NOCASE,
            created INTEGER NOT NULL,
            title TEXT NOT NULL,
            content TEXT NOT NULL
        );
        INSERT INTO news_new SELECT * FROM news;
        DROP TABLE news;
        ALTER TABLE news_new RENAME TO news;
        )sql",
        // 7: the time of every event the settlement waits for is indexed per world (the expressions
        // of DueTimes, spelled exactly so), so that what is due by now is found, and taken in time
        // order, from the start of an index range instead of a pass over the world. Indexes on
        // expressions rather than computed columns keep every table's columns as they were (a step
        // that copies a table with SELECT * stays right). The expiries of recycling and repair batches
        // were indexed by step 5.
        R"sql(
        CREATE INDEX fleets_due_at ON fleets(universe_key, world, (CASE state WHEN 'outbound' THEN arrive_at
            WHEN 'holding' THEN return_at - (arrive_at - depart_at) ELSE return_at END))
            WHERE account_id IS NOT NULL;
        CREATE INDEX processes_due_at ON processes(universe_key, world, (CASE WHEN unit_seconds > 0 THEN
            MIN(end_at, start_at + (delivered + 1) * unit_seconds) ELSE end_at END));
        CREATE INDEX galaxy_objects_due_at ON galaxy_objects(universe_key, world, MIN(next_change, leaving_at));
        )sql",
    };
    // In the last step above, a process with start_at 1000, unit_seconds 60, delivered 2 and
    // end_at 1300 is indexed at MIN(1300, 1000 + 3 * 60) = 1180. A fleet with depart_at 100,
    // arrive_at 160 and return_at 400 is indexed at 160 while outbound, at 400 - 60 = 340 while
    // holding and at 400 in other states. Fleets without an account are left out of fleets_due_at,
    // and SQLite uses such a partial index only for a query whose own condition rules those rows
    // out too.
    return list;
}

// Foreign keys are off while a step runs: SQLite asks for that when a table is made anew, since
// dropping the old one would otherwise delete (ON DELETE CASCADE) or unlink the rows that refer to
// it. The setting cannot change inside a transaction, so it is switched around the step's.
class ForeignKeysOff {
  public:
    explicit ForeignKeysOff(sqlite3* db) : db_(db) { set("PRAGMA foreign_keys = OFF"); }
    // Sets the keys to ON whatever they were before, in line with the rule that a Database
    // connection has them on. It runs on each way out of runStep(), the early returns included, so
    // a failed step does not leave the connection without enforcement.
    ~ForeignKeysOff() { set("PRAGMA foreign_keys = ON"); }
    // A copy would switch the keys back on when it was destroyed, while the first guard's step
    // might still be running.
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

  private:
    void set(const char* sql) {
        auto pragma = Statement::prepare(db_, sql);
        // The order of the test matters: run() is reached only when prepare() gave a statement.
        if (!pragma || !pragma->run()) spdlog::error("database: \"{}\" failed", sql);
    }
    // Borrowed from the Database, not owned, so the connection has to outlive the guard.
    sqlite3* db_;
};

// Whether every reference still finds its row after a step.
bool referencesHold(sqlite3* db) {
    auto check = Statement::prepare(db, "PRAGMA foreign_key_check");
    if (!check) return false;
    // One step is enough to decide: with no broken reference the very first step is Done, and with
    // one or more it is a Row. Only the first broken reference is therefore logged, even if there
    // are many.
    auto result = check->step();
    if (result == Statement::StepResult::Row) {
        // Column 0 of the result is the table holding the reference and column 2 the table it
        // points to. Column 1, the rowid, is not logged; it is NULL for the tables made WITHOUT
        // ROWID.
        spdlog::error("database: a row of {} refers to a missing row of {}", check->columnText(0),
                      check->columnText(2));
    }
    // Comparing with Done rather than ruling out Row makes an error during the check count as a
    // failure too, so a step is not committed on the strength of a check that did not finish.
    return result == Statement::StepResult::Done;
}

// Runs the step at `index` and stores version index + 1, both or neither. For index 5, the step
// labelled 6 in the list, the log messages say 6 and the stored version becomes 6. The caller must
// pass an index below latestVersion() that equals the stored version; neither is checked here.
// False means that the step was not committed and that later steps, which build on its tables,
// must not run.
bool runStep(Database& database, int index) {
    sqlite3* db = database.handle();
    ForeignKeysOff foreignKeysOff(db);
    // Covers the DDL, the reference check and the version update together. SQLite can undo CREATE,
    // DROP and ALTER TABLE like any other change, so a step that remakes a dozen tables still
    // takes effect as a whole.
    Transaction transaction(database, Transaction::Kind::Write);
    // Without this test the statements below would each commit on their own, and a failure halfway
    // would leave a half-changed schema that the stored version does not describe.
    if (!transaction.active()) return false;
    // sqlite3_exec() sets this only when it has an error text to give, so it starts as null.
    char* message = nullptr;
    // Fixed DDL without parameters, so a multi-statement exec is fine here.
    if (sqlite3_exec(db, steps()[index], nullptr, nullptr, &message) != SQLITE_OK) {
        // The text can be null even after a failure, for instance when memory runs out, hence the
        // fallback. The logged number is index + 1 so that it matches the labels in the list.
        spdlog::error("database: schema step {} failed: {}", index + 1, message ? message : "?");
        // The message was allocated by SQLite and has to go back through its own free function,
        // after the log line has used it. A null pointer is fine here.
        sqlite3_free(message);
        // sqlite3_exec() stops at the first statement that fails, but those before it have already
        // run inside the transaction. Leaving without commit() is what keeps them from being made
        // permanent together with the old version number.
        return false;
    }
    // Has to come after the DDL and before the commit: while a step is remaking tables a reference
    // may briefly lack its target, as between DROP TABLE accounts and the rename that follows, and
    // after the commit a bad result could no longer be taken back.
    if (!referencesHold(db)) {
        spdlog::error("database: schema step {} left references dangling", index + 1);
        return false;
    }
    // No WHERE is needed, because apply() keeps the table at exactly one row. Being in the step's
    // own transaction, the number cannot run ahead of the tables or lag behind them: an
    // interruption before the commit leaves the old tables with the old number, and the step runs
    // again at the next start.
    auto update = Statement::prepare(db, "UPDATE schema_version SET version = ?");
    // SQLite numbers its parameters from 1, so the first argument of bind() is the parameter's
    // place and the second the new version.
    if (!update || !update->bind(1, index + 1).run()) return false;
    // The step counts as done only if the commit itself succeeds, so its result is passed on
    // instead of a plain true. The keys are switched back on after this value has been worked out.
    return transaction.commit();
}

}  // namespace

// Taken from the length of the list, so adding a step raises it with no second number to keep in
// line. With the seven steps above it is 7.
int Schema::latestVersion() { return static_cast<int>(steps().size()); }

// Gives -1 when the version cannot be read: the table does not exist, it holds no row, or the
// query fails. That differs from 0, which means a database where the table is in place but no step
// has run yet. It only reads, so it can be used on a connection without changing the file.
int Schema::currentVersion(sqlite3* db) {
    // SQLite looks up table names while preparing, so on a file without schema_version it is this
    // call that fails, not the step below.
    auto query = Statement::prepare(db, "SELECT version FROM schema_version");
    if (!query || query->step() != Statement::StepResult::Row) return -1;
    // Stored integers can be wider than int, but the values written by this code are 0 and the
    // step numbers, which fit easily.
    return static_cast<int>(query->columnInt(0));
}

// Can be called on an empty file, on one at an older version or on one already up to date; in the
// last case no step runs. True means the database was found or brought to latestVersion(). After
// false the steps committed before the failure stay, so a later call goes on from there instead of
// starting over.
bool Schema::apply(Database& database) {
    sqlite3* db = database.handle();
    {
        // The inner block ends this transaction before the steps begin. SQLite does not nest
        // transactions, so runStep() could not begin its own while this one was open, nor could it
        // switch the foreign keys.
        Transaction transaction(database, Transaction::Kind::Write);
        if (!transaction.active()) return false;
        // Does nothing when the table is already there, so the same code serves new and existing
        // files. The table stands outside the list of steps because its number must be readable
        // before it is known which steps to run.
        auto create =
            Statement::prepare(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        if (!create || !create->run()) return false;
        // Prepared only after the CREATE has run, since preparing it against a missing table would
        // fail. The SELECT gives a single row holding 0 when the table is empty and no row
        // otherwise: a new file starts at version 0, while a file at version 5 keeps its 5 and
        // does not gain a second row.
        auto insert = Statement::prepare(
            db,
            "INSERT INTO schema_version (version) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM schema_version)");
        // Evaluated from left to right, so the commit is tried only once the row is known to be in
        // place. As the table and its row are committed together, no file is left with an empty
        // schema_version by an interruption between the two.
        if (!insert || !insert->run() || !transaction.commit()) return false;
    }
    int version = currentVersion(db);
    // Stops here rather than treating an unreadable version as 0, which would run step 1 again
    // over tables that may already exist.
    if (version < 0) return false;
    // A file at version 8 opened by a program that knows seven steps is refused. The loop below
    // would simply not run for it and apply() would report success, although the tables may no
    // longer be what this program's queries expect.
    if (version > latestVersion()) {
        spdlog::error("database: schema version {} is newer than this program's {}", version,
                      latestVersion());
        return false;
    }
    // The version doubles as the index of the first step still to run. At version 5 the loop runs
    // indexes 5 and 6, the steps labelled 6 and 7; at version 0 it runs all seven; at 7 it runs
    // none.
    for (int index = version; index < latestVersion(); ++index) {
        // Each step commits by itself. If index 6 fails after index 5 has succeeded, the file
        // stays at version 6 and the next call takes up at index 6. Going on past a failure is
        // ruled out because a later step relies on the earlier ones, as step 5 alters the
        // battle_reports table that step 2 creates.
        if (!runStep(database, index)) return false;
    }
    return true;
}

}  // namespace kvs
