/*
 * Keeps one row per account and capsule kind: grantDaily() raises the counts at most once per day
 * number, and counts() reads them back into an array.
 */
#include "server/CapsuleStore.h"

#include "server/Database.h"

namespace kvs {

bool CapsuleStore::grantDaily(std::int64_t accountId, std::int64_t now) {
    // One statement for the three kinds; a kind already granted today keeps its row untouched.
    auto grant = db_.cached(
        "INSERT INTO capsules (account_id, kind, count, granted_day) VALUES (?1, 1, 1, ?2), (?1, 2, 1, ?2), "
        "(?1, 3, 1, ?2) ON CONFLICT (account_id, kind) DO UPDATE SET count = MIN(?3, count + 1), "
        "granted_day = excluded.granted_day WHERE granted_day < excluded.granted_day");
    if (!grant) return false;
    // Whole division gives the UTC day: second 86399 is day 0, 86400 is day 1. A count of 10 stays
    // at 10.
    return grant->bind(1, accountId).bind(2, now / secondsPerDay).bind(3, mostOfAKind).run();
}

std::optional<std::array<std::int64_t, 3>> CapsuleStore::counts(std::int64_t accountId) {
    auto query = db_.cached("SELECT kind, count FROM capsules WHERE account_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    std::array<std::int64_t, kinds> counts{};
    Statement::StepResult step;
    while ((step = query->step()) == Statement::StepResult::Row) {
        std::int64_t kind = query->columnInt(0);
        // Kind 1 goes to index 0; a kind without a row keeps its 0.
        if (kind >= 1 && kind <= kinds) counts[static_cast<std::size_t>(kind - 1)] = query->columnInt(1);
    }
    if (step == Statement::StepResult::Error) return std::nullopt;
    return counts;
}

}  // namespace kvs
