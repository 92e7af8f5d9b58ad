/*
 * Stores planets and what belongs to them: stock, building levels, ships, defences and the time of
 * the next raid. Reading whole planets takes two stages: the planet rows come first, then further
 * queries fill the per-planet maps by matching planet ids. Writes are small single-purpose
 * statements, where stock is overwritten with absolute values while ships and defences change by a
 * delta that can't take a count below zero. Failures come back as nullopt or false, distinct from
 * finding nothing.
 */
#include "server/stores/PlanetStore.h"

#include <algorithm>

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

namespace {

// Fills one map of every planet from rows of (planet id, key, value), found by binary search in the
// planets, which are ordered by id.
template <class Value>
bool fillByPlanet(CachedStatement query, std::vector<PlanetStore::Planet>& planets,
                  std::map<int, Value> PlanetStore::Planet::*member) {
    // Covers a statement that couldn't be had, so callers can pass the result of cached() straight
    // in. Values are added to the map entry, which starts at zero, because several rows may carry
    // the same key: two fleets from one planet with 5 and 3 of a ship give 8.
    if (!query) return false;
    return query->forEachRow([&](const Statement& row) {
        std::int64_t planetId = row.columnInt(0);
        // Needs the planets sorted by ascending id, or the search can miss one that is there.
        auto planet =
            std::lower_bound(planets.begin(), planets.end(), planetId,
                             [](const PlanetStore::Planet& p, std::int64_t id) { return p.id < id; });
        // lower_bound() gives the first id not below the one sought, which may be another planet:
        // with planets 4 and 9, a row for 7 lands on 9. Such a row is skipped, not counted for the
        // wrong planet.
        if (planet == planets.end() || planet->id != planetId) return;
        ((*planet).*member)[static_cast<int>(row.columnInt(1))] += static_cast<Value>(row.columnInt(2));
    });
}

// Takes SQL with the parameters planet id, unit id and count, in that order. No units means
// nothing to run, and the result is true.
bool insertUnits(Database& db, const char* sql, std::int64_t planetId,
                 std::span<const PlanetStore::Units> units) {
    auto insert = db.cached(sql);
    if (!insert) return false;
    for (const auto& unit : units) {
        // One statement serves all units, and SQLite refuses new bindings on a statement that has
        // been stepped until it is reset.
        insert->reset();
        if (!insert->bind(1, planetId).bind(2, unit.id).bind(3, unit.count).run()) return false;
    }
    return true;
}

}  // namespace

// Looks at planets only; a galaxy object at the same position doesn't count as taking it.
std::optional<bool> PlanetStore::positionTaken(std::string_view universeKey, int world, int galaxy,
                                               int system, int position) {
    auto query = db_.cached(
        "SELECT 1 FROM planets WHERE universe_key = ? AND world = ? AND galaxy = ? AND system = ? AND "
        "position = ?");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, galaxy).bind(4, system).bind(5, position);
    return query->hasRow();
}

