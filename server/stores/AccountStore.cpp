/*
 * Reads and writes account and alliance rows, with one cached SQL statement per method that is
 * bound and then run. An empty optional or false reports a database failure, while "no such row"
 * mostly has an answer of its own, so callers must keep the two apart. Nothing here opens a
 * transaction: callers that need several calls to succeed together, such as the demo seeding, wrap
 * them in one.
 */
#include "server/stores/AccountStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

// The result has three states: an empty outer optional is a failure, an empty inner one means that
// no account has this name in this world, and otherwise the login is there. Testing the outer one
// alone does not tell whether the account exists.
std::optional<std::optional<AccountStore::Login>> AccountStore::findLogin(std::string_view universeKey,
                                                                          int world, std::string_view name) {
    auto query = db_.cached(
        "SELECT id, name, password_hash, credits, stars, race, is_rival FROM accounts "
        "WHERE universe_key = ? AND world = ? AND name = ?");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, name);
    auto found = query->hasRow();
    if (!found) return std::nullopt;
    // Spelled out as an empty inner optional, because std::nullopt here would empty the outer one
    // and report a failure.
    if (!*found) return std::optional<Login>();
    // The values fill Login by position, so the order of the columns in the SELECT and that of the
    // struct's fields must change together.
    return Login{query->columnInt(0), query->columnText(1), query->columnText(2),    query->columnInt(3),
                 query->columnInt(4), query->columnInt(5),  query->columnInt(6) != 0};
}

std::optional<bool> AccountStore::nameTaken(std::string_view universeKey, int world, std::string_view name) {
    auto query = db_.cached("SELECT 1 FROM accounts WHERE universe_key = ? AND world = ? AND name = ?");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, name);
    return query->hasRow();
}

