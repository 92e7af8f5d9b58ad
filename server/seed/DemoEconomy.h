#pragma once

#include <cstdint>
#include <string_view>

namespace kvs {

class Database;

// What the demo player gets on top of its estate so that every economy list is playable at once
// (rule book 9.1): a Starport on the homeworld with upgrade points to spend, stores and stocks
// large enough for a shipyard's orders, premium time (three places in every queue) and one building
// upgrade under way. Runs inside the caller's transaction,
// after the estate.
class DemoEconomy {
  public:
    static constexpr std::int64_t upgradePoints = 40;
    static constexpr std::int64_t premiumSeconds = 30LL * 24 * 3600;
    // The building whose next level is under way when the player first logs in.
    static constexpr int buildingUnderWay = 10;  // Hangars

    // False (logged) on a database failure.
    static bool build(Database& db, std::int64_t accountId, std::string_view universeKey, int world,
                      std::int64_t now);
};

}  // namespace kvs
