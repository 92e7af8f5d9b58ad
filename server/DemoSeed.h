#pragma once

#include <string>

namespace kvs {

class Database;
class UniverseTable;

// Fills a database with the configured universes and worlds and puts the demo player in every world.
// Safe to run at every start: existing rows stay (no second demo player), new universes and worlds
// are added, and the demo player's password follows the configured one.
class DemoSeed {
  public:
    static bool apply(Database& db, const UniverseTable& universes, const std::string& demoUser,
                      const std::string& demoPassword);

    // What a new demo player starts with.
    static constexpr int demoRace = 1;
    static constexpr int demoCredits = 1000;
    static constexpr int demoStars = 0;
};

}  // namespace kvs
