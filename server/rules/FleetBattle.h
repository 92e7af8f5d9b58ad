#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "server/stores/FleetStore.h"

namespace kvs {

class Database;

// The battles fleets fight on arrival (rule book 6.4, 6.6): against a player's planet (attack,
// piracy) and against a renegade base. Each loads both sides with their bonuses, fights, applies
// losses, loot, debris, repair batches and points, writes the report and its messages, and sends
// the survivors home.
class FleetBattle {
  public:
    static constexpr int renegadeRounds = 6;

    explicit FleetBattle(Database& db) : db_(db) {}

    bool atPlanet(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                  const std::vector<FleetStore::Ships>& ships);
    bool atRenegades(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                     const std::vector<FleetStore::Ships>& ships);

    // Half of what lies above the Bank's safe share (5 % a level, at most 50 %).
    static std::int64_t lootable(double stock, int bankLevel);

  private:
    // The report and its messages, through BattleReporting.
    bool report(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                std::int64_t defenderId, const std::string& subject, const std::string& summary,
                const std::string& attacker, const std::string& defender, const std::string& winner,
                int rounds, const std::string& details);

    Database& db_;
};

}  // namespace kvs
