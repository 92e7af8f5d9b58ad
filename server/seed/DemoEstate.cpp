#include "server/seed/DemoEstate.h"

#include <array>
#include <cmath>
#include <span>

#include "server/rules/Catalogue.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/RaidSchedule.h"
#include "server/rules/Recycling.h"
#include "server/stores/AccountStore.h"
#include "server/stores/PlanetStore.h"

namespace kvs {

namespace {

using C = Catalogue;
using Level = PlanetStore::BuildingLevel;

using Units = PlanetStore::Units;

struct EstatePlanet {
    const char* name;
    // Where its systems start, after the home sequence's first system.
    int systemOffset;
    // 0: the home planet's picture rule.
    int picture;
    PlanetStock stock;
    bool team;
    std::span<const Level> levels;
    std::span<const Units> ships;
    std::span<const Units> defences;
};

constexpr Level homeLevels[] = {
    {C::metalMine1, 9}, {C::mineralExtractor1, 7}, {C::gasRefinery1, 3}, {C::solarPanels, 10},
    {C::hangars, 2},    {C::factory, 2},           {C::metalStorage, 1}, {C::mineralStorage, 1},
    {C::shipyard, 2},   {C::laboratory, 1},        {C::capital, 1},      {Recycling::recyclingPlant, 1},
};
// Two Cargo Ships and four Rogue Fighters; five Ballistic Turrets.
constexpr Units homeShips[] = {{1, 2}, {3, 4}};
constexpr Units homeDefences[] = {{1, 5}};
// The tour's fleet kit on the homeworld, so that every mission can be flown from the start: spy
// probes, a colony ship, recyclers, cargo ships and fighters. It counts for no points.
constexpr Units tourShips[] = {{1, 4}, {3, 8}, {10, 1}, {11, 3}, {12, 5}};
// Mines well ahead of the stores: full within hours.
constexpr Level forgeLevels[] = {
    {C::metalMine1, 10},  {C::mineralExtractor1, 8}, {C::gasRefinery1, 4},
    {C::solarPanels, 12}, {C::hangars, 1},
};
// Refineries that wear the ozone down towards the problem line.
constexpr Level tideLevels[] = {
    {C::metalMine1, 5},   {C::mineralExtractor1, 5}, {C::gasRefinery1, 8},
    {C::solarPanels, 11}, {C::metalStorage, 3},      {C::gasTank, 1},
};

const std::array<EstatePlanet, DemoEstate::planets> estate = {{
    {"Homeworld", 0, 0, {7400, 5200, 1800, 88}, false, homeLevels, homeShips, homeDefences},
    {"Forge Reach", 83, 7, {9850, 9790, 9420, 91}, true, forgeLevels, {}, {}},
    {"Tidewater", 166, 15, {3100, 2600, 11800, 31}, false, tideLevels, {}, {}},
}};

// A home planet's start levels, which no account paid for.
int startLevel(int building) {
    return building == C::metalMine1 || building == C::mineralExtractor1 || building == C::solarPanels ||
                   building == C::capital
               ? 1
               : 0;
}

std::int64_t costSum(const C::Cost& cost, std::int64_t count = 1) {
    return (cost.metal + cost.crystal + cost.gas) * count;
}

// The cost of raising a building from level `from` to level `to`, each level's cost rounded down per
// resource (rule book 4.3).
std::int64_t levelsCost(int building, int from, int to) {
    const C::Building* kind = C::building(building);
    if (!kind) return 0;
    std::int64_t total = 0;
    for (int built = from; built < to; ++built) {
        double growth = std::pow(kind->factor, built);
        total += static_cast<std::int64_t>(std::floor(static_cast<double>(kind->base.metal) * growth)) +
                 static_cast<std::int64_t>(std::floor(static_cast<double>(kind->base.crystal) * growth)) +
                 static_cast<std::int64_t>(std::floor(static_cast<double>(kind->base.gas) * growth));
    }
    return total;
}

std::int64_t worth(const EstatePlanet& planet, bool home) {
    std::int64_t total = 0;
    for (const auto& level : planet.levels)
        total += levelsCost(level.building, home ? startLevel(level.building) : 0, level.level);
    for (const auto& ship : planet.ships) total += costSum(C::ship(ship.id)->cost, ship.count);
    for (const auto& defence : planet.defences) total += costSum(C::defence(defence.id)->cost, defence.count);
    return total;
}

}  // namespace

bool DemoEstate::build(Database& db, std::int64_t accountId, std::string_view universeKey, int world,
                       std::int64_t now) {
    PlanetStore planets(db);
    PlanetFounding founder(planets);
    int homeIndex = PlanetFounding::homeSystemIndex(accountId);
    std::int64_t resourcePoints = 0;
    for (std::size_t index = 0; index < estate.size(); ++index) {
        const EstatePlanet& planet = estate[index];
        bool home = index == 0;
        PlanetFounding::Founding founding = PlanetFounding::homeFounding(accountId, now);
        founding.name = planet.name;
        if (planet.picture != 0) founding.picture = planet.picture;
        founding.stock = planet.stock;
        founding.levels = planet.levels;
        founding.team = planet.team;
        // The homeworld's raid is under way; the others follow an hour apart.
        founding.nextRaidAt = now - raidUnderWayFor +
                              static_cast<std::int64_t>(index) * RaidSchedule::interval /
                                  static_cast<std::int64_t>(estate.size());
        int systemIndex =
            (homeIndex + planet.systemOffset) % (PlanetFounding::galaxies * PlanetFounding::systems);
        auto planetId = founder.found(accountId, universeKey, world, systemIndex, founding, now);
        if (!planetId || !planets.addShips(*planetId, planet.ships) ||
            !planets.addDefences(*planetId, planet.defences))
            return false;
        if (home)
            for (const auto& ship : tourShips)
                if (!planets.changeShips(*planetId, ship.id, ship.count)) return false;
        resourcePoints += worth(planet, home);
    }
    return AccountStore(db).setResourcePoints(accountId, resourcePoints);
}

}  // namespace kvs