// Writes the planet row first, because the building levels need its id. Scrap starts at 0, set in
// the SQL itself, so the stock's ozone is parameter 12 although its column is the thirteenth.
std::optional<std::int64_t> PlanetStore::insert(const NewPlanet& planet, std::int64_t now) {
    auto insert = db_.cached(
        "INSERT INTO planets (account_id, universe_key, world, galaxy, system, position, name, picture, "
        "metal, crystal, gas, scrap, ozone, is_team, created, settled_at, next_raid_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, planet.accountId).bind(2, planet.universeKey).bind(3, planet.world);
    insert->bind(4, planet.galaxy).bind(5, planet.system).bind(6, planet.position);
    insert->bind(7, planet.name).bind(8, planet.picture);
    insert->bind(9, planet.stock.metal).bind(10, planet.stock.crystal).bind(11, planet.stock.gas);
    // `now` goes in twice, as the creation time and as the time up to which the stock is settled.
    insert->bind(12, planet.stock.ozone).bind(13, planet.team ? 1 : 0).bind(14, now).bind(15, now);
    if (!insert->bind(16, planet.nextRaidAt).run()) return std::nullopt;
    // Must be read before the levels are inserted: SQLite keeps the rowid of the connection's
    // latest insert, which the next INSERT into a rowid table replaces.
    std::int64_t planetId = sqlite3_last_insert_rowid(db_.handle());
    auto level = db_.cached("INSERT INTO planet_buildings (planet_id, building_id, level) VALUES (?, ?, ?)");
    if (!level) return std::nullopt;
    for (const auto& entry : planet.levels) {
        level->reset();
        if (!level->bind(1, planetId).bind(2, entry.building).bind(3, entry.level).run()) return std::nullopt;
    }
    return planetId;
}

// Plain inserts, meant for kinds the planet has no row for yet; changeShips() is the one that adds
// to an existing count.
bool PlanetStore::addShips(std::int64_t planetId, std::span<const Units> ships) {
    return insertUnits(db_, "INSERT INTO planet_ships (planet_id, ship_id, count) VALUES (?, ?, ?)", planetId,
                       ships);
}

bool PlanetStore::addDefences(std::int64_t planetId, std::span<const Units> defences) {
    return insertUnits(db_, "INSERT INTO planet_defences (planet_id, defence_id, count) VALUES (?, ?, ?)",
                       planetId, defences);
}

// Builds the account's planets in five queries: one for the planets themselves and one for each of
// the maps of levels, ships at home, ships away and defences. A failure in one of them discards
// the whole result.
std::optional<std::vector<PlanetStore::Planet>> PlanetStore::ofAccount(std::int64_t accountId) {
    std::vector<Planet> planets;
    {
        // The order by id is what fillByPlanet() searches on, not just a matter of presentation.
        auto query = db_.cached(
            "SELECT id, name, picture, galaxy, system, position, is_team, metal, crystal, gas, ozone, scrap, "
            "settled_at FROM planets WHERE account_id = ? ORDER BY id");
        if (!query) return std::nullopt;
        query->bind(1, accountId);
        bool read = query->forEachRow([&](const Statement& row) {
            Planet planet;
            planet.id = row.columnInt(0);
            planet.name = row.columnText(1);
            planet.picture = static_cast<int>(row.columnInt(2));
            planet.galaxy = static_cast<int>(row.columnInt(3));
            planet.system = static_cast<int>(row.columnInt(4));
            planet.position = static_cast<int>(row.columnInt(5));
            planet.team = row.columnInt(6) != 0;
            // Filled by place, so the selected columns must keep the order metal, crystal, gas,
            // ozone. They are read as doubles to keep fractions.
            planet.stock = {row.columnDouble(7), row.columnDouble(8), row.columnDouble(9),
                            row.columnDouble(10)};
            planet.scrap = row.columnDouble(11);
            planet.settledAt = row.columnInt(12);
            planets.push_back(std::move(planet));
        });
        if (!read) return std::nullopt;
    }
    // An account without planets gets a filled, empty list, and the four further queries are
    // spared.
    if (planets.empty()) return planets;
    // Binds the account to a statement and passes it on. A missing statement goes through unbound,
    // for fillByPlanet() to report.
    auto bind = [&](CachedStatement query) {
        if (query) query->bind(1, accountId);
        return query;
    };
    // The && chain stops at the first failure, so later statements aren't even requested. Ships
    // away are counted for the planet their fleet left from, not its target, and summed over all
    // of that planet's fleets.
    bool filled =
        fillByPlanet(bind(db_.cached("SELECT b.planet_id, b.building_id, b.level FROM planet_buildings b "
                                     "JOIN planets p ON p.id = b.planet_id WHERE p.account_id = ?")),
                     planets, &Planet::levels) &&
        fillByPlanet(bind(db_.cached("SELECT s.planet_id, s.ship_id, s.count FROM planet_ships s "
                                     "JOIN planets p ON p.id = s.planet_id WHERE p.account_id = ?")),
                     planets, &Planet::shipsAtHome) &&
        fillByPlanet(
            bind(db_.cached("SELECT f.planet_id, s.ship_id, s.count FROM fleet_ships s "
                            "JOIN fleets f ON f.id = s.fleet_id JOIN planets p ON p.id = f.planet_id "
                            "WHERE p.account_id = ?")),
            planets, &Planet::shipsAway) &&
        fillByPlanet(bind(db_.cached("SELECT d.planet_id, d.defence_id, d.count FROM planet_defences d "
                                     "JOIN planets p ON p.id = d.planet_id WHERE p.account_id = ?")),
                     planets, &Planet::defences);
    if (!filled) return std::nullopt;
    return planets;
}

// Reads one planet with its account, but fills only the building levels and the ships at home.
// Ships away and defences are not queried, so their maps being empty says nothing about the
// planet.
std::optional<std::optional<PlanetStore::Producing>> PlanetStore::producing(std::int64_t planetId) {
    std::optional<Producing> found;
    {
        auto query = db_.cached(
            "SELECT account_id, name, picture, galaxy, system, position, is_team, metal, crystal, gas, "
            "ozone, scrap, "
            "settled_at FROM planets WHERE id = ?");
        if (!query) return std::nullopt;
        query->bind(1, planetId);
        bool read = query->forEachRow([&](const Statement& row) {
            Producing p;
            p.accountId = row.columnInt(0);
            // The id isn't among the selected columns, as it is already known. It has to be set,
            // because fillByPlanet() matches rows against it.
            p.planet.id = planetId;
            p.planet.name = row.columnText(1);
            p.planet.picture = static_cast<int>(row.columnInt(2));
            p.planet.galaxy = static_cast<int>(row.columnInt(3));
            p.planet.system = static_cast<int>(row.columnInt(4));
            p.planet.position = static_cast<int>(row.columnInt(5));
            p.planet.team = row.columnInt(6) != 0;
            p.planet.stock = {row.columnDouble(7), row.columnDouble(8), row.columnDouble(9),
                              row.columnDouble(10)};
            p.planet.scrap = row.columnDouble(11);
            p.planet.settledAt = row.columnInt(12);
            found = std::move(p);
        });
        if (!read) return std::nullopt;
    }
    // No such planet: the outer optional is filled and the inner one empty, unlike the nullopt of
    // a failed read.
    if (!found) return found;
    // fillByPlanet() works on a vector, so the planet is copied into a list of one, filled there
    // and moved back at the end. A single element is sorted by nature.
    std::vector<Planet> one{found->planet};
    auto bind = [&](CachedStatement query) {
        if (query) query->bind(1, planetId);
        return query;
    };
    bool filled =
        fillByPlanet(bind(db_.cached(
                         "SELECT planet_id, building_id, level FROM planet_buildings WHERE planet_id = ?")),
                     one, &Planet::levels) &&
        fillByPlanet(
            bind(db_.cached("SELECT planet_id, ship_id, count FROM planet_ships WHERE planet_id = ?")), one,
            &Planet::shipsAtHome);
    if (!filled) return std::nullopt;
    found->planet = std::move(one.front());
    return found;
}

// A planet that doesn't exist and one that belongs to somebody else both match no row, so the
// caller can't tell them apart.
std::optional<bool> PlanetStore::owns(std::int64_t accountId, std::int64_t planetId) {
    auto query = db_.cached("SELECT 1 FROM planets WHERE id = ? AND account_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, planetId).bind(2, accountId);
    return query->hasRow();
}

// Planets whose raid time is `now` or earlier, the longest overdue first. Points, vacation and
// protection times are passed along and not filtered on, so a planet under protection is listed
// too.
std::optional<std::vector<PlanetStore::RaidTarget>> PlanetStore::raidsDue(std::string_view universeKey,
                                                                          int world, std::int64_t now) {
    auto query = db_.cached(
        "SELECT p.id, p.galaxy, p.system, p.position, p.next_raid_at, a.resource_points, a.battle_points, "
        "a.vacation_until, a.protection_until FROM planets p JOIN accounts a ON a.id = p.account_id "
        "WHERE p.universe_key = ? AND p.world = ? AND p.next_raid_at <= ? ORDER BY p.next_raid_at, p.id");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, now);
    std::vector<RaidTarget> due;
    bool read = query->forEachRow([&](const Statement& row) {
        due.push_back({row.columnInt(0), static_cast<int>(row.columnInt(1)),
                       static_cast<int>(row.columnInt(2)), static_cast<int>(row.columnInt(3)),
                       row.columnInt(4), row.columnInt(5), row.columnInt(6), row.columnInt(7),
                       row.columnInt(8)});
    });
    if (!read) return std::nullopt;
    return due;
}

// raidsDue() keeps listing a planet until its time is moved past `now`, so this has to follow once
// a raid has been dealt with.
bool PlanetStore::setNextRaid(std::int64_t planetId, std::int64_t at) {
    auto update = db_.cached("UPDATE planets SET next_raid_at = ? WHERE id = ?");
    return update && update->bind(1, at).bind(2, planetId).run();
}

std::optional<std::optional<PlanetStore::Occupant>> PlanetStore::at(std::string_view universeKey, int world,
                                                                    int galaxy, int system, int position) {
    auto query = db_.cached(
        "SELECT id, account_id FROM planets WHERE universe_key = ? AND world = ? AND galaxy = ? AND system = "
        "? "
        "AND position = ?");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, galaxy).bind(4, system).bind(5, position);
    std::optional<Occupant> found;
    if (!query->forEachRow([&](const Statement& row) {
            found = Occupant{row.columnInt(0), row.columnInt(1)};
        }))
        return std::nullopt;
    // Becomes a filled outer optional even when nobody lives there; only the failed reads above
    // give nullopt.
    return found;
}

