/*
 * Computes a planet's state at a given time once, in the constructor; the accessors then read the
 * results.
 */
#include "server/rules/PlanetStatus.h"

#include <algorithm>
#include <cmath>

#include "server/rules/Catalogue.h"

namespace kvs {

namespace {

std::int64_t count(const std::map<int, std::int64_t>& units, int id) {
    auto found = units.find(id);
    return found == units.end() ? 0 : found->second;
}

template <class Kind>
std::int64_t population(const std::map<int, std::int64_t>& units, const Kind* (*kind)(int)) {
    std::int64_t used = 0;
    // Ids the catalogue does not know hold no population.
    for (const auto& [id, number] : units) {
        if (const Kind* known = kind(id)) used += known->pop * number;
    }
    return used;
}

}  // namespace

// stock_ is computed from production_, so production_ must stay declared before it in the class. A
// settled time later than now counts as zero seconds, which leaves the stored stocks as they are.
PlanetStatus::PlanetStatus(const PlanetStore::Planet& planet, int ecologyLevel, std::int64_t now)
    : production_(planet.levels, count(planet.shipsAtHome, Catalogue::solarSatellite), ecologyLevel),
      stock_(production_.advance(planet.stock, std::max<std::int64_t>(0, now - planet.settledAt))),
      shipPopulation_(population(planet.shipsAtHome, &Catalogue::ship) +
                      population(planet.shipsAway, &Catalogue::ship)),
      defencePopulation_(population(planet.defences, &Catalogue::defence)) {}

double PlanetStatus::storageUsedPercent() const {
    double stored = stock_.metal + stock_.crystal + stock_.gas;
    double capacity = production_.metalCap() + production_.crystalCap() + production_.gasCap();
    // Scaling by 1000 before the floor keeps one decimal: 1,239 stored of 10,000 gives 123.9, then
    // 123, then 12.3.
    return std::floor(1000 * stored / capacity) / 10;
}

}  // namespace kvs
