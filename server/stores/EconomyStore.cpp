/*
 * Reads and writes the rows behind an account's economy, one SQL statement per call. Reads return
 * nullopt on failure and an empty container when there are no rows, except for the single account
 * row, which must exist. Levels are overwritten by upserts, while units and points are added
 * inside SQL, so a caller passes a level as the new value but units and points as a difference. No
 * method opens a transaction, so a change that needs several calls is one step only inside the
 * caller's.
 */
#include "server/stores/EconomyStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"
#include "server/db/DueTimes.h"

namespace kvs {

namespace {

// A process step is due when its end has come or, for units, when the next unit's time has.
const std::string dueCondition =
    std::string("universe_key = ? AND world = ? AND ") + DueTimes::process + " <= ?";

// The statement must take the account as its one parameter and select the key first and the level
// second. A key missing from the map means there is no row for it, so a caller reads that as level
// 0.
std::optional<std::map<int, int>> levelsOf(Database& db, const char* sql, std::int64_t accountId) {
    auto query = db.cached(sql);
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    std::map<int, int> levels;
    bool read = query->forEachRow([&](const Statement& row) {
        levels[static_cast<int>(row.columnInt(0))] = static_cast<int>(row.columnInt(1));
    });
    if (!read) return std::nullopt;
    return levels;
}

}  // namespace

// An unknown account gives nullopt just as a database failure does, so callers can't tell the two
// apart here.
std::optional<EconomyStore::Account> EconomyStore::account(std::int64_t accountId) {
    auto query = db_.cached("SELECT credits, upgrade_points, premium_until, race FROM accounts WHERE id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    auto row = query->hasRow();
    // The outer test is for a failed query, the inner one for no row; the columns below are
    // readable only while the statement stands on a row.
    if (!row || !*row) return std::nullopt;
    return Account{query->columnInt(0), query->columnInt(1), query->columnInt(2), query->columnInt(3)};
}

std::optional<std::map<int, int>> EconomyStore::sciences(std::int64_t accountId) {
    return levelsOf(db_, "SELECT science_id, level FROM account_sciences WHERE account_id = ?", accountId);
}

std::optional<std::map<int, int>> EconomyStore::upgrades(std::int64_t accountId) {
    return levelsOf(db_, "SELECT ship_id, level FROM ship_upgrades WHERE account_id = ?", accountId);
}

// A commander ship without a planet has NULL in the table and comes back with planetId 0, the form
// setCommander() turns into NULL again.
std::optional<std::vector<EconomyStore::Commander>> EconomyStore::commanders(std::int64_t accountId) {
    auto query = db_.cached(
        "SELECT number, COALESCE(planet_id, 0), is_dead, level FROM commander_ships WHERE account_id = ? "
        "ORDER BY number");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    std::vector<Commander> ships;
    bool read = query->forEachRow([&](const Statement& row) {
        ships.push_back({static_cast<int>(row.columnInt(0)), row.columnInt(1), row.columnInt(2) != 0,
                         static_cast<int>(row.columnInt(3))});
    });
    if (!read) return std::nullopt;
    return ships;
}

// Columns are read by position, so a change to the SELECT list must move the indices in the
// callback with it. The id breaks ties between processes that start in the same second, which
// keeps the order stable from call to call.
std::optional<std::vector<EconomyStore::Process>> EconomyStore::processes(std::int64_t accountId) {
    auto query = db_.cached(
        "SELECT id, account_id, planet_id, kind, item_id, level, count, delivered, unit_seconds, start_at, "
        "end_at, metal, crystal, gas FROM processes WHERE account_id = ? ORDER BY start_at, id");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    std::vector<Process> found;
    bool read = query->forEachRow([&](const Statement& row) {
        Process p;
        p.id = row.columnInt(0);
        p.accountId = row.columnInt(1);
        p.planetId = row.columnInt(2);
        p.kind = row.columnText(3);
        p.itemId = static_cast<int>(row.columnInt(4));
        p.level = static_cast<int>(row.columnInt(5));
        p.count = row.columnInt(6);
        p.delivered = row.columnInt(7);
        p.unitSeconds = row.columnInt(8);
        p.startAt = row.columnInt(9);
        p.endAt = row.columnInt(10);
        p.metal = row.columnInt(11);
        p.crystal = row.columnInt(12);
        p.gas = row.columnInt(13);
        found.push_back(std::move(p));
    });
    if (!read) return std::nullopt;
    return found;
}

// One row is enough for a yes, so LIMIT 1 ends the search at the first match. The three values are
// bound in the order dueCondition names them: universe, world, time.
std::optional<bool> EconomyStore::anyDue(std::string_view universeKey, int world, std::int64_t now) {
    auto query = db_.cached(std::string("SELECT 1 FROM processes WHERE ") + dueCondition + " LIMIT 1");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, now);
    return query->hasRow();
}

// DISTINCT names an account once however many of its processes are due: due rows of accounts 7, 7
// and 4 give 4, 7.
std::optional<std::vector<std::int64_t>> EconomyStore::accountsDue(std::string_view universeKey, int world,
                                                                   std::int64_t now) {
    auto query = db_.cached(std::string("SELECT DISTINCT account_id FROM processes WHERE ") + dueCondition +
                            " ORDER BY account_id");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, now);
    std::vector<std::int64_t> accounts;
    bool read = query->forEachRow([&](const Statement& row) { accounts.push_back(row.columnInt(0)); });
    if (!read) return std::nullopt;
    return accounts;
}

