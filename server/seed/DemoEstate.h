#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kvs {

class Database;

// What a new demo player owns, so that the home screen shows every state at once (rule book 9.1):
// a built-up homeworld that renegades are raiding, a team planet whose stores are nearly full and a
// planet with an ozone warning, with the raids of the three spread an hour apart. Its resource
// points are the cost of everything beyond a home planet's start. Runs inside the caller's
// transaction.
class DemoEstate {
  public:
    // False (logged) on a database failure or when the world has no room.
    static bool build(Database& db, std::int64_t accountId, std::string_view universeKey, int world,
                      std::int64_t now);

    static constexpr int planets = 3;
    // The raid on the homeworld set out this long before the estate was made, so one is under way.
    static constexpr std::int64_t raidUnderWayFor = 10 * 60;
};

}  // namespace kvs
