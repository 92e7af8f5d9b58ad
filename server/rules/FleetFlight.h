#pragma once

#include <cstdint>
#include <span>

#include "server/stores/FleetStore.h"

namespace kvs {

// Distances, fleet speed, flight time and fuel (rule book 6.1). Pure.
class FleetFlight {
  public:
    static std::int64_t distance(const FleetStore::Position& a, const FleetStore::Position& b);
    // The slowest ship's speed with the drive sciences; 0 for no ships.
    static double fleetSpeed(std::span<const FleetStore::Ships> ships, int astronomy, int jetEngines,
                             int hyperspace);
    // One way, in seconds; `speed` 1..10, `motivation` 0..70 percent.
    static std::int64_t seconds(std::int64_t distance, double fleetSpeed, int speed, int motivation);
    static std::int64_t fuel(std::span<const FleetStore::Ships> ships, std::int64_t distance, int fuelCells);
    static std::int64_t cargo(std::span<const FleetStore::Ships> ships);
};

}  // namespace kvs
