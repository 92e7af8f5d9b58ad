#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/stores/GalaxyStore.h"

namespace kvs {

class Database;

// The asteroids, scrap fields and renegade bases of a world (rule book 6.3): placed at the first
// start, and changed lazily: asteroids regrow, scrap fields leave, renegade bases move on.
class GalaxyObjects {
  public:
    static constexpr std::int64_t regrowSeconds = 6 * 3600;
    static constexpr std::int64_t moveSeconds = 24 * 3600;
    static constexpr std::int64_t asteroidScrap = 50000, asteroidGas = 20000, regrowth = 1000;

    explicit GalaxyObjects(Database& db) : db_(db) {}

    // Places the world's objects when it has none.
    bool seed(std::string_view universeKey, int world, std::int64_t now);
    std::optional<bool> due(std::string_view universeKey, int world, std::int64_t now);
    bool settle(std::string_view universeKey, int world, std::int64_t now);
    // Moves a renegade base on (not stored): to the first free position 20 to 23 from `systemsOn`
    // systems further in its galaxy, where no planet and no other object stands. It stays where it is
    // when the galaxy has no such position; false (logged) on a database failure.
    bool relocate(std::string_view universeKey, int world, GalaxyStore::Object& base, int systemsOn);

  private:
    Database& db_;
};

}  // namespace kvs
