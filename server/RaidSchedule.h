#pragma once

#include <cstdint>
#include <string_view>

namespace kvs {

class Database;

// Renegade raids on the planets of a world (rule book 6.5): every raid interval an eligible planet
// gets a renegade fleet from the edge of its solar system, which is on its way for half an hour and
// then turns away. Raids are settled lazily like everything else: a raid that would have come and
// gone entirely before the settled time leaves no trace.
class RaidSchedule {
  public:
    explicit RaidSchedule(Database& db) : db_(db) {}

    // Ends the raids that have arrived by `now` and launches the ones due; false (logged) on a
    // database failure. Runs in its own transaction.
    bool settle(std::string_view universeKey, int world, std::int64_t now);

    static constexpr std::int64_t flightSeconds = 30 * 60;
    // An owner below this many ranking points is not worth a raid.
    static constexpr std::int64_t leastRankingPoints = 5;
    // The raid fleet's worth in resources per ranking point of the owner (20 % of points × 1,000).
    static constexpr std::int64_t worthPerRankingPoint = 200;
    static constexpr const char* mission = "renegadeRaid";

  private:
    struct DuePlanet {
        std::int64_t id = 0;
        int galaxy = 0;
        int system = 0;
        int position = 0;
        std::int64_t nextRaidAt = 0;
        std::int64_t rankingPoints = 0;
        std::int64_t vacationUntil = 0;
        std::int64_t protectionUntil = 0;
    };

    bool endArrived(std::string_view universeKey, int world, std::int64_t now);
    bool launchDue(std::string_view universeKey, int world, std::int64_t now);
    bool launch(std::string_view universeKey, int world, const DuePlanet& planet, std::int64_t departAt);

    Database& db_;
};

}  // namespace kvs
