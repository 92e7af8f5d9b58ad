#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/stores/PlanetStore.h"

namespace kvs {

class Database;

// What the economy reads and changes of an account besides its planets' rows: research and upgrade
// levels, commander ships, the queues (processes), credits and points, and the planets' levels,
// units and stocks that orders and finished processes change.
class EconomyStore {
  public:
    struct Account {
        std::int64_t credits = 0;
        std::int64_t upgradePoints = 0;
        std::int64_t premiumUntil = 0;
        std::int64_t race = 0;
    };
    struct Commander {
        int number = 0;
        std::int64_t planetId = 0;
        bool dead = false;
        int level = 0;
    };
    // One queue entry. `metal`, `crystal`, `gas` are what was paid for it, all units included.
    struct Process {
        std::int64_t id = 0;
        std::int64_t accountId = 0;
        std::int64_t planetId = 0;
        std::string kind;
        int itemId = 0;
        int level = 0;
        std::int64_t count = 1;
        std::int64_t delivered = 0;
        std::int64_t unitSeconds = 0;
        std::int64_t startAt = 0;
        std::int64_t endAt = 0;
        std::int64_t metal = 0, crystal = 0, gas = 0;
    };

    explicit EconomyStore(Database& db) : db_(db) {}

    std::optional<Account> account(std::int64_t accountId);
    std::optional<std::map<int, int>> sciences(std::int64_t accountId);
    std::optional<std::map<int, int>> upgrades(std::int64_t accountId);
    std::optional<std::vector<Commander>> commanders(std::int64_t accountId);
    // The account's processes by start time, then id.
    std::optional<std::vector<Process>> processes(std::int64_t accountId);

    // Whether a process of the world has a step due by `now` (a unit delivered, or its end).
    std::optional<bool> anyDue(std::string_view universeKey, int world, std::int64_t now);
    // The accounts of the world with such a process, by id.
    std::optional<std::vector<std::int64_t>> accountsDue(std::string_view universeKey, int world,
                                                         std::int64_t now);

    std::optional<std::int64_t> insertProcess(const Process& process, std::string_view universeKey,
                                              int world);
    bool updateProcess(const Process& process);
    bool deleteProcess(std::int64_t processId);

    bool setStock(std::int64_t planetId, const PlanetStock& stock, std::int64_t settledAt);
    // Level 0 removes the row.
    bool setBuilding(std::int64_t planetId, int building, int level);
    bool addShips(std::int64_t planetId, int ship, std::int64_t count);
    bool addDefences(std::int64_t planetId, int defence, std::int64_t count);
    // A shield standing again: one, not destroyed.
    bool restoreShield(std::int64_t planetId, int defence);
    // Shields standing destroyed on the planet, by defence id.
    std::optional<std::map<int, bool>> destroyedShields(std::int64_t planetId);
    bool setScience(std::int64_t accountId, int science, int level);
    bool setUpgrade(std::int64_t accountId, int ship, int level);
    bool setCommander(std::int64_t accountId, const Commander& commander);
    bool setPremiumUntil(std::int64_t accountId, std::int64_t until);
    // Adds the three amounts (each may be negative) to the account.
    bool adjust(std::int64_t accountId, std::int64_t credits, std::int64_t upgradePoints,
                std::int64_t resourcePoints);

  private:
    Database& db_;
};

}  // namespace kvs
