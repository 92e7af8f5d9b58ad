/*
 * Settles one world's renegade raids on request, from stored times rather than a timer. settle()
 * opens a transaction, deletes the raid fleets that have arrived, then walks the planets whose
 * next_raid_at has come, stores a fleet where the raid would still be in flight and moves
 * next_raid_at past `now`. Those two tables carry the state between calls, so repeating a call
 * with the same `now` changes nothing more.
 */
#include "server/RaidSchedule.h"

#include <algorithm>
#include <vector>

#include <sqlite3.h>

#include "server/Catalogue.h"
#include "server/Database.h"
#include "server/PlanetStore.h"
#include "server/Transaction.h"

namespace kvs {

namespace {

using Step = Statement::StepResult;

constexpr int raidShip = 3;  // Rogue Fighter
constexpr int fullSpeed = 10;

// Divides the fleet's worth by the summed cost of one ship, rounding down. At 5 ranking points the
// worth is 5 * 200 = 1000; a dearer ship would give 0, so the result is raised to 1.
std::int64_t fightersFor(std::int64_t rankingPoints) {
    const Catalogue::Ship* fighter = Catalogue::ship(raidShip);
    std::int64_t worth = rankingPoints * RaidSchedule::worthPerRankingPoint;
    return std::max<std::int64_t>(1,
                                  worth / (fighter->cost.metal + fighter->cost.crystal + fighter->cost.gas));
}

}  // namespace

// Both halves share one commit, so a raid is not stored without its planet's new raid time.
bool RaidSchedule::settle(std::string_view universeKey, int world, std::int64_t now) {
    Transaction transaction(db_.handle());
    if (!transaction.active()) return false;
    if (!endArrived(universeKey, world, now) || !launchDue(universeKey, world, now)) return false;
    return transaction.commit();
}

// An arriving raid has no effect on the planet, so its end needs no production settled first.
bool RaidSchedule::endArrived(std::string_view universeKey, int world, std::int64_t now) {
    auto remove = db_.cached(
        "DELETE FROM fleets WHERE universe_key = ? AND world = ? AND mission = ? AND state = 'outbound' "
        "AND arrive_at <= ?");
    if (!remove) return false;
    return remove->bind(1, universeKey).bind(2, world).bind(3, mission).bind(4, now).run();
}

bool RaidSchedule::launchDue(std::string_view universeKey, int world, std::int64_t now) {
    std::vector<DuePlanet> due;
    {
        // The rows are gathered first because the loop below writes next_raid_at, the column this
        // query filters and sorts by.
        auto query = db_.cached(
            "SELECT p.id, p.galaxy, p.system, p.position, p.next_raid_at, "
            "a.resource_points / 1000 + a.battle_points, a.vacation_until, a.protection_until "
            "FROM planets p JOIN accounts a ON a.id = p.account_id "
            "WHERE p.universe_key = ? AND p.world = ? AND p.next_raid_at <= ? ORDER BY p.next_raid_at, p.id");
        if (!query) return false;
        query->bind(1, universeKey).bind(2, world).bind(3, now);
        Step step;
        while ((step = query->step()) == Step::Row) {
            due.push_back({query->columnInt(0), static_cast<int>(query->columnInt(1)),
                           static_cast<int>(query->columnInt(2)), static_cast<int>(query->columnInt(3)),
                           query->columnInt(4), query->columnInt(5), query->columnInt(6),
                           query->columnInt(7)});
        }
        if (step == Step::Error) return false;
    }
    auto reschedule = db_.cached("UPDATE planets SET next_raid_at = ? WHERE id = ?");
    if (!reschedule) return false;
    for (const auto& planet : due) {
        // The latest raid time not after now; the ones before it have come and gone.
        std::int64_t missed = (now - planet.nextRaidAt) / PlanetStore::raidInterval;
        // With nextRaidAt 1000 and now 23000, 22000 / 10800 gives 2, so the raid leaves at 22600
        // and arrives at 24400, still ahead. At now 25000 that arrival has passed and no fleet is
        // stored. Either way the next raid is due at 33400.
        std::int64_t departAt = planet.nextRaidAt + missed * PlanetStore::raidInterval;
        // Vacation and protection are judged at the departure time, not at `now`. An ineligible
        // planet is still rescheduled below.
        bool eligible = planet.rankingPoints >= leastRankingPoints && planet.vacationUntil <= departAt &&
                        planet.protectionUntil <= departAt;
        if (eligible && departAt + flightSeconds > now && !launch(universeKey, world, planet, departAt))
            return false;
        // SQLite accepts new bindings on a statement that has run only after a reset.
        reschedule->reset();
        if (!reschedule->bind(1, departAt + PlanetStore::raidInterval).bind(2, planet.id).run()) return false;
    }
    return true;
}

bool RaidSchedule::launch(std::string_view universeKey, int world, const DuePlanet& planet,
                          std::int64_t departAt) {
    // A raid has no account or home planet, hence the NULLs. It departs from the last position of
    // the target's own system.
    auto fleet = db_.cached(
        "INSERT INTO fleets (account_id, universe_key, world, mission, planet_id, from_galaxy, from_system, "
        "from_position, to_galaxy, to_system, to_position, target_planet_id, speed, depart_at, arrive_at, "
        "return_at, state) VALUES (NULL, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'outbound')");
    if (!fleet) return false;
    fleet->bind(1, universeKey).bind(2, world).bind(3, mission);
    fleet->bind(4, planet.galaxy).bind(5, planet.system).bind(6, PlanetStore::positions);
    fleet->bind(7, planet.galaxy).bind(8, planet.system).bind(9, planet.position).bind(10, planet.id);
    fleet->bind(11, fullSpeed).bind(12, departAt).bind(13, departAt + flightSeconds);
    if (!fleet->run()) return false;
    // Read before the next insert, which may replace the connection's last row id.
    std::int64_t fleetId = sqlite3_last_insert_rowid(db_.handle());
    auto ships = db_.cached("INSERT INTO fleet_ships (fleet_id, ship_id, count) VALUES (?, ?, ?)");
    if (!ships) return false;
    return ships->bind(1, fleetId).bind(2, raidShip).bind(3, fightersFor(planet.rankingPoints)).run();
}

}  // namespace kvs
