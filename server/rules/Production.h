#pragma once

#include <cstdint>
#include <map>

#include "server/stores/PlanetStore.h"

namespace kvs {

// What a planet produces per hour from its building levels, what it can store and how its ozone
// falls (the rule book, section 4.2). Pure: the caller loads the levels and stores the result.
class Production {
  public:
    // `levels` maps building id to level (absent = 0); `satellites` are the solar satellites at home.
    Production(const std::map<int, int>& levels, std::int64_t satellites, int ecologyLevel);

    double metalPerHour(bool ozoneProblem) const;
    double crystalPerHour(bool ozoneProblem) const;
    // Refinery output less the gas the Nuclear Plant burns; may be negative.
    double gasPerHour(bool ozoneProblem) const;
    double energyProduced() const { return energyProduced_; }
    double energyUsed() const { return energyUsed_; }
    double ozoneLossPerHour() const { return ozoneLoss_; }
    double metalCap() const;
    double crystalCap() const;
    double gasCap() const;
    std::int64_t populationCapacity() const;

    // The stock `seconds` later. A stock at or above its cap does not grow (it never shrinks to the
    // cap either); gas burnt by the Nuclear Plant stops at zero; ozone never falls below zero. When
    // the ozone falls below the problem line during the interval, production halves from that moment.
    PlanetStock advance(PlanetStock stock, std::int64_t seconds) const;

    static bool ozoneProblem(double ozone) { return ozone < ozoneProblemLine; }
    static bool ozoneWarning(double ozone) { return ozone < ozoneWarningLine; }
    static double storageCap(int level);

    static constexpr double ozoneProblemLine = 20;
    static constexpr double ozoneWarningLine = 50;

  private:
    int level(int building) const;
    // The share of their output that mines and refineries give: 1, or produced / used when short.
    double energyFactor() const;
    PlanetStock grow(PlanetStock stock, double hours) const;

    std::map<int, int> levels_;
    double energyProduced_ = 0;
    double energyUsed_ = 0;
    double ozoneLoss_ = 0;
};

}  // namespace kvs
