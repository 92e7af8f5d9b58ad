#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kvs {

// The kinds of things a planet holds, as the rule book (RULES.md) lists them: names, costs and the
// numbers the rules compute with. Plain data; the rules live where the kinds are used.
class Catalogue {
  public:
    struct Cost {
        std::int64_t metal = 0;
        std::int64_t crystal = 0;
        std::int64_t gas = 0;
    };
    struct Building {
        int id;
        std::string_view name;
        Cost base;
        double factor;
    };
    struct Ship {
        int id;
        std::string_view name;
        std::int64_t attack;
        std::int64_t hull;
        std::int64_t speed;
        std::int64_t cargo;
        Cost cost;
        int pop;
    };
    struct Defence {
        int id;
        std::string_view name;
        std::int64_t attack;
        std::int64_t hull;
        Cost cost;
        int pop;
    };

    // Building ids with a meaning of their own in the rules.
    enum BuildingId {
        metalMine1 = 1,
        metalMine2 = 2,
        metalMine3 = 3,
        mineralExtractor1 = 4,
        mineralExtractor2 = 5,
        gasRefinery1 = 6,
        gasRefinery2 = 7,
        solarPanels = 8,
        nuclearPlant = 9,
        hangars = 10,
        factory = 11,
        metalStorage = 13,
        mineralStorage = 14,
        gasTank = 15,
        capital = 18,
        shipyard = 19,
        laboratory = 20,
    };
    static constexpr int solarSatellite = 13;
    static constexpr int ecology = 13;

    static std::span<const Building> buildings();
    static std::span<const Ship> ships();
    static std::span<const Defence> defences();
    static const Building* building(int id);
    static const Ship* ship(int id);
    static const Defence* defence(int id);
};

}  // namespace kvs