// Ignores the id in `p` and returns the one the database assigns. Universe and world are stored on
// the row itself, so anyDue() and accountsDue() can filter by them without a join.
std::optional<std::int64_t> EconomyStore::insertProcess(const Process& p, std::string_view universeKey,
                                                        int world) {
    auto insert = db_.cached(
        "INSERT INTO processes (account_id, planet_id, universe_key, world, kind, item_id, level, count, "
        "delivered, unit_seconds, start_at, end_at, metal, crystal, gas) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, p.accountId).bind(2, p.planetId).bind(3, universeKey).bind(4, world).bind(5, p.kind);
    insert->bind(6, p.itemId).bind(7, p.level).bind(8, p.count).bind(9, p.delivered).bind(10, p.unitSeconds);
    insert->bind(11, p.startAt).bind(12, p.endAt).bind(13, p.metal).bind(14, p.crystal).bind(15, p.gas);
    if (!insert->run()) return std::nullopt;
    // The last row id belongs to the connection, so it has to be read before anything else is
    // inserted on it.
    return static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_.handle()));
}

// Writes just what changes while a process runs: units delivered, its times and the amounts paid.
// Kind, item, level, count, unit time, account and planet stay as inserted, so changing them in
// `p` has no effect on the row.
bool EconomyStore::updateProcess(const Process& p) {
    auto update = db_.cached(
        "UPDATE processes SET delivered = ?, start_at = ?, end_at = ?, metal = ?, crystal = ?, gas = ? "
        "WHERE id = ?");
    if (!update) return false;
    update->bind(1, p.delivered).bind(2, p.startAt).bind(3, p.endAt).bind(4, p.metal).bind(5, p.crystal);
    return update->bind(6, p.gas).bind(7, p.id).run();
}

bool EconomyStore::deleteProcess(std::int64_t processId) {
    auto remove = db_.cached("DELETE FROM processes WHERE id = ?");
    return remove && remove->bind(1, processId).run();
}

// The stocks and the moment they hold for go into one UPDATE. Written apart, a failure between
// them could leave new stocks with an old time, and production for that span would count twice or
// not at all. The values replace the stored ones.
bool EconomyStore::setStock(std::int64_t planetId, const PlanetStock& stock, std::int64_t settledAt) {
    auto update = db_.cached(
        "UPDATE planets SET metal = ?, crystal = ?, gas = ?, ozone = ?, settled_at = ? WHERE id = ?");
    if (!update) return false;
    update->bind(1, stock.metal).bind(2, stock.crystal).bind(3, stock.gas).bind(4, stock.ozone);
    return update->bind(5, settledAt).bind(6, planetId).run();
}

bool EconomyStore::setBuilding(std::int64_t planetId, int building, int level) {
    // A building at level 0 is kept as no row at all, and a negative level is treated the same.
    // Deleting a row that isn't there is no error in SQL.
    if (level <= 0) {
        auto remove = db_.cached("DELETE FROM planet_buildings WHERE planet_id = ? AND building_id = ?");
        return remove && remove->bind(1, planetId).bind(2, building).run();
    }
    auto upsert = db_.cached(
        "INSERT INTO planet_buildings (planet_id, building_id, level) VALUES (?, ?, ?) "
        "ON CONFLICT (planet_id, building_id) DO UPDATE SET level = excluded.level");
    return upsert && upsert->bind(1, planetId).bind(2, building).bind(3, level).run();
}

// Adds to the ships already there: the bare `count` is the stored value and excluded.count the one
// offered, so 5 ships and a call with 3 give 8. With no row yet, the offered count becomes the
// stock.
bool EconomyStore::addShips(std::int64_t planetId, int ship, std::int64_t count) {
    auto upsert = db_.cached(
        "INSERT INTO planet_ships (planet_id, ship_id, count) VALUES (?, ?, ?) "
        "ON CONFLICT (planet_id, ship_id) DO UPDATE SET count = count + excluded.count");
    return upsert && upsert->bind(1, planetId).bind(2, ship).bind(3, count).run();
}

