#include "server/stores/RepairStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

std::optional<std::int64_t> RepairStore::add(const Batch& b, std::int64_t now) {
    auto insert = db_.cached(
        "INSERT INTO repair_batches (account_id, planet_id, unit_kind, unit_id, count, credits, created, "
        "expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, b.accountId).bind(2, b.planetId).bind(3, b.unitKind).bind(4, b.unitId);
    insert->bind(5, b.count).bind(6, b.credits).bind(7, now).bind(8, b.expiresAt);
    if (!insert->run()) return std::nullopt;
    return sqlite3_last_insert_rowid(db_.handle());
}

}  // namespace kvs
