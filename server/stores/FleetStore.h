#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// The fleets under way and their ships.
class FleetStore {
  public:
    struct Ships {
        int shipId = 0;
        std::int64_t count = 0;
    };
    struct Position {
        int galaxy = 0;
        int system = 0;
        int position = 0;
    };
    // A fleet without owner (renegades) leaves no planet of an account.
    struct Launch {
        std::string_view universeKey;
        int world = 0;
        std::string_view mission;
        Position from;
        Position to;
        std::int64_t targetPlanetId = 0;
        int speed = 10;
        std::int64_t departAt = 0;
        std::int64_t arriveAt = 0;
        std::span<const Ships> ships;
    };
    // A hostile fleet on its way to a planet.
    struct Incoming {
        std::int64_t fleetId = 0;
        std::int64_t targetPlanetId = 0;
        std::int64_t arriveAt = 0;
    };

    explicit FleetStore(Database& db) : db_(db) {}

    // An ownerless fleet, outbound, with its ships; its id, or nullopt (logged) on a database failure.
    std::optional<std::int64_t> launchOwnerless(const Launch& launch);
    // Whether an outbound fleet of the mission has arrived by `now`.
    std::optional<bool> anyArrived(std::string_view universeKey, int world, std::string_view mission,
                                   std::int64_t now);
    // Removes the outbound fleets of a mission that have arrived by `now`.
    bool removeArrived(std::string_view universeKey, int world, std::string_view mission, std::int64_t now);
    // The fleets still on their way to the account's planets, by arrival, then id: every fleet of
    // `alwaysShown` mission, and other players' attacks, piracy and espionage arriving within
    // `playerWindowSeconds`.
    std::optional<std::vector<Incoming>> incoming(std::int64_t accountId, std::int64_t now,
                                                  std::string_view alwaysShown,
                                                  std::int64_t playerWindowSeconds);

  private:
    Database& db_;
};

}  // namespace kvs
