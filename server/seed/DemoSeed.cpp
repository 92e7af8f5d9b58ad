/*
 * Brings the database in line with the configured universes in one write transaction: universes
 * and worlds first, then galaxy objects, the demo player, the rivals, and last a home planet for
 * each account still without one. Accounts and alliances are looked up before they are added, so a
 * repeated run leaves the stored ones in place. Password hashing is kept out of that transaction:
 * followPassword() reads the stored hashes, checks them with no transaction open and replaces
 * those that fail in a second write transaction. A failure at any step ends the run before its
 * commit.
 */
#include "server/seed/DemoSeed.h"

#include <array>
#include <ctime>
#include <optional>
#include <set>
#include <vector>

#include <spdlog/spdlog.h>

#include "server/core/PasswordHash.h"
#include "server/core/UniverseTable.h"
#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/rules/GalaxyObjects.h"
#include "server/rules/PlanetFounding.h"
#include "server/seed/DemoCorrespondence.h"
#include "server/seed/DemoEconomy.h"
#include "server/seed/DemoEstate.h"
#include "server/seed/DemoWorkshop.h"
#include "server/stores/AccountStore.h"
#include "server/stores/NewsStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/UniverseStore.h"

namespace kvs {

namespace {

constexpr const char* welcomeTitle = "Welcome to Karvost";
constexpr const char* welcomeContent =
    "<p>Welcome to the Karvost demo universe, commander!<br />Register in any world, found your homeworld, "
    "build up its mines and mind its ozone.<br />Renegades raid the worlds from time to time: watch the "
    "countdown on your home screen.</p>";

std::string newWorldContent(const std::string& universe, int world) {
    return "<p>World " + std::to_string(world) + " of " + universe +
           " is open.<br />Register there to found a homeworld of your own.</p>";
}

// The first start writes the welcome; a world added later is announced in its universe's news.
bool seedUniverses(Database& db, const UniverseTable& universes, std::int64_t now) {
    UniverseStore stored(db);
    NewsStore news(db);
    // Asked before the loop saves anything, because the first save would make the store look used
    // and the welcome would be lost.
    auto first = stored.empty();
    if (!first) return false;
    if (*first && !news.publish("", welcomeTitle, welcomeContent, now)) return false;
    int position = 0;
    for (const auto& entry : universes.all()) {
        if (!stored.save(entry.key, entry.name, position++)) return false;
        for (int number : entry.worlds) {
            auto added = stored.addWorld(entry.key, number);
            if (!added) return false;
            // On the first start `*first` is true and the worlds open without a news item, as the
            // welcome covers them. On later starts only a world that addWorld() reports as new is
            // announced, under its own universe's key.
            if (*added && !*first &&
                !news.publish(entry.key, "A new world opens", newWorldContent(entry.name, number), now))
                return false;
        }
    }
    return true;
}

// Hashing costs tens of milliseconds, so one hash serves every world, and a stored hash is checked
// once however many worlds share it.
class DemoPassword {
  public:
    explicit DemoPassword(const std::string& password) : password_(password) {}

    // Hashes on the first call and returns the kept value afterwards. If hashing fails the
    // optional stays empty, so callers must test it before using the value.
    const std::optional<std::string>& fresh() {
        if (!fresh_) fresh_ = PasswordHash::hash(password_);
        return fresh_;
    }
    // The stored text itself is the key: three players sharing one hash that verifies cost one
    // verification and two set lookups.
    bool matches(const std::string& stored) {
        if (matching_.count(stored)) return true;
        if (!PasswordHash::verify(stored, password_)) return false;
        matching_.insert(stored);
        return true;
    }

