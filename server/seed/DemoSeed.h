#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kvs {

class Database;
class UniverseTable;

// Fills a database with the configured universes and worlds, puts the demo player (with its three
// planets, DemoEstate) and the rival commanders (with their alliances) in every world and founds a
// home planet for every account that has none. Safe to run at every start: existing rows stay (no
// second demo player), new universes and worlds are added (and announced in the news; the first
// start writes the welcome item). followPassword() then makes the demo player's password follow the
// configured one.
class DemoSeed {
  public:
    struct Result {
        // False when the database failed (logged).
        bool ok = false;
        // There are demo players, whose stored password hash may be of another setting or, for
        // those just made, not there yet: followPassword() must run before anyone logs in.
        bool demoPasswordUnchecked = false;
        explicit operator bool() const { return ok; }
    };

    // Runs in a transaction of its own. No password is hashed here: a demo player it creates has
    // no hash until followPassword() gives it one.
    static Result apply(Database& db, const UniverseTable& universes, const std::string& demoUser,
                        const std::string& demoPassword, std::int64_t now);
    // As above at the system clock's time.
    static Result apply(Database& db, const UniverseTable& universes, const std::string& demoUser,
                        const std::string& demoPassword);
    // Stores a new hash for the demo players whose stored one does not verify against
    // `demoPassword` (or who have none yet): a hash's worth of time when nothing changed (the
    // players share one hash), two when the setting changed, one after a first start. False
    // (logged) on a database failure.
    static bool followPassword(Database& db, const UniverseTable& universes, const std::string& demoUser,
                               const std::string& demoPassword);

    // The rival commanders of every world: they cannot log in and give the ranking its field.
    struct Rival {
        const char* name;
        int race;
        std::int64_t resourcePoints;
        std::int64_t battlePoints;
        // Index into alliances(), or -1 for none.
        int alliance;
        // Rogue Fighters on its home planet, so that an attack on it is a battle.
        int fighters = 0;
    };
    static std::span<const Rival> rivals();
    static std::span<const char* const> alliances();

    // What a new demo player starts with.
    static constexpr int demoRace = 1;
    static constexpr int demoCredits = 1000;
    static constexpr int demoStars = 0;
};

}  // namespace kvs
