#pragma once

#include <cstdint>

#include "server/rules/Production.h"
#include "server/stores/PlanetStore.h"

namespace kvs {

// A planet as it stands at a given time: its stocks brought up from the stored ones by production
// (rule book 4.2), its output and caps, and the population its ships and defences hold. Computed,
// never stored: the planet's row changes only when something changes it.
class PlanetStatus {
  public:
    PlanetStatus(const PlanetStore::Planet& planet, int ecologyLevel, std::int64_t now);

    const Production& production() const { return production_; }
    const PlanetStock& stock() const { return stock_; }
    // Population held by the planet's ships, at home and in flight.
    std::int64_t shipPopulation() const { return shipPopulation_; }
    std::int64_t defencePopulation() const { return defencePopulation_; }
    // Metal + crystal + gas over the sum of the three caps, in percent rounded down to one decimal,
    // so 100 means full.
    double storageUsedPercent() const;

  private:
    Production production_;
    PlanetStock stock_;
    std::int64_t shipPopulation_ = 0;
    std::int64_t defencePopulation_ = 0;
};

}  // namespace kvs
