/*
 * Reads and changes the premium columns of an account's row in `accounts` and appends rows to
 * `purchases`. Each method runs one cached SQL statement, so nothing here ties a payment to what
 * it buys: a caller combines spend(), the setters and record() itself. The setters overwrite with
 * the values given, so a new end time or count is worked out beforehand, for instance from what
 * account() returned.
 */
#include "server/stores/PremiumStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

std::optional<std::optional<PremiumStore::Account>> PremiumStore::account(std::int64_t accountId) {
    auto query = db_.cached(
        "SELECT name, credits, stars, premium_until, protection_until, protection_count, protection_month, "
        "vacation_until FROM accounts WHERE id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    // Stays empty when no row matches, which is how an unknown account differs from a failed read.
    std::optional<Account> found;
    bool read = query->forEachRow([&](const Statement& row) {
        found = Account{row.columnText(0), row.columnInt(1), row.columnInt(2), row.columnInt(3),
                        row.columnInt(4),  row.columnInt(5), row.columnInt(6), row.columnInt(7)};
    });
    if (!read) return std::nullopt;
    return found;
}

std::optional<bool> PremiumStore::spend(std::int64_t accountId, std::int64_t credits, std::int64_t stars) {
    // The balance check and the subtraction are one statement, so no other write can come between
    // them. With 30 credits stored and 50 asked, the WHERE matches no row and neither column
    // changes.
    auto update = db_.cached(
        "UPDATE accounts SET credits = credits - ?1, stars = stars - ?2 WHERE id = ?3 AND credits >= ?1 AND "
        "stars >= ?2");
    if (!update || !update->bind(1, credits).bind(2, stars).bind(3, accountId).run()) return std::nullopt;
    // Counts the rows of the latest write on this connection, so it must be read before another
    // statement writes. 0 means too little of either currency, or no such account.
    return sqlite3_changes(db_.handle()) == 1;
}

bool PremiumStore::addCredits(std::int64_t accountId, std::int64_t credits) {
    auto update = db_.cached("UPDATE accounts SET credits = credits + ? WHERE id = ?");
    return update && update->bind(1, credits).bind(2, accountId).run();
}

bool PremiumStore::setPremiumUntil(std::int64_t accountId, std::int64_t until) {
    auto update = db_.cached("UPDATE accounts SET premium_until = ? WHERE id = ?");
    return update && update->bind(1, until).bind(2, accountId).run();
}

bool PremiumStore::setProtection(std::int64_t accountId, std::int64_t until, std::int64_t count,
                                 std::int64_t month) {
    auto update = db_.cached(
        "UPDATE accounts SET protection_until = ?, protection_count = ?, protection_month = ? WHERE id = ?");
    return update && update->bind(1, until).bind(2, count).bind(3, month).bind(4, accountId).run();
}

bool PremiumStore::setVacationUntil(std::int64_t accountId, std::int64_t until) {
    auto update = db_.cached("UPDATE accounts SET vacation_until = ? WHERE id = ?");
    return update && update->bind(1, until).bind(2, accountId).run();
}

bool PremiumStore::record(const Purchase& p, std::int64_t now) {
    auto insert = db_.cached(
        "INSERT INTO purchases (account_id, action, package, credits, planet_id, created) VALUES (?, ?, ?, "
        "?, ?, "
        "?)");
    if (!insert) return false;
    insert->bind(1, p.accountId).bind(2, p.action).bind(3, p.package).bind(4, p.credits);
    // A purchase without a planet is stored as NULL, not as planet id 0.
    if (p.planetId != 0)
        insert->bind(5, p.planetId);
    else
        insert->bindNull(5);
    return insert->bind(6, now).run();
}

}  // namespace kvs
