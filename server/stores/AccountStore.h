#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// The accounts of every world, players and rival commanders, and the alliances they belong to.
// Names are compared without regard to case.
class AccountStore {
  public:
    // What a login checks and answers.
    struct Login {
        std::int64_t id = 0;
        // As registered.
        std::string name;
        std::string passwordHash;
        std::int64_t credits = 0;
        std::int64_t stars = 0;
        std::int64_t race = 0;
        bool rival = false;
    };
    struct NewAccount {
        std::string_view universeKey;
        int world = 0;
        std::string_view name;
        std::string_view passwordHash;
        std::string_view email;
        int race = 0;
        std::int64_t credits = 0;
        std::int64_t stars = 0;
    };
    struct NewRival {
        std::string_view universeKey;
        int world = 0;
        std::string_view name;
        int race = 0;
        std::int64_t resourcePoints = 0;
        std::int64_t battlePoints = 0;
        // Empty for none; the alliance must exist in the world.
        std::string_view alliance;
    };
    struct Place {
        std::int64_t id = 0;
        std::string universeKey;
        int world = 0;
    };
    struct Ranked {
        std::string name;
        std::int64_t race = 0;
        std::int64_t resourcePoints = 0;
        std::int64_t battlePoints = 0;
        // Empty when none.
        std::string alliance;
    };

    explicit AccountStore(Database& db) : db_(db) {}

    // The account of that name in the world: the outer nullopt is a database failure, the inner one
    // an unknown name.
    std::optional<std::optional<Login>> findLogin(std::string_view universeKey, int world,
                                                  std::string_view name);
    std::optional<bool> nameTaken(std::string_view universeKey, int world, std::string_view name);
    // Whether the account has that name (in any case); nullopt on a database failure.
    std::optional<bool> isNamed(std::int64_t accountId, std::string_view name);
    // A new account created at `now`; its id, or nullopt (logged) on a database failure, a taken name
    // included.
    std::optional<std::int64_t> insert(const NewAccount& account, std::int64_t now);
    // A rival commander, unless the world has an account of that name already.
    bool insertRival(const NewRival& rival, std::int64_t now);
    bool insertAlliance(std::string_view universeKey, int world, std::string_view name);
    // Gives the account a password it can log in with (a rival's account becomes a player's).
    bool claim(std::int64_t accountId, std::string_view passwordHash);
    bool touchActive(std::int64_t accountId, std::int64_t now);
    // Sets the race of an account whose race is still 0; false when it had one (nullopt: failure).
    std::optional<bool> chooseRace(std::int64_t accountId, int race);
    std::optional<std::int64_t> resourcePoints(std::int64_t accountId);
    bool setResourcePoints(std::int64_t accountId, std::int64_t points);
    // Battle points, stars and upgrade points won.
    bool addWinnings(std::int64_t accountId, std::int64_t battlePoints, std::int64_t stars,
                     std::int64_t upgradePoints);
    // The account's name; empty when there is none.
    std::optional<std::string> name(std::int64_t accountId);
    // The accounts that have no planet, by id.
    std::optional<std::vector<Place>> withoutPlanet();
    // The first `limit` accounts of the world by ranking points (resource points ÷ 1,000 + battle
    // points), highest first, ties by the older account.
    std::optional<std::vector<Ranked>> ranking(std::string_view universeKey, int world, int limit);

  private:
    Database& db_;
};

}  // namespace kvs
