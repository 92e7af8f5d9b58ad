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

namespace {

std::optional<std::map<int, int>> readLevels(CachedStatement query, std::int64_t accountId) {
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    std::map<int, int> levels;
    bool read = query->forEachRow([&](const Statement& row) {
        levels[static_cast<int>(row.columnInt(0))] = static_cast<int>(row.columnInt(1));
    });
    if (!read) return std::nullopt;
    return levels;
}

}  // namespace

std::optional<std::map<int, int>> ScienceStore::levels(std::int64_t accountId) {
    return readLevels(db_.cached("SELECT science_id, level FROM account_sciences WHERE account_id = ?"),
                      accountId);
}

std::optional<std::map<int, int>> ScienceStore::upgradeLevels(std::int64_t accountId) {
    return readLevels(db_.cached("SELECT ship_id, level FROM ship_upgrades WHERE account_id = ?"), accountId);
}

}  // namespace kvs
