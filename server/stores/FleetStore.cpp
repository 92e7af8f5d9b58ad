/*
 * Keeps fleets and the ships in them, as a row in `fleets` plus one row per ship type in
 * `fleet_ships`. A fleet starts outbound, either owned by an account through launch() or without
 * one through launchOwnerless(). Owned fleets are then picked up by nextDue() and moved on with
 * setState(), setCargo() and setShips() until remove(); ownerless ones skip nextDue() and go by
 * mission through removeArrived(). A launch takes several statements and opens no transaction, so
 * it is one step only inside the caller's.
 */
#include "server/stores/FleetStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"
#include "server/db/DueTimes.h"

namespace kvs {

// The account and the home planet are NULL and the return time is 0. The NULL account is what
// keeps such a fleet out of nextDue(), ofAccount() and find().
std::optional<std::int64_t> FleetStore::launchOwnerless(const Launch& launch) {
    auto fleet = db_.cached(
        "INSERT INTO fleets (account_id, universe_key, world, mission, planet_id, from_galaxy, from_system, "
        "from_position, to_galaxy, to_system, to_position, target_planet_id, speed, depart_at, arrive_at, "
        "return_at, state) VALUES (NULL, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'outbound')");
    if (!fleet) return std::nullopt;
    fleet->bind(1, launch.universeKey).bind(2, launch.world).bind(3, launch.mission);
    fleet->bind(4, launch.from.galaxy).bind(5, launch.from.system).bind(6, launch.from.position);
    fleet->bind(7, launch.to.galaxy).bind(8, launch.to.system).bind(9, launch.to.position);
    fleet->bind(10, launch.targetPlanetId).bind(11, launch.speed);
    if (!fleet->bind(12, launch.departAt).bind(13, launch.arriveAt).run()) return std::nullopt;
    // Taken before the ship rows go in, since each insert on this connection changes the last row
    // id.
    std::int64_t fleetId = sqlite3_last_insert_rowid(db_.handle());
    auto ships = db_.cached("INSERT INTO fleet_ships (fleet_id, ship_id, count) VALUES (?, ?, ?)");
    if (!ships) return std::nullopt;
    for (const auto& entry : launch.ships) {
        // SQLite refuses new bindings on a statement that has run until it is reset, so the reset
        // comes before the binds of each round.
        ships->reset();
        if (!ships->bind(1, fleetId).bind(2, entry.shipId).bind(3, entry.count).run()) return std::nullopt;
    }
    return fleetId;
}

// Selects by mission, not by owner, so the mission passed decides what is deleted. Arrival exactly
// at `now` counts as arrived, while incoming() wants a later arrival, so for the same `now` no
// fleet is in both.
bool FleetStore::removeArrived(std::string_view universeKey, int world, std::string_view mission,
                               std::int64_t now) {
    auto remove = db_.cached(
        "DELETE FROM fleets WHERE universe_key = ? AND world = ? AND mission = ? AND state = 'outbound' "
        "AND arrive_at <= ?");
    return remove && remove->bind(1, universeKey).bind(2, world).bind(3, mission).bind(4, now).run();
}

// Lists fleets heading for the account's planets, soonest first. Those of the `alwaysShown`
// mission appear however far off they are; attack, pirate and espionage fleets of others appear
// only inside the window. With `now` 1000 and a window of 600, an attack arriving at 1500 is
// listed (500 left) and one arriving at 1700 is not (700 left).
std::optional<std::vector<FleetStore::Incoming>> FleetStore::incoming(std::int64_t accountId,
                                                                      std::int64_t now,
                                                                      std::string_view alwaysShown,
                                                                      std::int64_t playerWindowSeconds) {
    // IS NOT compares safely with NULL: an ownerless fleet counts as someone else's, where !=
    // would give NULL and drop it. The join leaves out fleets with no target planet.
    auto query = db_.cached(
        "SELECT f.id, f.target_planet_id, f.arrive_at FROM fleets f JOIN planets p ON p.id = "
        "f.target_planet_id "
        "WHERE p.account_id = ?1 AND f.state = 'outbound' AND f.arrive_at > ?2 AND (f.mission = ?3 OR "
        "(f.mission IN ('attack', 'pirate', 'espionage') AND f.account_id IS NOT ?1 AND f.arrive_at - ?2 <= "
        "?4)) "
        "ORDER BY f.arrive_at, f.id");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, now).bind(3, alwaysShown).bind(4, playerWindowSeconds);
    std::vector<Incoming> fleets;
    bool read = query->forEachRow([&](const Statement& row) {
        fleets.push_back({row.columnInt(0), row.columnInt(1), row.columnInt(2)});
    });
    if (!read) return std::nullopt;
    return fleets;
}

