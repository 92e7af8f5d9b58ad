/*
 * Turns a route and a list of ships into flight figures by plain arithmetic. FleetOrder::check
 * chains them: the distance feeds both time and fuel, the fleet speed feeds the time. Ship kinds
 * unknown to the catalogue are skipped for speed and cargo but still counted for fuel.
 */
#include "server/rules/FleetFlight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "server/rules/Catalogue.h"

namespace kvs {

std::int64_t FleetFlight::distance(const FleetStore::Position& a, const FleetStore::Position& b) {
    // The largest unit that differs decides alone: 1:5:3 to 1:8:9 is 2700 + 95 * 3 = 2985,
    // whatever the positions.
    if (a.galaxy != b.galaxy) return 20000 * std::abs(a.galaxy - b.galaxy);
    if (a.system != b.system) return 2700 + 95 * std::abs(a.system - b.system);
    if (a.position != b.position) return 1000 + 5 * std::abs(a.position - b.position);
    return 5;
}

double FleetFlight::fleetSpeed(std::span<const FleetStore::Ships> ships, int astronomy, int jetEngines,
                               int hyperspace) {
    double slowest = std::numeric_limits<double>::max();
    for (const auto& entry : ships) {
        const Catalogue::Ship* ship = Catalogue::ship(entry.shipId);
        if (ship && entry.count > 0) slowest = std::min(slowest, static_cast<double>(ship->speed));
    }
    if (slowest == std::numeric_limits<double>::max()) return 0;
    return slowest * (1 + 0.05 * astronomy + 0.15 * jetEngines + 0.10 * hyperspace);
}

std::int64_t FleetFlight::seconds(std::int64_t distance, double fleetSpeed, int speed, int motivation) {
    if (fleetSpeed <= 0 || speed <= 0) return 0;
    // Distance 1000 at fleet speed 10000 and speed 10 gives 10 + 350 * 1 = 360 seconds; motivation
    // 50 halves that to 180.
    double oneWay = 10 + 3500.0 / speed * std::sqrt(10.0 * static_cast<double>(distance) / fleetSpeed);
    return static_cast<std::int64_t>(std::ceil(oneWay * (100 - motivation) / 100.0));
}

std::int64_t FleetFlight::fuel(std::span<const FleetStore::Ships> ships, std::int64_t distance,
                               int fuelCells) {
    std::int64_t count = 0;
    for (const auto& entry : ships) count += entry.count;
    double gas = static_cast<double>(count) * static_cast<double>(distance) / 1000.0 * (1 - 0.05 * fuelCells);
    // From fuelCells 20 on the factor is 0 or negative, so the fuel is held at 0. Fractions round
    // up: 29.85 costs 30.
    return static_cast<std::int64_t>(std::ceil(std::max(0.0, gas)));
}

std::int64_t FleetFlight::cargo(std::span<const FleetStore::Ships> ships) {
    std::int64_t total = 0;
    for (const auto& entry : ships)
        if (const Catalogue::Ship* ship = Catalogue::ship(entry.shipId)) total += ship->cargo * entry.count;
    return total;
}

}  // namespace kvs
