/*
 * Reads and writes galaxy objects as database rows, and answers two read-only questions about
 * planets: which ones stand in a system, and which ones match a player's search. Each method takes
 * a statement from the database by its SQL text, binds the values by number and runs it; the
 * methods that return objects share one column list and one row reader. A database failure comes
 * back as nullopt or false, kept apart from an empty result, which is a filled optional with
 * nothing in it. The store holds no state besides the database reference, so its methods need no
 * order of calls.
 */
#include "server/stores/GalaxyStore.h"

#include "server/db/Database.h"
#include "server/db/DueTimes.h"

namespace kvs {

namespace {

// readObject() takes these columns by index, so one that is added, dropped or moved here must
// change there too.
constexpr const char* objectColumns =
    "id, galaxy, system, position, type, scrap, gas, strength, last_change, next_change, leaving_at";

// Expects a row selected with objectColumns; any other column order would fill the wrong fields
// without an error.
GalaxyStore::Object readObject(const Statement& row) {
    GalaxyStore::Object o;
    o.id = row.columnInt(0);
    o.galaxy = static_cast<int>(row.columnInt(1));
    o.system = static_cast<int>(row.columnInt(2));
    o.position = static_cast<int>(row.columnInt(3));
    o.type = row.columnText(4);
    o.scrap = row.columnInt(5);
    o.gas = row.columnInt(6);
    o.strength = row.columnInt(7);
    o.lastChange = row.columnInt(8);
    o.nextChange = row.columnInt(9);
    o.leavingAt = row.columnInt(10);
    return o;
}

// Runs a query whose parameters are already bound. If reading fails midway, the rows gathered so
// far are dropped, so a caller doesn't take part of a list for the whole.
std::optional<std::vector<GalaxyStore::Object>> readObjects(CachedStatement& query) {
    std::vector<GalaxyStore::Object> objects;
    if (!query->forEachRow([&](const Statement& row) { objects.push_back(readObject(row)); }))
        return std::nullopt;
    return objects;
}

}  // namespace

// The id comes last in the order, so objects that share a position are listed the same way on each
// call.
std::optional<std::vector<GalaxyStore::Object>> GalaxyStore::objects(std::string_view universeKey,
                                                                     int world) {
    auto query = db_.cached(std::string("SELECT ") + objectColumns +
                            " FROM galaxy_objects WHERE universe_key = ? AND world = ? "
                            "ORDER BY galaxy, system, position, id");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world);
    return readObjects(query);
}

// The same rows as objects(), cut down to one system, which leaves only position and id to sort
// by.
std::optional<std::vector<GalaxyStore::Object>> GalaxyStore::objectsIn(std::string_view universeKey,
                                                                       int world, int galaxy, int system) {
    auto query = db_.cached(std::string("SELECT ") + objectColumns +
                            " FROM galaxy_objects WHERE universe_key = ? AND world = ? AND galaxy = ? AND "
                            "system = ? ORDER BY position, id");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, galaxy).bind(4, system);
    return readObjects(query);
}

std::optional<std::optional<GalaxyStore::Object>> GalaxyStore::objectAt(std::string_view universeKey,
                                                                        int world, int galaxy, int system,
                                                                        int position, std::string_view type) {
    // Several objects of one type may stand at a position; ordering by id before LIMIT 1 makes the
    // choice the lowest id rather than an arbitrary row.
    auto query = db_.cached(std::string("SELECT ") + objectColumns +
                            " FROM galaxy_objects WHERE universe_key = ? AND world = ? AND galaxy = ? AND "
                            "system = ? AND position = ? AND type = ? ORDER BY id LIMIT 1");
    if (!query) return std::nullopt;
    query->bind(1, universeKey)
        .bind(2, world)
        .bind(3, galaxy)
        .bind(4, system)
        .bind(5, position)
        .bind(6, type);
    auto objects = readObjects(query);
    if (!objects) return std::nullopt;
    // The outer optional is filled and the inner one empty: the query worked and nothing stands
    // there. Returning std::nullopt here would instead tell the caller that the database failed.
    if (objects->empty()) return std::optional<Object>{};
    return std::optional<Object>{objects->front()};
}

std::optional<std::vector<GalaxyStore::SystemPlanet>> GalaxyStore::planetsIn(std::string_view universeKey,
                                                                             int world, int galaxy,
                                                                             int system) {
    // The inner join leaves out a planet whose account row doesn't exist. Two columns are called
    // name, so they are told apart by index: 2 is the planet's, 4 the owner's.
    auto query = db_.cached(
        "SELECT p.id, p.position, p.name, p.picture, a.name, a.id FROM planets p JOIN accounts a ON a.id = "
        "p.account_id WHERE p.universe_key = ? AND p.world = ? AND p.galaxy = ? AND p.system = ? ORDER BY "
        "p.position");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, galaxy).bind(4, system);
    std::vector<SystemPlanet> planets;
    bool read = query->forEachRow([&](const Statement& row) {
        planets.push_back({row.columnInt(0), static_cast<int>(row.columnInt(1)), row.columnText(2),
                           static_cast<int>(row.columnInt(3)), row.columnText(4), row.columnInt(5)});
    });
    if (!read) return std::nullopt;
    return planets;
}

