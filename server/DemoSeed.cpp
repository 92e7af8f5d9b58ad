#include "server/DemoSeed.h"

#include <ctime>
#include <optional>
#include <set>

#include <spdlog/spdlog.h>

#include "server/Database.h"
#include "server/PasswordHash.h"
#include "server/Transaction.h"
#include "server/UniverseTable.h"

namespace kvs {

namespace {

bool seedUniverses(Database& db, const UniverseTable& universes) {
    auto universe = db.prepare(
        "INSERT INTO universes (key, name, position) VALUES (?, ?, ?) "
        "ON CONFLICT (key) DO UPDATE SET name = excluded.name, position = excluded.position");
    auto world = db.prepare("INSERT OR IGNORE INTO worlds (universe_key, world) VALUES (?, ?)");
    if (!universe || !world) return false;
    int position = 0;
    for (const auto& entry : universes.all()) {
        if (!universe->bind(1, entry.key).bind(2, entry.name).bind(3, position++).run()) return false;
        universe->reset();
        for (int number : entry.worlds) {
            if (!world->bind(1, entry.key).bind(2, number).run()) return false;
            world->reset();
        }
    }
    return true;
}

// Hashing costs tens of milliseconds, so one hash serves every world, and a stored hash is checked
// once however many worlds share it.
class DemoPassword {
  public:
    explicit DemoPassword(const std::string& password) : password_(password) {}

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
    const std::string& password_;
    std::optional<std::string> fresh_;
    std::set<std::string> matching_;
};

bool seedDemoPlayer(Database& db, const UniverseTable& universes, const std::string& user,
                    DemoPassword& password) {
    auto find = db.prepare(
        "SELECT id, password_hash FROM accounts WHERE universe_key = ? AND world = ? AND name = ?");
    auto insert = db.prepare(
        "INSERT INTO accounts (universe_key, world, name, password_hash, race, credits, stars, created) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    auto rehash = db.prepare("UPDATE accounts SET password_hash = ? WHERE id = ?");
    if (!find || !insert || !rehash) return false;
    for (const auto& universe : universes.all()) {
        for (int world : universe.worlds) {
            find->reset();
            find->bind(1, universe.key).bind(2, world).bind(3, user);
            auto found = find->step();
            if (found == Statement::StepResult::Error) return false;
            if (found == Statement::StepResult::Row && password.matches(find->columnText(1))) continue;
            if (!password.fresh()) return false;
            bool stored = false;
            if (found == Statement::StepResult::Row) {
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
                             .bind(8, std::int64_t{std::time(nullptr)})
                             .run();
                insert->reset();
            }
            if (!stored) return false;
        }
    }
    return true;
}

}  // namespace

bool DemoSeed::apply(Database& db, const UniverseTable& universes, const std::string& demoUser,
                     const std::string& demoPassword) {
    Transaction transaction(db.handle());
    if (!transaction.active() || !seedUniverses(db, universes)) return false;
    if (demoUser.empty()) {
        spdlog::info("demo universe: no demo player configured");
    } else {
        DemoPassword password(demoPassword);
        if (!seedDemoPlayer(db, universes, demoUser, password)) return false;
    }
    return transaction.commit();
}

}  // namespace kvs