// Adds like addShips() and leaves the `destroyed` mark of an existing row alone; clearing that is
// the work of restoreShield().
bool EconomyStore::addDefences(std::int64_t planetId, int defence, std::int64_t count) {
    auto upsert = db_.cached(
        "INSERT INTO planet_defences (planet_id, defence_id, count) VALUES (?, ?, ?) "
        "ON CONFLICT (planet_id, defence_id) DO UPDATE SET count = count + excluded.count");
    return upsert && upsert->bind(1, planetId).bind(2, defence).bind(3, count).run();
}

// Sets the count to 1 instead of adding, so restoring a shield that already stands still leaves
// one.
bool EconomyStore::restoreShield(std::int64_t planetId, int defence) {
    auto upsert = db_.cached(
        "INSERT INTO planet_defences (planet_id, defence_id, count, destroyed) VALUES (?, ?, 1, 0) "
        "ON CONFLICT (planet_id, defence_id) DO UPDATE SET count = 1, destroyed = 0");
    return upsert && upsert->bind(1, planetId).bind(2, defence).run();
}

// The map holds destroyed shields only, each with true. A shield that stands and one never built
// are both absent, so test for the key.
std::optional<std::map<int, bool>> EconomyStore::destroyedShields(std::int64_t planetId) {
    auto query = db_.cached(
        "SELECT defence_id, destroyed FROM planet_defences WHERE planet_id = ? AND destroyed != 0");
    if (!query) return std::nullopt;
    query->bind(1, planetId);
    std::map<int, bool> shields;
    bool read =
        query->forEachRow([&](const Statement& row) { shields[static_cast<int>(row.columnInt(0))] = true; });
    if (!read) return std::nullopt;
    return shields;
}

// The level replaces the stored one and isn't compared with it, so a lower level is written too.
bool EconomyStore::setScience(std::int64_t accountId, int science, int level) {
    auto upsert = db_.cached(
        "INSERT INTO account_sciences (account_id, science_id, level) VALUES (?, ?, ?) "
        "ON CONFLICT (account_id, science_id) DO UPDATE SET level = excluded.level");
    return upsert && upsert->bind(1, accountId).bind(2, science).bind(3, level).run();
}

bool EconomyStore::setUpgrade(std::int64_t accountId, int ship, int level) {
    auto upsert = db_.cached(
        "INSERT INTO ship_upgrades (account_id, ship_id, level) VALUES (?, ?, ?) "
        "ON CONFLICT (account_id, ship_id) DO UPDATE SET level = excluded.level");
    return upsert && upsert->bind(1, accountId).bind(2, ship).bind(3, level).run();
}

// Account and number together identify the ship; planet, dead mark and level are all overwritten,
// so the caller passes the full state even to change one of them.
bool EconomyStore::setCommander(std::int64_t accountId, const Commander& c) {
    auto upsert = db_.cached(
        "INSERT INTO commander_ships (account_id, number, planet_id, is_dead, level) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (account_id, number) DO UPDATE SET planet_id = excluded.planet_id, "
        "is_dead = excluded.is_dead, level = excluded.level");
    if (!upsert) return false;
    upsert->bind(1, accountId).bind(2, c.number);
    // Zero or less means no planet and is stored as NULL, which commanders() reads back as 0.
    if (c.planetId > 0)
        upsert->bind(3, c.planetId);
    else
        upsert->bindNull(3);
    return upsert->bind(4, c.dead ? 1 : 0).bind(5, c.level).run();
}

bool EconomyStore::setPremiumUntil(std::int64_t accountId, std::int64_t until) {
    auto update = db_.cached("UPDATE accounts SET premium_until = ? WHERE id = ?");
    return update && update->bind(1, until).bind(2, accountId).run();
}

// Adding in SQL spares the caller a read of the old values first. Resource points stop at zero: 50
// points adjusted by -80 become 0, not -30. Credits and upgrade points have no such floor in this
// statement, so whoever spends them checks the balance beforehand.
bool EconomyStore::adjust(std::int64_t accountId, std::int64_t credits, std::int64_t upgradePoints,
                          std::int64_t resourcePoints) {
    auto update = db_.cached(
        "UPDATE accounts SET credits = credits + ?, upgrade_points = upgrade_points + ?, "
        "resource_points = MAX(0, resource_points + ?) WHERE id = ?");
    if (!update) return false;
    return update->bind(1, credits).bind(2, upgradePoints).bind(3, resourcePoints).bind(4, accountId).run();
}

}  // namespace kvs