// Overwrites the amounts instead of adding to them, so the caller computes the new totals first.
// The settling time is written in the same statement, which keeps the amounts and the moment they
// hold for in step.
bool PlanetStore::setStock(std::int64_t planetId, const PlanetStock& stock, double scrap,
                           std::int64_t settledAt) {
    auto update = db_.cached(
        "UPDATE planets SET metal = ?, crystal = ?, gas = ?, ozone = ?, scrap = ?, settled_at = ? WHERE id = "
        "?");
    if (!update) return false;
    update->bind(1, stock.metal).bind(2, stock.crystal).bind(3, stock.gas).bind(4, stock.ozone);
    return update->bind(5, scrap).bind(6, settledAt).bind(7, planetId).run();
}

namespace {

// Runs two statements: the upsert applies the delta, then the prune deletes the planet's rows that
// are down to zero. Taking 5 from a count of 3 gives MAX(3 - 5, 0) = 0, and the row goes. Taking 5
// where no row exists inserts a 0, which the prune removes again.
bool changeUnits(Database& db, const char* upsert, const char* prune, std::int64_t planetId, int id,
                 std::int64_t delta) {
    auto change = db.cached(upsert);
    if (!change || !change->bind(1, planetId).bind(2, id).bind(3, delta).run()) return false;
    // Bound to the planet alone, so it clears every kind at zero there, not just the one changed.
    auto clean = db.cached(prune);
    return clean && clean->bind(1, planetId).run();
}

}  // namespace