// False covers both an account with another name and an id that does not exist.
std::optional<bool> AccountStore::isNamed(std::int64_t accountId, std::string_view name) {
    auto query = db_.cached("SELECT 1 FROM accounts WHERE id = ? AND name = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, name);
    return query->hasRow();
}

// Returns the new account's id. Columns not listed, such as is_rival and the points, get the
// table's defaults.
std::optional<std::int64_t> AccountStore::insert(const NewAccount& account, std::int64_t now) {
    auto insert = db_.cached(
        "INSERT INTO accounts (universe_key, world, name, password_hash, email, race, credits, stars, "
        "created) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, account.universeKey).bind(2, account.world).bind(3, account.name);
    insert->bind(4, account.passwordHash).bind(5, account.email).bind(6, account.race);
    insert->bind(7, account.credits).bind(8, account.stars).bind(9, now);
    if (!insert->run()) return std::nullopt;
    // SQLite keeps this id per connection, so it has to be read before another insert runs on the
    // same one.
    return sqlite3_last_insert_rowid(db_.handle());
}

// True means that the rival is there, whether it was added now or before. A stored account of that
// name is left as it is, even if it is a player's, so a demo player who took a rival's name is not
// overwritten.
bool AccountStore::insertRival(const NewRival& rival, std::int64_t now) {
    // A rival's stored "hash" is no hash, so no password ever verifies against it. Added only when
    // missing, and not with INSERT OR IGNORE, which would use up an id at every start.
    auto insert = db_.cached(
        "INSERT INTO accounts (universe_key, world, name, password_hash, race, credits, stars, created, "
        "resource_points, battle_points, is_rival, alliance_id) "
        "SELECT ?1, ?2, ?3, '!', ?4, 0, 0, ?5, ?6, ?7, 1, "
        "(SELECT id FROM alliances WHERE universe_key = ?1 AND world = ?2 AND name = ?8) "
        "WHERE NOT EXISTS (SELECT 1 FROM accounts WHERE universe_key = ?1 AND world = ?2 AND name = ?3)");
    if (!insert) return false;
    insert->bind(1, rival.universeKey).bind(2, rival.world).bind(3, rival.name).bind(4, rival.race);
    insert->bind(5, now).bind(6, rival.resourcePoints).bind(7, rival.battlePoints);
    if (rival.alliance.empty()) {
        // With NULL the comparison `name = ?8` matches no row, so the subquery gives NULL and the
        // rival has no alliance. A name that is not in this world's alliances ends the same way,
        // without an error.
        insert->bindNull(8);
    } else {
        insert->bind(8, rival.alliance);
    }
    return insert->run();
}

// Does nothing and still succeeds when the world already has an alliance of this name, so it can
// run at every start.
bool AccountStore::insertAlliance(std::string_view universeKey, int world, std::string_view name) {
    auto insert = db_.cached(
        "INSERT INTO alliances (universe_key, world, name) SELECT ?1, ?2, ?3 WHERE NOT EXISTS (SELECT 1 FROM "
        "alliances WHERE universe_key = ?1 AND world = ?2 AND name = ?3)");
    return insert && insert->bind(1, universeKey).bind(2, world).bind(3, name).run();
}

// Serves two callers: seeding turns a rival into a player, and followPassword() replaces a
// player's hash, where clearing is_rival changes nothing. Race, points, alliance and planets stay
// as they were.
bool AccountStore::claim(std::int64_t accountId, std::string_view passwordHash) {
    auto update = db_.cached("UPDATE accounts SET password_hash = ?, is_rival = 0 WHERE id = ?");
    return update && update->bind(1, passwordHash).bind(2, accountId).run();
}

bool AccountStore::touchActive(std::int64_t accountId, std::int64_t now) {
    auto update = db_.cached("UPDATE accounts SET last_active = ? WHERE id = ?");
    return update && update->bind(1, now).bind(2, accountId).run();
}

// The condition `race = 0` lets the choice be made once: with race 0 a call with 2 returns true,
// and a later call with 3 returns false and leaves 2 in place. Test and write are one statement,
// so two requests cannot both succeed.
std::optional<bool> AccountStore::chooseRace(std::int64_t accountId, int race) {
    auto update = db_.cached("UPDATE accounts SET race = ? WHERE id = ? AND race = 0");
    if (!update || !update->bind(1, race).bind(2, accountId).run()) return std::nullopt;
    // Counts the rows of the latest change on this connection, so no other write may come between.
    // No row also means false for an unknown account.
    return sqlite3_changes(db_.handle()) > 0;
}

// An unknown account gives an empty optional here, the same as a failure.
std::optional<std::int64_t> AccountStore::resourcePoints(std::int64_t accountId) {
    auto query = db_.cached("SELECT resource_points FROM accounts WHERE id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    auto found = query->hasRow();
    if (!found || !*found) return std::nullopt;
    return query->columnInt(0);
}

// Replaces the total instead of adding to it, so the caller passes the full sum, as
// DemoEstate::build does for its planets.
bool AccountStore::setResourcePoints(std::int64_t accountId, std::int64_t points) {
    auto update = db_.cached("UPDATE accounts SET resource_points = ? WHERE id = ?");
    return update && update->bind(1, points).bind(2, accountId).run();
}

// Ordered by id, so that seeding founds the homes of older accounts first.
std::optional<std::vector<AccountStore::Place>> AccountStore::withoutPlanet() {
    auto query = db_.cached(
        "SELECT a.id, a.universe_key, a.world FROM accounts a "
        "WHERE NOT EXISTS (SELECT 1 FROM planets p WHERE p.account_id = a.id) ORDER BY a.id");
    if (!query) return std::nullopt;
    std::vector<Place> places;
    bool read = query->forEachRow([&](const Statement& row) {
        places.push_back({row.columnInt(0), row.columnText(1), static_cast<int>(row.columnInt(2))});
    });
    // Drops the rows read so far, so that a partial list is not taken for the whole.
    if (!read) return std::nullopt;
    return places;
}

// Both points are integers, so the division drops the remainder: Orin Kade's 142500 and 12 give
// 142 + 12 = 154, behind Vexa Thorn's 184 + 35 = 219. On equal points the lower id comes first,
// which keeps the order stable between calls. The left join keeps accounts without an alliance,
// and COALESCE gives them an empty name.
std::optional<std::vector<AccountStore::Ranked>> AccountStore::ranking(std::string_view universeKey,
                                                                       int world, int limit) {
    // The order is that of Points::ranking (rules/Points.h), computed here so the database can sort.
    auto query = db_.cached(
        "SELECT a.name, a.race, a.resource_points, a.battle_points, COALESCE(al.name, '') "
        "FROM accounts a LEFT JOIN alliances al ON al.id = a.alliance_id WHERE a.universe_key = ? AND "
        "a.world = ? "
        "ORDER BY a.resource_points / 1000 + a.battle_points DESC, a.id LIMIT ?");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, limit);
    std::vector<Ranked> ranked;
    bool read = query->forEachRow([&](const Statement& row) {
        ranked.push_back(
            {row.columnText(0), row.columnInt(1), row.columnInt(2), row.columnInt(3), row.columnText(4)});
    });
    if (!read) return std::nullopt;
    return ranked;
}

// Adds inside the UPDATE instead of reading and writing back, so an earlier change to the same
// account is not lost. All three totals change together or not at all.
bool AccountStore::addWinnings(std::int64_t accountId, std::int64_t battlePoints, std::int64_t stars,
                               std::int64_t upgradePoints) {
    auto update = db_.cached(
        "UPDATE accounts SET battle_points = battle_points + ?, stars = stars + ?, upgrade_points = "
        "upgrade_points + ? WHERE id = ?");
    return update &&
           update->bind(1, battlePoints).bind(2, stars).bind(3, upgradePoints).bind(4, accountId).run();
}

// An unknown id gives an empty string, because the row callback does not run; only a failure gives
// an empty optional.
std::optional<std::string> AccountStore::name(std::int64_t accountId) {
    auto query = db_.cached("SELECT name FROM accounts WHERE id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    std::string name;
    if (!query->forEachRow([&](const Statement& row) { name = row.columnText(0); })) return std::nullopt;
    return name;
}

}  // namespace kvs
