#include "server/stores/FleetStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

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
    std::int64_t fleetId = sqlite3_last_insert_rowid(db_.handle());
    auto ships = db_.cached("INSERT INTO fleet_ships (fleet_id, ship_id, count) VALUES (?, ?, ?)");
    if (!ships) return std::nullopt;
    for (const auto& entry : launch.ships) {
        ships->reset();
        if (!ships->bind(1, fleetId).bind(2, entry.shipId).bind(3, entry.count).run()) return std::nullopt;
    }
    return fleetId;
}

std::optional<bool> FleetStore::anyArrived(std::string_view universeKey, int world, std::string_view mission,
                                           std::int64_t now) {
    auto query = db_.cached(
        "SELECT 1 FROM fleets WHERE universe_key = ? AND world = ? AND state = 'outbound' AND arrive_at <= ? "
        "AND mission = ? LIMIT 1");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, now).bind(4, mission);
    return query->hasRow();
}

bool FleetStore::removeArrived(std::string_view universeKey, int world, std::string_view mission,
                               std::int64_t now) {
    auto remove = db_.cached(
        "DELETE FROM fleets WHERE universe_key = ? AND world = ? AND mission = ? AND state = 'outbound' "
        "AND arrive_at <= ?");
    return remove && remove->bind(1, universeKey).bind(2, world).bind(3, mission).bind(4, now).run();
}

std::optional<std::vector<FleetStore::Incoming>> FleetStore::incoming(std::int64_t accountId,
                                                                      std::int64_t now,
                                                                      std::string_view alwaysShown,
                                                                      std::int64_t playerWindowSeconds) {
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

}  // namespace kvs
