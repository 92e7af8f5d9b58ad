/*
 * Fills the database with the demo universe's starting content, and can run again at each start to
 * add what is missing. DemoSeed::apply wraps the steps in one transaction: universes and worlds
 * with their news, the demo player if one is configured, the rivals, then home planets. The order
 * matters, since the demo player claims its planets before the rivals do, and the last step serves
 * the accounts the earlier ones left without a planet.
 */
#include "server/DemoSeed.h"

#include <array>
#include <ctime>
#include <optional>
#include <set>
#include <vector>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/Database.h"
#include "server/DemoEstate.h"
#include "server/NewsMethods.h"
#include "server/PasswordHash.h"
#include "server/PlanetStore.h"
#include "server/Transaction.h"
#include "server/UniverseTable.h"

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

std::optional<bool> firstStart(Database& db) {
    // Must run before seedUniverses writes, for the answer is whether the universes table is still
    // empty. The SELECT yields one row in either case, so no row means a failure.
    auto query = db.prepare("SELECT NOT EXISTS (SELECT 1 FROM universes)");
    if (!query || query->step() != Statement::StepResult::Row) return std::nullopt;
    return query->columnInt(0) != 0;
}

// The first start writes the welcome; a world added later is announced in its universe's news.
bool seedUniverses(Database& db, const UniverseTable& universes, std::int64_t now) {
    auto first = firstStart(db);
    // Known universes take the name and position of the current table; universes and worlds no
    // longer listed there keep their rows, as nothing here deletes them.
    auto universe = db.prepare(
        "INSERT INTO universes (key, name, position) VALUES (?, ?, ?) "
        "ON CONFLICT (key) DO UPDATE SET name = excluded.name, position = excluded.position");
    auto world = db.prepare("INSERT OR IGNORE INTO worlds (universe_key, world) VALUES (?, ?)");
    if (!first || !universe || !world) return false;
    if (*first && !NewsMethods::publish(db, "", welcomeTitle, welcomeContent, now)) return false;
    int position = 0;
    for (const auto& entry : universes.all()) {
        if (!universe->bind(1, entry.key).bind(2, entry.name).bind(3, position++).run()) return false;
        universe->reset();
        for (int number : entry.worlds) {
            if (!world->bind(1, entry.key).bind(2, number).run()) return false;
            world->reset();
            // An ignored insert reports 0 changes, so this is true only for a world that was not
            // there before. It is read before publish(), whose own writes could change the count.
            bool added = sqlite3_changes(db.handle()) > 0;
            if (added && !*first &&
                !NewsMethods::publish(db, entry.key, "A new world opens", newWorldContent(entry.name, number),
                                      now))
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

    // Hashes at the first call, so a start at which every stored hash still matches makes none. A
    // failed attempt leaves the value empty and the next call tries again.
    const std::optional<std::string>& fresh() {
        if (!fresh_) fresh_ = PasswordHash::hash(password_);
        return fresh_;
    }
    bool matches(const std::string& stored) {
        if (matching_.count(stored)) return true;
        if (!PasswordHash::verify(stored, password_)) return false;
        matching_.insert(stored);
        return true;
    }

  private:
    // A reference: the caller's string must outlive this object, as it does in apply().
    const std::string& password_;
    std::optional<std::string> fresh_;
    std::set<std::string> matching_;
};

// The last number is an index into allianceTable, or -1 for none: Vexa Thorn's 0 is Iron Nebula,
// Sable Marr's 1 is Quiet Suns. An edited row does not reach rivals already stored, because
// seedRivals leaves the accounts it finds alone.
constexpr std::array<DemoSeed::Rival, 6> rivalTable = {{
    {"Vexa Thorn", 2, 184000, 35, 0},
    {"Orin Kade", 1, 142500, 12, 0},
    {"Sable Marr", 3, 97000, 20, 1},
    {"Teodor Quill", 1, 61000, 4, -1},
    {"Lyra Voss", 2, 38000, 9, 1},
    {"Juno Hale", 3, 12500, 0, -1},
}};
constexpr std::array<const char*, 2> allianceTable = {"Iron Nebula", "Quiet Suns"};

// The stored "hash" of an account that cannot log in: not a hash, so no password verifies.
constexpr const char* noPassword = "!";

// Adds the missing alliances and rivals to each world. Alliances go in first, since the rival
// insert looks up its alliance id by name. A name already in accounts is skipped as a whole, so a
// demo player named like a rival stays a player.
bool seedRivals(Database& db, const UniverseTable& universes, std::int64_t now) {
    auto alliance =
        db.prepare("INSERT OR IGNORE INTO alliances (universe_key, world, name) VALUES (?, ?, ?)");
    auto rival = db.prepare(
        "INSERT OR IGNORE INTO accounts (universe_key, world, name, password_hash, race, credits, stars, "
        "created, "
        "resource_points, battle_points, is_rival, alliance_id) "
        "VALUES (?1, ?2, ?3, ?4, ?5, 0, 0, ?6, ?7, ?8, 1, "
        "(SELECT id FROM alliances WHERE universe_key = ?1 AND world = ?2 AND name = ?9))");
    if (!alliance || !rival) return false;
    for (const auto& universe : universes.all()) {
        for (int world : universe.worlds) {
            for (const char* name : allianceTable) {
                alliance->reset();
                if (!alliance->bind(1, universe.key).bind(2, world).bind(3, name).run()) return false;
            }
            for (const auto& entry : rivalTable) {
                rival->reset();
                rival->bind(1, universe.key).bind(2, world).bind(3, entry.name).bind(4, noPassword);
                rival->bind(5, entry.race)
                    .bind(6, now)
                    .bind(7, entry.resourcePoints)
                    .bind(8, entry.battlePoints);
                if (entry.alliance >= 0) {
                    rival->bind(9, allianceTable[static_cast<std::size_t>(entry.alliance)]);
                } else {
                    // A null name matches no alliance, so alliance_id becomes null. SQLite keeps
                    // bindings over a reset, so without this Teodor Quill could inherit Quiet Suns
                    // from Sable Marr, the row before.
                    rival->bindNull(9);
                }
                if (!rival->run()) return false;
            }
        }
    }
    return true;
}

// Gives a home to every account that has no planet, the rivals just added among them, in order of
// account id.
bool seedHomePlanets(Database& db, std::int64_t now) {
    struct Homeless {
        std::int64_t id;
        std::string universe;
        int world;
    };
    // The list is complete before the first planet is written, so the query never runs over a
    // table that createHome is changing.
    std::vector<Homeless> homeless;
    auto query = db.prepare(
        "SELECT a.id, a.universe_key, a.world FROM accounts a "
        "WHERE NOT EXISTS (SELECT 1 FROM planets p WHERE p.account_id = a.id) ORDER BY a.id");
    if (!query) return false;
    Statement::StepResult step;
    while ((step = query->step()) == Statement::StepResult::Row) {
        homeless.push_back(
            {query->columnInt(0), query->columnText(1), static_cast<int>(query->columnInt(2))});
    }
    if (step == Statement::StepResult::Error) return false;
    query->reset();
    PlanetStore planets(db);
    for (const auto& account : homeless) {
        if (!planets.createHome(account.id, account.universe, account.world, now)) return false;
    }
    return true;
}

// One of three things happens in each world: a matching password leaves the account alone, a
// different one replaces the stored hash, and a missing account is inserted with its planets.
// Credits, stars and race of an existing account stay as they are.
bool seedDemoPlayer(Database& db, const UniverseTable& universes, const std::string& user,
                    DemoPassword& password, std::int64_t now) {
    auto find = db.prepare(
        "SELECT id, password_hash FROM accounts WHERE universe_key = ? AND world = ? AND name = ?");
    auto insert = db.prepare(
        "INSERT INTO accounts (universe_key, world, name, password_hash, race, credits, stars, created) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // A demo player named like a rival takes that account over.
    auto rehash = db.prepare("UPDATE accounts SET password_hash = ?, is_rival = 0 WHERE id = ?");
    if (!find || !insert || !rehash) return false;
    for (const auto& universe : universes.all()) {
        for (int world : universe.worlds) {
            find->reset();
            find->bind(1, universe.key).bind(2, world).bind(3, user);
            auto found = find->step();
            if (found == Statement::StepResult::Error) return false;
            if (found == Statement::StepResult::Row && password.matches(find->columnText(1))) continue;
            // Both branches below dereference the hash, so a failed hashing must end here.
            if (!password.fresh()) return false;
            bool stored = false;
            if (found == Statement::StepResult::Row) {
                // find has not been reset yet, so its row can still be read here.
                stored = rehash->bind(1, *password.fresh()).bind(2, find->columnInt(0)).run();
                rehash->reset();
            } else {
                stored = insert->bind(1, universe.key)
                             .bind(2, world)
                             .bind(3, user)
                             .bind(4, *password.fresh())
                             .bind(5, DemoSeed::demoRace)
                             .bind(6, DemoSeed::demoCredits)
                             .bind(7, DemoSeed::demoStars)
                             .bind(8, now)
                             .run();
                // The reset leaves the connection's last insert rowid alone, so the id of the new
                // account can still be read after it.
                insert->reset();
                // A new demo player gets its planets before the rivals take their home positions.
                stored = stored && DemoEstate::build(db, sqlite3_last_insert_rowid(db.handle()), universe.key,
                                                     world, now);
            }
            if (!stored) return false;
        }
    }
    return true;
}

}  // namespace

// Returns before commit() as soon as a step fails, so a failed start does not keep half a seed.
bool DemoSeed::apply(Database& db, const UniverseTable& universes, const std::string& demoUser,
                     const std::string& demoPassword, std::int64_t now) {
    Transaction transaction(db.handle());
    if (!transaction.active() || !seedUniverses(db, universes, now)) return false;
    if (demoUser.empty()) {
        spdlog::info("demo universe: no demo player configured");
    } else {
        DemoPassword password(demoPassword);
        if (!seedDemoPlayer(db, universes, demoUser, password, now)) return false;
    }
    // Rivals are stored without planets, so the home planets must come after them.
    if (!seedRivals(db, universes, now) || !seedHomePlanets(db, now)) return false;
    return transaction.commit();
}

// The same seeding, stamped with the current time in seconds; the other overload lets the caller
// set the time.
bool DemoSeed::apply(Database& db, const UniverseTable& universes, const std::string& demoUser,
                     const std::string& demoPassword) {
    return apply(db, universes, demoUser, demoPassword, std::int64_t{std::time(nullptr)});
}

// The span views a constant table that lives as long as the program, so callers may keep it.
std::span<const DemoSeed::Rival> DemoSeed::rivals() { return rivalTable; }

std::span<const char* const> DemoSeed::alliances() { return allianceTable; }

}  // namespace kvs