// The numbered parameters let ?3 serve both the insert and the update while being bound once.
// SQLite accepts the ON CONFLICT clause only if planet and ship together are unique in the table.
bool PlanetStore::changeShips(std::int64_t planetId, int shipId, std::int64_t delta) {
    return changeUnits(db_,
                       "INSERT INTO planet_ships (planet_id, ship_id, count) VALUES (?1, ?2, MAX(?3, 0)) "
                       "ON CONFLICT (planet_id, ship_id) DO UPDATE SET count = MAX(count + ?3, 0)",
                       "DELETE FROM planet_ships WHERE planet_id = ? AND count <= 0", planetId, shipId,
                       delta);
}

// Unlike changeShips(), this only updates: a kind without a row stays absent even for a positive
// delta, and a row that reaches zero is kept. The delta comes first in the SQL, so it is bound
// before the ids.
bool PlanetStore::changeDefences(std::int64_t planetId, int defenceId, std::int64_t delta) {
    auto change = db_.cached(
        "UPDATE planet_defences SET count = MAX(count + ?, 0) WHERE planet_id = ? AND defence_id = ?");
    return change && change->bind(1, delta).bind(2, planetId).bind(3, defenceId).run();
}

// Sets the destroyed mark along with the zero count, which tells this row from one that
// changeDefences() brought down to zero. changeDefences() leaves the mark as it is.
bool PlanetStore::destroyShield(std::int64_t planetId, int defenceId) {
    auto change = db_.cached(
        "UPDATE planet_defences SET count = 0, destroyed = 1 WHERE planet_id = ? AND defence_id = ?");
    return change && change->bind(1, planetId).bind(2, defenceId).run();
}

// Gives 0 for an account without planets as well as for an unknown one, since COUNT(*) yields a
// row either way.
std::optional<std::int64_t> PlanetStore::countOf(std::int64_t accountId) {
    auto query = db_.cached("SELECT COUNT(*) FROM planets WHERE account_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    std::int64_t n = 0;
    if (!query->forEachRow([&](const Statement& row) { n = row.columnInt(0); })) return std::nullopt;
    return n;
}

}  // namespace kvs
