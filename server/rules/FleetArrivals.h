#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/stores/FleetStore.h"

namespace kvs {

class Database;

// What happens when a player's fleet arrives, ends its stay or comes home (rule book 6.2): settled
// lazily with the world, one event at a time in time order (ties by fleet id), the galaxy's objects
// and the planets an event touches brought up to its moment first.
class FleetArrivals {
  public:
    static constexpr int fleetFolder = 4;
    static constexpr int espionageScience = 5;

    explicit FleetArrivals(Database& db) : db_(db) {}

    bool settle(std::string_view universeKey, int world, std::int64_t now);

  private:
    bool arrive(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                const std::vector<FleetStore::Ships>& ships);
    bool comeHome(const FleetStore::Fleet& fleet, const std::vector<FleetStore::Ships>& ships);
    bool deliver(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                 const std::vector<FleetStore::Ships>& ships);
    bool spy(std::string_view universeKey, int world, const FleetStore::Fleet& fleet);
    bool colonise(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                  const std::vector<FleetStore::Ships>& ships);
    bool harvest(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                 const std::vector<FleetStore::Ships>& ships);

    Database& db_;
};

}  // namespace kvs
