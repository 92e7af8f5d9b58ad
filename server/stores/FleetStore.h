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

    // A fleet of a player as stored.
    struct Fleet {
        std::int64_t id = 0;
        std::int64_t accountId = 0;
        std::string mission;
        std::int64_t planetId = 0;
        Position from, to;
        std::int64_t targetPlanetId = 0;
        int speed = 10;
        int speedMotivation = 0;
        int battleRounds = 12;
        std::int64_t metal = 0, crystal = 0, gas = 0, scrap = 0;
        // While outbound or holding, returnAt is the time the fleet will be home (0 for a fleet that
        // does not return); a holding fleet leaves its target one flight before it.
        std::int64_t departAt = 0, arriveAt = 0, returnAt = 0;
        // outbound, holding (waits at the target), returning
        std::string state;
    };
    struct Send {
        std::int64_t accountId = 0;
        std::string_view universeKey;
        int world = 0;
        std::string_view mission;
        std::int64_t planetId = 0;
        Position from, to;
        std::int64_t targetPlanetId = 0;
        int speed = 10, speedMotivation = 0, battleRounds = 12, scrapMotivation = 0;
        std::int64_t metal = 0, crystal = 0, gas = 0;
        std::int64_t departAt = 0, arriveAt = 0, returnAt = 0;
        std::span<const Ships> ships;
    };

    explicit FleetStore(Database& db) : db_(db) {}

    // A player's fleet, outbound; its id.
    std::optional<std::int64_t> launch(const Send& send);
    // The player fleet with the earliest event by `now` (ties by id), if any.
    std::optional<std::optional<Fleet>> nextDue(std::string_view universeKey, int world, std::int64_t now);
    std::optional<std::vector<Ships>> ships(std::int64_t fleetId);
    bool setShips(std::int64_t fleetId, std::span<const Ships> ships);
    // The account's fleets under way (not the renegades'), by id.
    std::optional<std::vector<Fleet>> ofAccount(std::int64_t accountId);
    // The account's fleets under way that left one planet, by id.
    std::optional<std::vector<Fleet>> fromPlanet(std::int64_t accountId, std::int64_t planetId);
    std::optional<std::optional<Fleet>> find(std::int64_t accountId, std::int64_t fleetId);
    bool setState(std::int64_t fleetId, std::string_view state, std::int64_t arriveAt, std::int64_t returnAt);
    bool setCargo(std::int64_t fleetId, std::int64_t metal, std::int64_t crystal, std::int64_t gas,
                  std::int64_t scrap);
    bool remove(std::int64_t fleetId);

    // An ownerless fleet, outbound, with its ships; its id, or nullopt (logged) on a database failure.
    std::optional<std::int64_t> launchOwnerless(const Launch& launch);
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
