/*
 * Finds a place for a new planet and hands a filled-in row to PlanetStore. createHome() turns the
 * account id into a starting system and a set of starting goods and passes both to found(), which
 * walks the systems from there and inserts the planet at the first free home position. A position
 * that cannot be looked up ends the search, so nullopt covers that case as well as a full world.
 */
#include "server/rules/PlanetFounding.h"

#include <spdlog/spdlog.h>

#include "server/rules/Catalogue.h"
#include "server/rules/RaidSchedule.h"

namespace kvs {

namespace {

constexpr int firstHomePosition = 4;
constexpr int lastHomePosition = 12;
// 37 shares no factor with the 250 systems of a world, so 250 consecutive account ids start in 250
// different systems before a start repeats.
constexpr int homeSequenceStride = 37;
constexpr int pictures = 20;

constexpr PlanetStore::BuildingLevel homeLevels[] = {
    {Catalogue::metalMine1, 1},
    {Catalogue::mineralExtractor1, 1},
    {Catalogue::solarPanels, 1},
    {Catalogue::capital, 1},
};
constexpr PlanetStock homeStock{1000, 1000, 500, 100};

}  // namespace

PlanetFounding::Founding PlanetFounding::homeFounding(std::int64_t accountId, std::int64_t now) {
    Founding home;
    home.name = "Homeworld";
    home.picture = static_cast<int>(1 + accountId % pictures);
    home.stock = homeStock;
    // The levels are a view, so the table behind them must outlive the Founding; the constexpr
    // array does.
    home.levels = homeLevels;
    home.nextRaidAt = now + RaidSchedule::interval;
    return home;
}

int PlanetFounding::homeSystemIndex(std::int64_t accountId) {
    // Account 7 gives 7 × 37 = 259 and 259 mod 250 = 9, which found() reads as galaxy 1, system
    // 10.
    return static_cast<int>(accountId * homeSequenceStride % (galaxies * systems));
}

std::optional<std::int64_t> PlanetFounding::createHome(std::int64_t accountId, std::string_view universeKey,
                                                       int world, std::int64_t now) {
    return found(accountId, universeKey, world, homeSystemIndex(accountId), homeFounding(accountId, now),
                 now);
}

std::optional<std::int64_t> PlanetFounding::found(std::int64_t accountId, std::string_view universeKey,
                                                  int world, int systemIndex, const Founding& founding,
                                                  std::int64_t now) {
    constexpr int systemCount = galaxies * systems;
    for (int offset = 0; offset < systemCount; ++offset) {
        // Wraps past the last system, so a start at index 249 goes on at index 0 and each system
        // is tried once.
        int index = (systemIndex + offset) % systemCount;
        int galaxy = 1 + index / systems;
        int system = 1 + index % systems;
        for (int position = firstHomePosition; position <= lastHomePosition; ++position) {
            auto taken = planets_.positionTaken(universeKey, world, galaxy, system, position);
            // Without an answer the position may be occupied, so nothing is founded there.
            if (!taken) return std::nullopt;
            if (*taken) continue;
            PlanetStore::NewPlanet planet;
            planet.accountId = accountId;
            planet.universeKey = universeKey;
            planet.world = world;
            planet.galaxy = galaxy;
            planet.system = system;
            planet.position = position;
            planet.name = founding.name;
            planet.picture = founding.picture;
            planet.stock = founding.stock;
            planet.team = founding.team;
            planet.levels = founding.levels;
            planet.nextRaidAt = founding.nextRaidAt;
            return planets_.insert(planet, now);
        }
    }
    spdlog::error("planets: world {} of {} has no free position for a planet", world, universeKey);
    return std::nullopt;
}

}  // namespace kvs