  private:
    // Held by reference, so the string given to the constructor must outlive this object.
    const std::string& password_;
    std::optional<std::string> fresh_;
    std::set<std::string> matching_;
};

// The fifth value is an index into allianceTable: Vexa Thorn's 0 is Iron Nebula, Sable Marr's 1 is
// Quiet Suns, and -1 means none. It must stay below that table's size, as seedRivals() uses it
// directly as a subscript. Changed figures reach new rivals only, since insertRival() skips a name
// that its world already has.
constexpr std::array<DemoSeed::Rival, 6> rivalTable = {{
    {"Vexa Thorn", 2, 184000, 35, 0},
    {"Orin Kade", 1, 142500, 12, 0, 3},
    {"Sable Marr", 3, 97000, 20, 1},
    {"Teodor Quill", 1, 61000, 4, -1},
    {"Lyra Voss", 2, 38000, 9, 1},
    {"Juno Hale", 3, 12500, 0, -1},
}};
constexpr std::array<const char*, 2> allianceTable = {"Iron Nebula", "Quiet Suns"};

// Alliances go in before the rivals of the same world, because insertRival() finds the alliance's
// id by name. In the other order the lookup would find nothing and the rival would be stored
// without an alliance.
bool seedRivals(Database& db, const UniverseTable& universes, std::int64_t now) {
    AccountStore accounts(db);
    for (const auto& universe : universes.all()) {
        for (int world : universe.worlds) {
            for (const char* name : allianceTable) {
                if (!accounts.insertAlliance(universe.key, world, name)) return false;
            }
            for (const auto& entry : rivalTable) {
                AccountStore::NewRival rival;
                rival.universeKey = universe.key;
                rival.world = world;
                rival.name = entry.name;
                rival.race = entry.race;
                rival.resourcePoints = entry.resourcePoints;
                rival.battlePoints = entry.battlePoints;
                if (entry.alliance >= 0)
                    rival.alliance = allianceTable[static_cast<std::size_t>(entry.alliance)];
                if (!accounts.insertRival(rival, now)) return false;
            }
        }
    }
    return true;
}

// Covers every account without a planet, not just rivals. It must run after seedRivals() so that
// rivals added in the same run get their home at once.
bool seedHomePlanets(Database& db, std::int64_t now) {
    auto homeless = AccountStore(db).withoutPlanet();
    if (!homeless) return false;
    PlanetStore planets(db);
    PlanetFounding founding(planets);
    AccountStore accounts(db);
    for (const auto& account : *homeless) {
        auto home = founding.createHome(account.id, account.universeKey, account.world, now);
        auto name = accounts.name(account.id);
        if (!home || !name) return false;
        // Fighters are added only in the run that founds the home, so those lost later do not
        // return at the next start. With the present table this concerns Orin Kade alone, who gets
        // three.
        for (const auto& rival : rivalTable)
            if (rival.fighters > 0 && *name == rival.name && !planets.changeShips(*home, 3, rival.fighters))
                return false;
    }
    return true;
}

// Hashing costs tens of milliseconds, so a demo player is written without a hash, which verifies
// against no password; followPassword() gives it one before anyone can log in.
constexpr const char* noHashYet = "";

// `unchecked` tells whether there are demo players whose hash followPassword() must look at.
bool seedDemoPlayer(Database& db, const UniverseTable& universes, const std::string& user, std::int64_t now,
                    bool& unchecked) {
    AccountStore accounts(db);
    for (const auto& universe : universes.all()) {
        for (int world : universe.worlds) {
            auto found = accounts.findLogin(universe.key, world, user);
            if (!found) return false;
            const auto& existing = *found;
            // Set for players already stored as well as for new ones, since the configured
            // password may have changed after their hash was written.
            unchecked = true;
            // A player who is already there keeps everything: the estate and the rest are built
            // only for an account inserted below, so progress survives a restart.
            if (existing && !existing->rival) continue;
            if (existing) {
                // A demo player named like a rival takes that account over.
                if (!accounts.claim(existing->id, noHashYet)) return false;
                continue;
            }
            AccountStore::NewAccount account;
            account.universeKey = universe.key;
            account.world = world;
            account.name = user;
            account.passwordHash = noHashYet;
            account.race = DemoSeed::demoRace;
            account.credits = DemoSeed::demoCredits;
            account.stars = DemoSeed::demoStars;
            // The builders below depend on their order: the economy needs a first planet to raise,
            // and the workshop needs at least two planets, all of which the estate founds.
            auto accountId = accounts.insert(account, now);
            // A new demo player gets its planets before the rivals take their home positions.
            if (!accountId || !DemoEstate::build(db, *accountId, universe.key, world, now) ||
                !DemoEconomy::build(db, *accountId, universe.key, world, now) ||
                !DemoWorkshop::build(db, *accountId, now) ||
                !DemoCorrespondence::write(db, *accountId, universe.key, world, now))
                return false;
        }
    }
    return true;
}

}  // namespace

// Callers must test `ok` before they rely on the other field: `demoPasswordUnchecked` can already
// be true when a later step fails and nothing is committed.
DemoSeed::Result DemoSeed::apply(Database& db, const UniverseTable& universes, const std::string& demoUser,
                                 const std::string& demoPassword, std::int64_t now) {
    Result result;
    Transaction transaction(db, Transaction::Kind::Write);
    if (!transaction.active() || !seedUniverses(db, universes, now)) return result;
    for (const auto& universe : universes.all())
        for (int world : universe.worlds)
            if (!GalaxyObjects(db).seed(universe.key, world, now)) return result;
    // Without a demo user the worlds are still filled with rivals and home planets.
    if (demoUser.empty()) {
        spdlog::info("demo universe: no demo player configured");
    } else {
        if (!seedDemoPlayer(db, universes, demoUser, now, result.demoPasswordUnchecked)) return result;
    }
    if (!seedRivals(db, universes, now) || !seedHomePlanets(db, now)) return result;
    result.ok = transaction.commit();
    return result;
}

DemoSeed::Result DemoSeed::apply(Database& db, const UniverseTable& universes, const std::string& demoUser,
                                 const std::string& demoPassword) {
    return apply(db, universes, demoUser, demoPassword, std::int64_t{std::time(nullptr)});
}

// Works in three stages: collect the demo players of all worlds, sort out those whose hash does
// not verify, then give these one new hash. A player just made by apply() has no hash, so it
// always lands among the stale ones.
bool DemoSeed::followPassword(Database& db, const UniverseTable& universes, const std::string& demoUser,
                              const std::string& demoPassword) {
    std::vector<AccountStore::Login> players;
    {
        // This transaction ends with the enclosing block, so it is closed before the write
        // transaction below opens.
        Transaction read(db, Transaction::Kind::Read);
        if (!read.active()) return false;
        AccountStore accounts(db);
        for (const auto& universe : universes.all()) {
            for (int world : universe.worlds) {
                auto found = accounts.findLogin(universe.key, world, demoUser);
                if (!found) return false;
                // A rival with the demo user's name is left out here, because giving it a password
                // would turn it into a player; that takeover belongs to seedDemoPlayer().
                if (*found && !(*found)->rival) players.push_back(std::move(**found));
            }
        }
    }
    // Verified outside any transaction: hashing takes tens of milliseconds.
    DemoPassword password(demoPassword);
    std::vector<std::int64_t> stale;
    for (const auto& player : players) {
        if (!password.matches(player.passwordHash)) stale.push_back(player.id);
    }
    // The usual case at a restart with the same password: nothing is written.
    if (stale.empty()) return true;
    // Makes the hash before the write transaction opens, so the database is not held during the
    // slow work. The loop below then gets the kept value.
    if (!password.fresh()) return false;
    Transaction write(db, Transaction::Kind::Write);
    if (!write.active()) return false;
    AccountStore accounts(db);
    for (std::int64_t id : stale) {
        if (!accounts.claim(id, *password.fresh())) return false;
    }
    return write.commit();
}

std::span<const DemoSeed::Rival> DemoSeed::rivals() { return rivalTable; }

std::span<const char* const> DemoSeed::alliances() { return allianceTable; }

}  // namespace kvs
