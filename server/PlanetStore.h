#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/Production.h"

namespace kvs {

class Database;

// The planets of the accounts: founding a home planet, bringing stocks up to a given time, the
// planet list the client shows, and whose planet an id is.
class PlanetStore {
  public:
    struct BuildingLevel {
        int building;
        int level;
    };
    // What a new planet starts with.
    struct Founding {
        std::string_view name;
        int picture = 1;
        PlanetStock stock;
        std::span<const BuildingLevel> levels;
        bool team = false;
        // When renegades first raid it.
        std::int64_t nextRaidAt = 0;
    };

    explicit PlanetStore(Database& db) : db_(db) {}

    // Founds the account's home planet at the first free position of its sequence (rule book 4.1).
    // The planet's id, or nullopt (logged) when it cannot be stored or the world is full.
    std::optional<std::int64_t> createHome(std::int64_t accountId, std::string_view universeKey, int world,
                                           std::int64_t now);
    // Founds a planet at the first free home position (4 to 12) of the systems from index
    // `systemIndex` on (index k: galaxy 1 + k div 50, system 1 + k mod 50), as createHome does.
    std::optional<std::int64_t> found(std::int64_t accountId, std::string_view universeKey, int world,
                                      int systemIndex, const Founding& founding, std::int64_t now);
    // What a home planet starts with (rule book 4.1).
    static Founding homeFounding(std::int64_t accountId, std::int64_t now);
    // The first system index of an account's home sequence.
    static int homeSystemIndex(std::int64_t accountId);
    // Brings the production of the account's planets up to `now`; false (logged) on a database failure.
    bool settleAccount(std::int64_t accountId, std::int64_t now);
    // The planet list reply: one member per planet keyed by its id, oldest first; [] when none.
    std::optional<nlohmann::ordered_json> list(std::int64_t accountId);
    // Whether the planet exists and belongs to the account; nullopt on a database failure.
    std::optional<bool> owns(std::int64_t accountId, std::int64_t planetId);

    static constexpr int galaxies = 5;
    static constexpr int systems = 50;
    static constexpr int positions = 24;
    // Renegades raid an eligible planet this often, the first time this long after it was founded.
    static constexpr std::int64_t raidInterval = 3 * 3600;

  private:
    struct Planet {
        std::int64_t id = 0;
        std::int64_t accountId = 0;
        PlanetStock stock;
        std::int64_t settledAt = 0;
    };

    std::optional<Production> productionOf(std::int64_t planetId, std::int64_t accountId);
    std::optional<std::map<int, int>> buildingLevels(std::int64_t planetId);
    std::optional<std::int64_t> shipsAtHome(std::int64_t planetId, int shipId);
    std::optional<int> scienceLevel(std::int64_t accountId, int scienceId);
    std::optional<std::int64_t> populationUsedByShips(std::int64_t planetId);
    std::optional<std::int64_t> populationUsedByDefences(std::int64_t planetId);
    bool settle(const Planet& planet, std::int64_t now);
    std::optional<bool> positionTaken(std::string_view universeKey, int world, int galaxy, int system,
                                      int position);
    std::optional<std::int64_t> insert(std::int64_t accountId, std::string_view universeKey, int world,
                                       int galaxy, int system, int position, const Founding& founding,
                                       std::int64_t now);

    Database& db_;
};

}  // namespace kvs