std::optional<std::int64_t> GalaxyStore::count(std::string_view universeKey, int world) {
    auto query = db_.cached("SELECT COUNT(*) FROM galaxy_objects WHERE universe_key = ? AND world = ?");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world);
    std::int64_t n = 0;
    // COUNT(*) without GROUP BY yields exactly one row even for an empty world, so 0 is a real
    // count and only a failed read gives nullopt.
    if (!query->forEachRow([&](const Statement& row) { n = row.columnInt(0); })) return std::nullopt;
    return n;
}

// The id in the object is not stored: the INSERT leaves that column out, and the new id isn't
// handed back. To update or remove the object later, a caller has to read it again.
bool GalaxyStore::insert(std::string_view universeKey, int world, const Object& o) {
    auto insert = db_.cached(
        "INSERT INTO galaxy_objects (universe_key, world, galaxy, system, position, type, scrap, gas, "
        "strength, "
        "last_change, next_change, leaving_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return false;
    insert->bind(1, universeKey).bind(2, world).bind(3, o.galaxy).bind(4, o.system).bind(5, o.position);
    insert->bind(6, o.type).bind(7, o.scrap).bind(8, o.gas).bind(9, o.strength);
    return insert->bind(10, o.lastChange).bind(11, o.nextChange).bind(12, o.leavingAt).run();
}

// Finds the row by the object's id, so the object should come from one of the reads here. Type,
// universe and world are not written: an object can move and change its amounts and times, but
// changing its type here has no effect.
bool GalaxyStore::update(const Object& o) {
    auto update = db_.cached(
        "UPDATE galaxy_objects SET galaxy = ?, system = ?, position = ?, scrap = ?, gas = ?, strength = ?, "
        "last_change = ?, next_change = ?, leaving_at = ? WHERE id = ?");
    if (!update) return false;
    update->bind(1, o.galaxy).bind(2, o.system).bind(3, o.position).bind(4, o.scrap).bind(5, o.gas);
    update->bind(6, o.strength).bind(7, o.lastChange).bind(8, o.nextChange).bind(9, o.leavingAt);
    return update->bind(10, o.id).run();
}

bool GalaxyStore::remove(std::int64_t objectId) {
    auto remove = db_.cached("DELETE FROM galaxy_objects WHERE id = ?");
    return remove && remove->bind(1, objectId).run();
}

// A cheap test for whether due() would return something: it stops at the first match and reads no
// object. Both build their condition from the same DueTimes expression, so they agree on what is
// due.
std::optional<bool> GalaxyStore::anyDue(std::string_view universeKey, int world, std::int64_t now) {
    static const std::string sql =
        std::string("SELECT 1 FROM galaxy_objects WHERE universe_key = ? AND world = ? AND ") +
        DueTimes::galaxyObject + " <= ? LIMIT 1";
    auto query = db_.cached(sql);
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, now);
    return query->hasRow();
}

// An object due exactly at `now` is included. The earliest due time comes first, then the lower
// id, so changes can be applied in the order they fell due.
std::optional<std::vector<GalaxyStore::Object>> GalaxyStore::due(std::string_view universeKey, int world,
                                                                 std::int64_t now) {
    static const std::string sql = std::string("SELECT ") + objectColumns +
                                   " FROM galaxy_objects WHERE universe_key = ? AND world = ? AND " +
                                   DueTimes::galaxyObject + " <= ? ORDER BY " + DueTimes::galaxyObject +
                                   ", id";
    auto query = db_.cached(sql);
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, now);
    return readObjects(query);
}

std::optional<std::vector<GalaxyStore::Found>> GalaxyStore::search(
    std::string_view universeKey, int world, std::int64_t exceptAccount, std::int64_t pointsDown,
    std::int64_t pointsUp, std::int64_t galaxyDown, std::int64_t galaxyUp) {
    // Points are computed in the query, since the same sum is both filtered and sorted on. With
    // whole numbers the division drops the remainder: 500 battle points and 1999 resource points
    // give 501. BETWEEN includes both bounds, and a lower bound above the upper one matches
    // nothing. The left join keeps players without an alliance, whose alliance name becomes an
    // empty string. Sorting by account id after points keeps one player's planets together when
    // players tie.
    auto query = db_.cached(
        "SELECT a.name, p.galaxy, p.system, p.position, a.battle_points + a.resource_points / 1000 AS "
        "points, "
        "COALESCE(al.name, ''), a.last_active, a.vacation_until, a.protection_until FROM planets p "
        "JOIN accounts a ON a.id = p.account_id LEFT JOIN alliances al ON al.id = a.alliance_id "
        "WHERE p.universe_key = ? AND p.world = ? AND a.id <> ? AND p.galaxy BETWEEN ? AND ? "
        "AND a.battle_points + a.resource_points / 1000 BETWEEN ? AND ? ORDER BY points DESC, a.id, p.id");
    if (!query) return std::nullopt;
    // The galaxy bounds are bound before the points bounds, following the SQL and not the order of
    // the parameters.
    query->bind(1, universeKey).bind(2, world).bind(3, exceptAccount).bind(4, galaxyDown).bind(5, galaxyUp);
    query->bind(6, pointsDown).bind(7, pointsUp);
    std::vector<Found> found;
    bool read = query->forEachRow([&](const Statement& row) {
        found.push_back({row.columnText(0), static_cast<int>(row.columnInt(1)),
                         static_cast<int>(row.columnInt(2)), static_cast<int>(row.columnInt(3)),
                         row.columnInt(4), row.columnText(5), row.columnInt(6), row.columnInt(7),
                         row.columnInt(8)});
    });
    if (!read) return std::nullopt;
    return found;
}

}  // namespace kvs
