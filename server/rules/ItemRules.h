#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/rules/Catalogue.h"

namespace kvs {

// What the economy of the rule book (sections 4.3 to 5.5) computes from levels alone: the sciences
// and commander ships, what every item requires, the cost and time of the next level or unit, and
// the queues' sizes. Pure: the caller loads the levels.
class ItemRules {
  public:
    using Cost = Catalogue::Cost;
    // A requirement: a building of the planet (research and upgrades: of the first planet) or a
    // science of the account, at a level.
    struct Need {
        enum Kind { building, science, defence } kind;
        int id;
        int level;
    };
    struct Science {
        int id;
        std::string_view name;
        Cost base;
        int energy;
        std::span<const Need> needs;
    };
    // What an item's requirements are checked against.
    struct Levels {
        const std::map<int, int>& buildings;
        const std::map<int, int>& sciences;
        const std::map<int, std::int64_t>& defences;
    };

    static constexpr int maxBuildingLevel = 40;
    static constexpr int maxScienceLevel = 20;
    static constexpr int maxUpgradeLevel = 10;
    static constexpr int maxCommanderLevel = 10;
    static constexpr int commanderShips = 12;
    static constexpr std::int64_t maxUnits = 10000;
    static constexpr int starport = 21;
    static constexpr int ossarinFacility = 12;
    static constexpr int ultimateBuilding = 17;

    static std::span<const Science> sciences();
    static const Science* science(int id);
    static std::string_view commanderName(int number);

    static std::span<const Need> buildingNeeds(int id);
    static std::span<const Need> shipNeeds(int id);
    static std::span<const Need> defenceNeeds(int id);
    static bool met(std::span<const Need> needs, const Levels& levels);

    // The cost of level n + 1 from level n: base × factor^n, each resource rounded down.
    static Cost levelCost(const Cost& base, double factor, int level);
    static Cost buildingCost(int id, int level);
    static Cost scienceCost(int id, int level);
    // Ship upgrade from level n: 1,000 / 500 / 200 × (n + 1) × tier, tier = ship id ÷ 3 + 1.
    static Cost upgradeCost(int shipId, int level);
    static std::int64_t upgradePoints(int level) { return (level + 1) * 10; }
    static Cost commanderBuildCost(int number);
    static Cost commanderUpgradeCost(int number, int level);
    static std::int64_t commanderBuildCredits(int number) { return 10 * number; }
    static std::int64_t commanderRepairCredits(int number) { return 5 * number; }
    static std::int64_t commanderUpgradeCredits(int level) { return 5 * (level + 1); }
    static std::int64_t commanderBuildSeconds(int number) { return 3600 * number; }
    static std::int64_t commanderUpgradeSeconds(int number, int level) {
        return 1800 * static_cast<std::int64_t>(number) * (level + 1);
    }
    static Cost scaled(const Cost& cost, std::int64_t count);
    static Cost halved(const Cost& cost);
    static std::int64_t sum(const Cost& cost) { return cost.metal + cost.crystal + cost.gas; }

    // Seconds of a building level on a planet with these buildings and the account's sciences.
    static std::int64_t buildingSeconds(const Cost& cost, const Levels& levels);
    // Seconds of a research level, with the first planet's Laboratory level.
    static std::int64_t researchSeconds(const Cost& cost, int laboratory);
    static std::int64_t upgradeSeconds(const Cost& cost, int starportLevel);
    // Seconds of one ship or defence with the planet's Shipyard level.
    static std::int64_t unitSeconds(const Cost& cost, int shipyardLevel);

    // Processes a queue holds at once: 1, or 3 with premium time.
    static int queueSlots(bool premium) { return premium ? 3 : 1; }
    // One credit per started ten minutes of what is left, at least one.
    static std::int64_t boostPrice(std::int64_t secondsLeft);
};

}  // namespace kvs
