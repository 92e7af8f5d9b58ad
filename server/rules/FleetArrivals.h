#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/stores/FleetStore.h"

namespace kvs {

class Database;

// What happens when a player's fleet arrives, ends its stay or comes home (rule book 6.2, 6.4):
// settled lazily with the world, every event in time order, the planets it touches brought up to
// that moment first.
class FleetArrivals {
  public:
    static constexpr std::int64_t sunSupportSeconds = 3600;
    static constexpr int battleReportFolder = 3;
    static constexpr int fleetFolder = 4;

    explicit FleetArrivals(Database& db) : db_(db) {}

    std::optional<bool> due(std::string_view universeKey, int world, std::int64_t now);
    bool settle(std::string_view universeKey, int world, std::int64_t now);
    // Adds to (or, negative, takes from) a planet's stocks at `at`, its production brought up first.
    bool changeStock(std::int64_t planetId, double metal, double crystal, double gas, double scrap,
                     std::int64_t at);

  private:
    bool arrive(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                std::vector<FleetStore::Ships> ships);
    bool comeHome(const FleetStore::Fleet& fleet, const std::vector<FleetStore::Ships>& ships);
    bool turnHome(const FleetStore::Fleet& fleet, std::int64_t at);
    bool fight(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
               std::vector<FleetStore::Ships> ships);
    bool fightRenegades(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                        std::vector<FleetStore::Ships> ships);
    bool spy(std::string_view universeKey, int world, const FleetStore::Fleet& fleet);
    bool colonise(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                  const std::vector<FleetStore::Ships>& ships);
    bool harvest(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                 const std::vector<FleetStore::Ships>& ships);
    bool addDebris(std::string_view universeKey, int world, const FleetStore::Position& at,
                   std::int64_t scrap, std::int64_t now);
    bool note(std::int64_t accountId, int folder, const std::string& subject, const std::string& text,
              const std::string& full, std::int64_t at);

    Database& db_;
};

}  // namespace kvs
