/*
 * Reads one account's level of one science through a cached statement, keeping a failed query
 * (nullopt) apart from a missing row (level 0).
 */
#include "server/stores/ScienceStore.h"

#include "server/db/Database.h"

namespace kvs {

std::optional<int> ScienceStore::level(std::int64_t accountId, int scienceId) {
    auto query = db_.cached("SELECT level FROM account_sciences WHERE account_id = ? AND science_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, scienceId);
    auto found = query->hasRow();
    if (!found) return std::nullopt;
    return *found ? static_cast<int>(query->columnInt(0)) : 0;
}

}  // namespace kvs
