#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// A planet's stocks that production changes over time; fractions are kept, the client sees them
// rounded down.
struct PlanetStock {
    double metal = 0;
    double crystal = 0;
    double gas = 0;
    double ozone = 100;
};

// The planets of the accounts with what stands on them. Reads answer records; the rules decide
// what they mean (rules/PlanetFounding, rules/Production, rules/PlanetStatus).
class PlanetStore {
  public:
    struct BuildingLevel {
        int building;
        int level;
    };
    struct Units {
        int id;
        std::int64_t count;
    };
    struct NewPlanet {
        std::int64_t accountId = 0;
        std::string_view universeKey;
        int world = 0;
        int galaxy = 0;
        int system = 0;
        int position = 0;
        std::string_view name;
        int picture = 1;
        PlanetStock stock;
        bool team = false;
        std::span<const BuildingLevel> levels;
        std::int64_t nextRaidAt = 0;
    };
    // A planet as stored: its stocks are those of `settledAt`.
    struct Planet {
        std::int64_t id = 0;
        std::string name;
        int picture = 0;
        int galaxy = 0;
        int system = 0;
        int position = 0;
        bool team = false;
        PlanetStock stock;
        double scrap = 0;
        std::int64_t settledAt = 0;
        // By building id, ship id, defence id; absent means none.
        std::map<int, int> levels;
        std::map<int, std::int64_t> shipsAtHome;
        // Ships of the fleets that left the planet and are still under way.
        std::map<int, std::int64_t> shipsAway;
        std::map<int, std::int64_t> defences;
    };
    // A planet whose renegade raid time has come, with what decides whether raiders come.
    struct RaidTarget {
        std::int64_t planetId = 0;
        int galaxy = 0;
        int system = 0;
        int position = 0;
        std::int64_t nextRaidAt = 0;
        std::int64_t ownerResourcePoints = 0;
        std::int64_t ownerBattlePoints = 0;
        std::int64_t ownerVacationUntil = 0;
        std::int64_t ownerProtectionUntil = 0;
    };

    explicit PlanetStore(Database& db) : db_(db) {}

    // Whether a planet stands at the position; nullopt on a database failure.
    std::optional<bool> positionTaken(std::string_view universeKey, int world, int galaxy, int system,
                                      int position);
    // A new planet, created and settled at `now`, with its building levels; its id, or nullopt
    // (logged) on a database failure.
    std::optional<std::int64_t> insert(const NewPlanet& planet, std::int64_t now);
    bool addShips(std::int64_t planetId, std::span<const Units> ships);
    bool addDefences(std::int64_t planetId, std::span<const Units> defences);

    // The account's planets, oldest first, each with its buildings, ships and defences: five queries
    // however many planets there are.
    std::optional<std::vector<Planet>> ofAccount(std::int64_t accountId);
    // One planet with its owner, its stocks, buildings and ships at home: what its production needs
    // (not what flies or defends it). The inner nullopt: no such planet.
    struct Producing {
        std::int64_t accountId = 0;
        Planet planet;
    };
    std::optional<std::optional<Producing>> producing(std::int64_t planetId);
    // Whether the planet exists and belongs to the account; nullopt on a database failure.
    std::optional<bool> owns(std::int64_t accountId, std::int64_t planetId);

    // The planets of a world whose next raid time is at or before `now`, by that time, then id.
    std::optional<std::vector<RaidTarget>> raidsDue(std::string_view universeKey, int world,
                                                    std::int64_t now);
    bool setNextRaid(std::int64_t planetId, std::int64_t at);

    // The planet at a position and its owner, if any.
    struct Occupant {
        std::int64_t planetId = 0;
        std::int64_t accountId = 0;
    };
    std::optional<std::optional<Occupant>> at(std::string_view universeKey, int world, int galaxy, int system,
                                              int position);
    // The planet's stocks as of `settledAt`.
    bool setStock(std::int64_t planetId, const PlanetStock& stock, double scrap, std::int64_t settledAt);
    // Adds (or, negative, takes) ships at home; a count that reaches 0 goes.
    bool changeShips(std::int64_t planetId, int shipId, std::int64_t delta);
    bool changeDefences(std::int64_t planetId, int defenceId, std::int64_t delta);
    // A shield whose points are gone: it stays on the planet as destroyed, standing no more.
    bool destroyShield(std::int64_t planetId, int defenceId);
    std::optional<std::int64_t> countOf(std::int64_t accountId);

  private:
    Database& db_;
};

}  // namespace kvs