namespace {

// The order here is the order readFleet() reads by index, so the two change together. COALESCE
// turns a missing home or target planet into 0, the struct's value for none.
constexpr const char* fleetColumns =
    "id, account_id, mission, COALESCE(planet_id, 0), from_galaxy, from_system, from_position, to_galaxy, "
    "to_system, to_position, COALESCE(target_planet_id, 0), speed, speed_motivation, battle_rounds, metal, "
    "crystal, gas, scrap, depart_at, arrive_at, return_at, state";

// Reads the current row only and expects it to come from a SELECT of exactly fleetColumns.
FleetStore::Fleet readFleet(const Statement& row) {
    FleetStore::Fleet f;
    f.id = row.columnInt(0);
    f.accountId = row.columnInt(1);
    f.mission = row.columnText(2);
    f.planetId = row.columnInt(3);
    f.from = {static_cast<int>(row.columnInt(4)), static_cast<int>(row.columnInt(5)),
              static_cast<int>(row.columnInt(6))};
    f.to = {static_cast<int>(row.columnInt(7)), static_cast<int>(row.columnInt(8)),
            static_cast<int>(row.columnInt(9))};
    f.targetPlanetId = row.columnInt(10);
    f.speed = static_cast<int>(row.columnInt(11));
    f.speedMotivation = static_cast<int>(row.columnInt(12));
    f.battleRounds = static_cast<int>(row.columnInt(13));
    f.metal = row.columnInt(14);
    f.crystal = row.columnInt(15);
    f.gas = row.columnInt(16);
    f.scrap = row.columnInt(17);
    f.departAt = row.columnInt(18);
    f.arriveAt = row.columnInt(19);
    f.returnAt = row.columnInt(20);
    f.state = row.columnText(21);
    return f;
}

// The caller binds the parameters first. No match gives an empty vector; nullopt is kept for a
// failed read.
std::optional<std::vector<FleetStore::Fleet>> readFleets(CachedStatement& query) {
    std::vector<FleetStore::Fleet> fleets;
    if (!query->forEachRow([&](const Statement& row) { fleets.push_back(readFleet(row)); }))
        return std::nullopt;
    return fleets;
}

}  // namespace

// Stores an account's fleet and then its ships, which need the new fleet's id. A target planet of
// 0 becomes NULL through NULLIF, the reverse of the COALESCE in fleetColumns. Scrap is not set
// here; it comes later with setCargo().
std::optional<std::int64_t> FleetStore::launch(const Send& s) {
    auto fleet = db_.cached(
        "INSERT INTO fleets (account_id, universe_key, world, mission, planet_id, from_galaxy, from_system, "
        "from_position, to_galaxy, to_system, to_position, target_planet_id, speed, speed_motivation, "
        "battle_rounds, scrap_motivation, metal, crystal, gas, depart_at, arrive_at, return_at, state) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULLIF(?, 0), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'outbound')");
    if (!fleet) return std::nullopt;
    fleet->bind(1, s.accountId)
        .bind(2, s.universeKey)
        .bind(3, s.world)
        .bind(4, s.mission)
        .bind(5, s.planetId);
    fleet->bind(6, s.from.galaxy).bind(7, s.from.system).bind(8, s.from.position);
    fleet->bind(9, s.to.galaxy).bind(10, s.to.system).bind(11, s.to.position).bind(12, s.targetPlanetId);
    fleet->bind(13, s.speed).bind(14, s.speedMotivation).bind(15, s.battleRounds).bind(16, s.scrapMotivation);
    fleet->bind(17, s.metal).bind(18, s.crystal).bind(19, s.gas);
    if (!fleet->bind(20, s.departAt).bind(21, s.arriveAt).bind(22, s.returnAt).run()) return std::nullopt;
    std::int64_t fleetId = sqlite3_last_insert_rowid(db_.handle());
    if (!setShips(fleetId, s.ships)) return std::nullopt;
    return fleetId;
}

// Returns the owned fleet whose event is earliest, with the lower id first when two fall due
// together, so events are taken in a fixed order. The outer nullopt is a failure, the inner one
// means nothing is due.
std::optional<std::optional<FleetStore::Fleet>> FleetStore::nextDue(std::string_view universeKey, int world,
                                                                    std::int64_t now) {
    // The first entry of the index range (fleets_due_at): O(log n) however many fleets the world has.
    static const std::string sql =
        std::string("SELECT ") + fleetColumns +
        " FROM fleets WHERE universe_key = ? AND world = ? AND account_id IS NOT NULL AND " +
        DueTimes::fleet + " <= ? ORDER BY " + DueTimes::fleet + ", id LIMIT 1";
    auto query = db_.cached(sql);
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, now);
    auto fleets = readFleets(query);
    if (!fleets) return std::nullopt;
    // The type is spelled out because a plain nullopt would empty the outer optional and report a
    // failure.
    if (fleets->empty()) return std::optional<Fleet>{};
    return std::optional<Fleet>{fleets->front()};
}

