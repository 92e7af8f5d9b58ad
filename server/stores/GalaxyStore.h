#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// The galaxy objects of the worlds (asteroids, scrap fields, renegade bases) and what stands in a
// solar system.
class GalaxyStore {
  public:
    struct Object {
        std::int64_t id = 0;
        int galaxy = 0, system = 0, position = 0;
        std::string type;
        std::int64_t scrap = 0, gas = 0, strength = 0;
        std::int64_t lastChange = 0, nextChange = 0, leavingAt = 0;
    };
    // A planet of a system, with its owner's name.
    struct SystemPlanet {
        std::int64_t id = 0;
        int position = 0;
        std::string name;
        int picture = 0;
        std::string owner;
        std::int64_t ownerId = 0;
    };
    // A planet of another player found by the search.
    struct Found {
        std::string player;
        int galaxy = 0, system = 0, position = 0;
        std::int64_t points = 0;
        std::string alliance;
        std::int64_t lastActive = 0, vacationUntil = 0, protectionUntil = 0;
    };

    explicit GalaxyStore(Database& db) : db_(db) {}

    std::optional<std::vector<Object>> objects(std::string_view universeKey, int world);
    std::optional<std::vector<Object>> objectsIn(std::string_view universeKey, int world, int galaxy,
                                                 int system);
    // The object at a position (the first by id), if any.
    std::optional<std::optional<Object>> objectAt(std::string_view universeKey, int world, int galaxy,
                                                  int system, int position, std::string_view type);
    std::optional<std::vector<SystemPlanet>> planetsIn(std::string_view universeKey, int world, int galaxy,
                                                       int system);
    std::optional<std::int64_t> count(std::string_view universeKey, int world);
    bool insert(std::string_view universeKey, int world, const Object& object);
    bool update(const Object& object);
    bool remove(std::int64_t objectId);
    // Objects whose next change or leaving time has come.
    std::optional<bool> anyDue(std::string_view universeKey, int world, std::int64_t now);
    std::optional<std::vector<Object>> due(std::string_view universeKey, int world, std::int64_t now);
    // Other accounts' planets, owners by ranking points (battle points + resource points / 1000)
    // highest first, within the bounds.
    std::optional<std::vector<Found>> search(std::string_view universeKey, int world,
                                             std::int64_t exceptAccount, std::int64_t pointsDown,
                                             std::int64_t pointsUp, std::int64_t galaxyDown,
                                             std::int64_t galaxyUp);

  private:
    Database& db_;
};

}  // namespace kvs
