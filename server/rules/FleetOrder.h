#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/stores/FleetStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/PremiumStore.h"

namespace kvs {

class Database;

// A fleet order (Fleets_Send, Fleets_Check; rule book 6.1, 6.2): its checks in the book's order,
// each refusal with its text, and what an accepted order takes from the planet and the account.
class FleetOrder {
  public:
    static constexpr int colonyShip = 10;
    static constexpr int spyProbe = 12;
    // Planets an account may own: 4, and one more per Regulator Palace level of its first planet.
    static constexpr int basePlanetLimit = 4;
    static constexpr int regulatorPalace = 22;
    static constexpr std::int64_t longestTripMinutes = 720 * 60;
    // How long sun support waits at the sun before it flies home.
    static constexpr std::int64_t sunSupportSeconds = 3600;

    // The order as the form gives it, numbers already read.
    struct Request {
        std::int64_t accountId = 0;
        std::string_view universeKey;
        int world = 0;
        std::int64_t now = 0;
        std::int64_t planetId = 0;
        std::string mission;
        std::string shipField;
        std::int64_t c1 = 0, c2 = 0, c3 = 0;
        std::int64_t speed = 10, motivation = 0, rounds = 12;
        std::int64_t metal = 0, crystal = 0, gas = 0;
        std::int64_t hours = 0, minutes = 0;
    };
    // What an accepted order launches and what it costs.
    struct Plan {
        std::vector<FleetStore::Ships> ships;
        std::string mission;
        FleetStore::Send send;  // its mission and ships point into the plan, set by launch()
        std::int64_t flightSeconds = 0;
        std::int64_t fuel = 0;
        std::int64_t credits = 0;
    };
    struct Checked {
        std::optional<Plan> plan;
        std::string refusal;  // when there is no plan
        bool failed = false;  // a database failure (logged)
    };

    // What the checks need from the database, read before any of them is judged.
    struct Snapshot {
        std::vector<PlanetStore::Planet> own;  // the sender's planets
        // Who owns the planet at the target position (the home position on a space trip); read
        // only when the order starts from one of the sender's planets.
        std::optional<PlanetStore::Occupant> target;
        bool positionFree = true;   // colonisation only
        bool roomForPlanet = true;  // colonisation only
        PremiumStore::Account sender;
        std::optional<PremiumStore::Account> defender;  // attack and piracy on a planet
        std::map<int, int> sciences;                    // the sender's levels by science id
    };

    explicit FleetOrder(Database& db) : db_(db) {}

    // read() then judge(); a database failure when the snapshot cannot be read.
    Checked check(const Request& request);
    std::optional<Snapshot> read(const Request& request);
    // The checks in the book's order, on what was read; touches nothing.
    static Checked judge(const Request& request, const Snapshot& snapshot);
    // Takes the ships, cargo, fuel and credits and puts the fleet under way; its id.
    std::optional<std::int64_t> launch(Plan& plan);

    // Whether no planet, asteroid or renegade base stands at the position.
    std::optional<bool> positionFree(std::string_view universeKey, int world, const FleetStore::Position& at);
    // Whether the account may own one more planet.
    std::optional<bool> roomForPlanet(std::int64_t accountId);

    static bool isMission(std::string_view mission);
    // Whether a mission may fly a ship kind.
    static bool allows(std::string_view mission, int shipId);
    // Credits for a speed motivation of `percent` (0..70).
    static std::int64_t motivationCredits(std::int64_t percent);
    // The "ship" field, {"<race>": {"<id>":"<count>",...}}: its ships, or the refusal when it cannot
    // be flown. An id is a ship kind's number in decimal digits ("7" and "007" name the same kind);
    // a kind named twice is refused with kShipListedTwice, any other fault (not that shape, an id or
    // count that is no whole number) with the refusal of ships the sender does not have. Entries of 0
    // ships are left out.
    struct ShipsRead {
        std::vector<FleetStore::Ships> ships;
        std::string refusal;  // empty when the field was read
    };
    static ShipsRead readShips(const std::string& field);
    static constexpr const char* kShipListedTwice = "Each ship kind may be listed once.";
    static constexpr const char* kShipsMissing = "You dont have the selected ships";

  private:
    static FleetStore::Position targetOf(const Request& request, const PlanetStore::Planet& home);

    Database& db_;
};

}  // namespace kvs
