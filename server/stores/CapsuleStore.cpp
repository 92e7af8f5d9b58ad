/*
 * Counts capsules per account and kind, grants one of each kind at most once per day number, and
 * reads the counts back.
 */
#include "server/stores/CapsuleStore.h"

#include "server/db/Database.h"

namespace kvs {

// A first grant starts a kind at 1, a later day adds one up to the cap. With a cap of 5, a count
// of 5 stays 5 while granted_day still moves on.
bool CapsuleStore::grant(std::int64_t accountId, std::int64_t day, int mostOfAKind) {
    // One statement for the three kinds; a kind already granted that day keeps its row untouched.
    auto grant = db_.cached(
        "INSERT INTO capsules (account_id, kind, count, granted_day) VALUES (?1, 1, 1, ?2), (?1, 2, 1, ?2), "
        "(?1, 3, 1, ?2) ON CONFLICT (account_id, kind) DO UPDATE SET count = MIN(?3, count + 1), "
        "granted_day = excluded.granted_day WHERE granted_day < excluded.granted_day");
    return grant && grant->bind(1, accountId).bind(2, day).bind(3, mostOfAKind).run();
}

std::optional<bool> CapsuleStore::grantedOn(std::int64_t accountId, std::int64_t day) {
    auto query = db_.cached("SELECT COUNT(*) FROM capsules WHERE account_id = ? AND granted_day >= ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, day);
    if (query->step() != Statement::StepResult::Row) return std::nullopt;
    // The conflict key of the upsert allows one row per account and kind, so three matching rows
    // mean all three kinds.
    return query->columnInt(0) >= kinds;
}

std::optional<std::array<std::int64_t, CapsuleStore::kinds>> CapsuleStore::counts(std::int64_t accountId) {
    auto query = db_.cached("SELECT kind, count FROM capsules WHERE account_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    std::array<std::int64_t, kinds> counts{};
    bool read = query->forEachRow([&](const Statement& row) {
        std::int64_t kind = row.columnInt(0);
        // Kinds are stored from 1 and the array starts at 0; a kind without a row stays 0.
        if (kind >= 1 && kind <= kinds) counts[static_cast<std::size_t>(kind - 1)] = row.columnInt(1);
    });
    if (!read) return std::nullopt;
    return counts;
}

}  // namespace kvs