std::optional<std::vector<FleetStore::Ships>> FleetStore::ships(std::int64_t fleetId) {
    auto query = db_.cached("SELECT ship_id, count FROM fleet_ships WHERE fleet_id = ? ORDER BY ship_id");
    if (!query) return std::nullopt;
    query->bind(1, fleetId);
    std::vector<Ships> ships;
    bool read = query->forEachRow([&](const Statement& row) {
        ships.push_back({static_cast<int>(row.columnInt(0)), row.columnInt(1)});
    });
    if (!read) return std::nullopt;
    return ships;
}

// Replaces the whole list: the old rows go first, so a ship type missing from `ships` is gone from
// the fleet afterwards, and an empty list leaves it without ships.
bool FleetStore::setShips(std::int64_t fleetId, std::span<const Ships> ships) {
    auto clear = db_.cached("DELETE FROM fleet_ships WHERE fleet_id = ?");
    if (!clear || !clear->bind(1, fleetId).run()) return false;
    auto insert = db_.cached("INSERT INTO fleet_ships (fleet_id, ship_id, count) VALUES (?, ?, ?)");
    if (!insert) return false;
    for (const auto& entry : ships) {
        // Types with none left get no row: 5 of ship 1 and 0 of ship 2 store one row, so ships()
        // returns only types that are present.
        if (entry.count <= 0) continue;
        insert->reset();
        if (!insert->bind(1, fleetId).bind(2, entry.shipId).bind(3, entry.count).run()) return false;
    }
    return true;
}

std::optional<std::vector<FleetStore::Fleet>> FleetStore::ofAccount(std::int64_t accountId) {
    auto query =
        db_.cached(std::string("SELECT ") + fleetColumns + " FROM fleets WHERE account_id = ? ORDER BY id");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    return readFleets(query);
}

// Narrows by account as well as by planet, so fleets another account sent from the same planet
// stay out.
std::optional<std::vector<FleetStore::Fleet>> FleetStore::fromPlanet(std::int64_t accountId,
                                                                     std::int64_t planetId) {
    auto query = db_.cached(std::string("SELECT ") + fleetColumns +
                            " FROM fleets WHERE account_id = ? AND planet_id = ? ORDER BY id");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, planetId);
    return readFleets(query);
}

// The account is part of the condition, so another account's fleet looks just like an unknown id:
// the inner optional is empty.
std::optional<std::optional<FleetStore::Fleet>> FleetStore::find(std::int64_t accountId,
                                                                 std::int64_t fleetId) {
    auto query =
        db_.cached(std::string("SELECT ") + fleetColumns + " FROM fleets WHERE account_id = ? AND id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, fleetId);
    auto fleets = readFleets(query);
    if (!fleets) return std::nullopt;
    if (fleets->empty()) return std::optional<Fleet>{};
    return std::optional<Fleet>{fleets->front()};
}

// State and both times change in one UPDATE, so no reader meets a new state with old times. Both
// times are overwritten; pass the current value for one that should stay.
bool FleetStore::setState(std::int64_t fleetId, std::string_view state, std::int64_t arriveAt,
                          std::int64_t returnAt) {
    auto update = db_.cached("UPDATE fleets SET state = ?, arrive_at = ?, return_at = ? WHERE id = ?");
    return update && update->bind(1, state).bind(2, arriveAt).bind(3, returnAt).bind(4, fleetId).run();
}

// The amounts replace the cargo and aren't added to it: a fleet holding 300 metal that loads 200
// more needs 500 here.
bool FleetStore::setCargo(std::int64_t fleetId, std::int64_t metal, std::int64_t crystal, std::int64_t gas,
                          std::int64_t scrap) {
    auto update = db_.cached("UPDATE fleets SET metal = ?, crystal = ?, gas = ?, scrap = ? WHERE id = ?");
    return update &&
           update->bind(1, metal).bind(2, crystal).bind(3, gas).bind(4, scrap).bind(5, fleetId).run();
}

bool FleetStore::remove(std::int64_t fleetId) {
    auto remove = db_.cached("DELETE FROM fleets WHERE id = ?");
    return remove && remove->bind(1, fleetId).run();
}

}  // namespace kvs
