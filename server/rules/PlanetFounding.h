#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "server/stores/PlanetStore.h"

namespace kvs {

// Where new planets go and what they start with (rule book 4.1): a world has 5 galaxies of 50 solar
// systems of 24 positions; an account's planets go to the first free home position (4 to 12) of the
// systems from its sequence's start on.
class PlanetFounding {
  public:
    // What a new planet starts with.
    struct Founding {
        std::string_view name;
        int picture = 1;
        PlanetStock stock;
        std::span<const PlanetStore::BuildingLevel> levels;
        bool team = false;
        // When renegades first raid it.
        std::int64_t nextRaidAt = 0;
    };

    explicit PlanetFounding(PlanetStore& planets) : planets_(planets) {}

    // Founds the account's home planet at the first free position of its sequence. The planet's id,
    // or nullopt (logged) when it cannot be stored or the world is full.
    std::optional<std::int64_t> createHome(std::int64_t accountId, std::string_view universeKey, int world,
                                           std::int64_t now);
    // Founds a planet at the first free home position of the systems from index `systemIndex` on
    // (index k: galaxy 1 + k div 50, system 1 + k mod 50).
    std::optional<std::int64_t> found(std::int64_t accountId, std::string_view universeKey, int world,
                                      int systemIndex, const Founding& founding, std::int64_t now);

    // What a home planet starts with.
    static Founding homeFounding(std::int64_t accountId, std::int64_t now);
    // The first system index of an account's home sequence.
    static int homeSystemIndex(std::int64_t accountId);

    static constexpr int galaxies = 5;
    static constexpr int systems = 50;
    static constexpr int positions = 24;

  private:
    PlanetStore& planets_;
};

}  // namespace kvs
