/*
 * Keeps a world's raids current from stored times alone, with no timer. Each pass first removes
 * the raid fleets that have arrived, then walks the planets whose raid time has come. For each it
 * may launch one fleet, and it moves the raid time on. A database failure stops the pass with
 * false and leaves earlier writes for the caller to roll back.
 */
#include "server/rules/RaidSchedule.h"

#include <algorithm>

#include "server/rules/Catalogue.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/Points.h"
#include "server/stores/FleetStore.h"
#include "server/stores/PlanetStore.h"

namespace kvs {

namespace {

constexpr int raidShip = 3;  // Rogue Fighter
constexpr int fullSpeed = 10;

// Division rounds down, so the floor of one keeps a poor owner's raid from having no ships.
std::int64_t fightersFor(std::int64_t rankingPoints) {
    const Catalogue::Ship* fighter = Catalogue::ship(raidShip);
    std::int64_t worth = rankingPoints * RaidSchedule::worthPerRankingPoint;
    return std::max<std::int64_t>(1,
                                  worth / (fighter->cost.metal + fighter->cost.crystal + fighter->cost.gas));
}

}  // namespace

bool RaidSchedule::settle(std::string_view universeKey, int world, std::int64_t now) {
    // An arriving raid has no effect on the planet, so its end needs no production settled first.
    return FleetStore(db_).removeArrived(universeKey, world, mission, now) &&
           launchDue(universeKey, world, now);
}

bool RaidSchedule::launchDue(std::string_view universeKey, int world, std::int64_t now) {
    PlanetStore planets(db_);
    auto due = planets.raidsDue(universeKey, world, now);
    if (!due) return false;
    FleetStore fleets(db_);
    for (const auto& planet : *due) {
        // The latest raid time not after now; the ones before it have come and gone.
        std::int64_t missed = (now - planet.nextRaidAt) / interval;
        // With nextRaidAt 1000 and now 24000, two intervals were missed, so departAt is 22600.
        std::int64_t departAt = planet.nextRaidAt + missed * interval;
        std::int64_t rankingPoints = Points::ranking(planet.ownerResourcePoints, planet.ownerBattlePoints);
        // Protection and vacation are judged at departure, not at now: one that ended after
        // departAt still spares the planet this raid.
        bool eligible = rankingPoints >= leastRankingPoints && planet.ownerVacationUntil <= departAt &&
                        planet.ownerProtectionUntil <= departAt;
        // Continuing the example, arrival at 24400 is after 24000, so the raid flies; from 24400
        // on it would be skipped.
        if (eligible && departAt + flightSeconds > now) {
            const FleetStore::Ships ships[] = {{raidShip, fightersFor(rankingPoints)}};
            FleetStore::Launch raid;
            raid.universeKey = universeKey;
            raid.world = world;
            raid.mission = mission;
            raid.from = {planet.galaxy, planet.system, PlanetFounding::positions};
            raid.to = {planet.galaxy, planet.system, planet.position};
            raid.targetPlanetId = planet.planetId;
            raid.speed = fullSpeed;
            raid.departAt = departAt;
            raid.arriveAt = departAt + flightSeconds;
            raid.ships = ships;
            if (!fleets.launchOwnerless(raid)) return false;
        }
        // Skipped planets move on too, or they would stay due on every pass.
        if (!planets.setNextRaid(planet.planetId, departAt + interval)) return false;
    }
    return true;
}

}  // namespace kvs
