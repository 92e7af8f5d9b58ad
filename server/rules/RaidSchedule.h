#pragma once

#include <cstdint>
#include <optional>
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
    // database failure.
    bool settle(std::string_view universeKey, int world, std::int64_t now);

    // Renegades raid an eligible planet this often, the first time this long after it was founded.
    static constexpr std::int64_t interval = 3 * 3600;
    static constexpr std::int64_t flightSeconds = 30 * 60;
    // An owner below this many ranking points is not worth a raid.
    static constexpr std::int64_t leastRankingPoints = 5;
    // The raid fleet's worth in resources per ranking point of the owner (20 % of points × 1,000).
    static constexpr std::int64_t worthPerRankingPoint = 200;
    static constexpr const char* mission = "renegadeRaid";

  private:
    bool launchDue(std::string_view universeKey, int world, std::int64_t now);

    Database& db_;
};

}  // namespace kvs
