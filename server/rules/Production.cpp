/*
 * Turns building levels, satellites and an ecology level into hourly rates, and moves a planet's
 * stock forward in time with them. The constructor fixes the energy balance and the ozone loss;
 * the rate methods then scale mine and refinery output by that balance and halve it during an
 * ozone problem. advance() is the entry for elapsed seconds and splits the span where ozone
 * reaches the problem line, so that grow() can use constant rates within each part.
 */
#include "server/rules/Production.h"

#include <algorithm>
#include <cmath>

#include "server/rules/Catalogue.h"

namespace kvs {

namespace {

constexpr double baseMetalPerHour = 20;
constexpr double baseCrystalPerHour = 10;
constexpr double storageBase = 10000;
constexpr double storageGrowth = 1.6;
constexpr double satelliteEnergy = 20;
constexpr double ozoneLossPerRefineryLevel = 0.02;
constexpr double ecologyRelief = 0.05;

// The output of a mine-like building of level L: per_level × L × growth^L per hour.
double output(double perLevel, int level, double growth) {
    return perLevel * level * std::pow(growth, level);
}

// A negative rate drains to zero at the lowest and ignores the cap. Stock already above the cap is
// kept but gains nothing: with a cap of 10000, 9990 at 20 per hour becomes 10000 after an hour,
// while 12000 stays 12000.
double add(double stock, double ratePerHour, double cap, double hours) {
    if (ratePerHour < 0) return std::max(0.0, stock + ratePerHour * hours);
    if (stock >= cap) return stock;
    return std::min(cap, stock + ratePerHour * hours);
}

}  // namespace

Production::Production(const std::map<int, int>& levels, std::int64_t satellites, int ecologyLevel)
    : levels_(levels) {
    using C = Catalogue;
    energyProduced_ = output(20, level(C::solarPanels), 1.1) + output(30, level(C::nuclearPlant), 1.05) +
                      satelliteEnergy * static_cast<double>(satellites);
    for (int mine :
         {C::metalMine1, C::metalMine2, C::metalMine3, C::mineralExtractor1, C::mineralExtractor2}) {
        energyUsed_ += output(10, level(mine), 1.1);
    }
    for (int refinery : {C::gasRefinery1, C::gasRefinery2}) energyUsed_ += output(20, level(refinery), 1.1);
    // Each ecology level takes 5% off the loss; from level 20 on it is zero, and the clamp keeps
    // ozone from growing.
    double relief = std::max(0.0, 1 - ecologyRelief * ecologyLevel);
    ozoneLoss_ = ozoneLossPerRefineryLevel * (level(C::gasRefinery1) + level(C::gasRefinery2)) * relief;
}

int Production::level(int building) const {
    auto found = levels_.find(building);
    return found == levels_.end() ? 0 : found->second;
}

double Production::energyFactor() const {
    // Also covers zero use, so the division below never has a zero divisor. With 50 produced and
    // 100 used the factor is 0.5.
    if (energyUsed_ <= energyProduced_) return 1;
    return energyProduced_ / energyUsed_;
}

double Production::metalPerHour(bool ozoneProblem) const {
    using C = Catalogue;
    double mines = output(30, level(C::metalMine1), 1.1) + output(30, level(C::metalMine2), 1.1) +
                   output(30, level(C::metalMine3), 1.1);
    return baseMetalPerHour + mines * energyFactor() * (ozoneProblem ? 0.5 : 1);
}

double Production::crystalPerHour(bool ozoneProblem) const {
    using C = Catalogue;
    double mines =
        output(20, level(C::mineralExtractor1), 1.1) + output(20, level(C::mineralExtractor2), 1.1);
    return baseCrystalPerHour + mines * energyFactor() * (ozoneProblem ? 0.5 : 1);
}

double Production::gasPerHour(bool ozoneProblem) const {
    using C = Catalogue;
    double refineries = output(10, level(C::gasRefinery1), 1.1) + output(10, level(C::gasRefinery2), 1.1);
    double burnt = output(10, level(C::nuclearPlant), 1.1);
    // The plant's burn is not scaled by energy or ozone, so the result can be negative: a level 1
    // plant without refineries gives -11 per hour.
    return refineries * energyFactor() * (ozoneProblem ? 0.5 : 1) - burnt;
}

double Production::storageCap(int level) { return std::floor(storageBase * std::pow(storageGrowth, level)); }

double Production::metalCap() const { return storageCap(level(Catalogue::metalStorage)); }

double Production::crystalCap() const { return storageCap(level(Catalogue::mineralStorage)); }

double Production::gasCap() const { return storageCap(level(Catalogue::gasTank)); }

std::int64_t Production::populationCapacity() const {
    return 200 + 200 * static_cast<std::int64_t>(level(Catalogue::hangars));
}

PlanetStock Production::grow(PlanetStock stock, double hours) const {
    // Read once, before ozone drops, so a span passed here must not cross the line.
    bool problem = ozoneProblem(stock.ozone);
    stock.metal = add(stock.metal, metalPerHour(problem), metalCap(), hours);
    stock.crystal = add(stock.crystal, crystalPerHour(problem), crystalCap(), hours);
    stock.gas = add(stock.gas, gasPerHour(problem), gasCap(), hours);
    stock.ozone = std::max(0.0, stock.ozone - ozoneLoss_ * hours);
    return stock;
}

PlanetStock Production::advance(PlanetStock stock, std::int64_t seconds) const {
    if (seconds <= 0) return stock;
    double hours = static_cast<double>(seconds) / 3600;
    if (!ozoneProblem(stock.ozone) && ozoneLoss_ > 0) {
        // With 0.1 ozone above the line and a loss of 0.04 per hour this is 2.5 hours; a 10-hour
        // span then runs 2.5 at full output and 7.5 at half.
        double untilProblem = (stock.ozone - ozoneProblemLine) / ozoneLoss_;
        if (untilProblem < hours) {
            stock = grow(stock, untilProblem);
            // Exactly on the line counts as fallen below it from here on.
            stock.ozone = std::min(stock.ozone, std::nextafter(ozoneProblemLine, 0.0));
            return grow(stock, hours - untilProblem);
        }
    }
    return grow(stock, hours);
}

}  // namespace kvs
