/*
 * Reads and writes rows of recycling_batches through statements obtained from the shared Database.
 * The reads and the count take the caller's `now` and skip rows whose drop time has come, so an
 * expired row may linger unseen until dropAllExpired() deletes it. A failed statement comes back
 * as an outer nullopt or as false.
 */
#include "server/stores/RecyclingStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

namespace {

// batchOf() reads these by index into the fields of Batch in declaration order, so the three must
// change together. The trailing space lets a WHERE clause follow directly.
constexpr const char* columns =
    "id, account_id, planet_id, scrap, metal, crystal, gas, start_at, ready_at, drop_at FROM "
    "recycling_batches ";

RecyclingStore::Batch batchOf(const Statement& row) {
    return {row.columnInt(0), row.columnInt(1), row.columnInt(2), row.columnInt(3), row.columnInt(4),
            row.columnInt(5), row.columnInt(6), row.columnInt(7), row.columnInt(8), row.columnInt(9)};
}

}  // namespace

std::optional<std::vector<RecyclingStore::Batch>> RecyclingStore::ofAccount(std::int64_t accountId,
                                                                            std::int64_t now) {
    auto query =
        db_.cached(std::string("SELECT ") + columns + "WHERE account_id = ? AND drop_at > ? ORDER BY id");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, now);
    std::vector<Batch> batches;
    if (!query->forEachRow([&](const Statement& row) { batches.push_back(batchOf(row)); }))
        return std::nullopt;
    return batches;
}

std::optional<std::optional<RecyclingStore::Batch>> RecyclingStore::find(std::int64_t accountId,
                                                                         std::int64_t batchId,
                                                                         std::int64_t now) {
    auto query =
        db_.cached(std::string("SELECT ") + columns + "WHERE id = ? AND account_id = ? AND drop_at > ?");
    if (!query) return std::nullopt;
    query->bind(1, batchId).bind(2, accountId).bind(3, now);
    std::optional<Batch> found;
    if (!query->forEachRow([&](const Statement& row) { found = batchOf(row); })) return std::nullopt;
    // An empty `found` still fills the outer optional, which tells "no such batch" from the
    // failures above.
    return found;
}

std::optional<std::int64_t> RecyclingStore::countOnPlanet(std::int64_t planetId, std::int64_t now) {
    auto query = db_.cached("SELECT COUNT(*) FROM recycling_batches WHERE planet_id = ? AND drop_at > ?");
    if (!query) return std::nullopt;
    query->bind(1, planetId).bind(2, now);
    // COUNT(*) yields one row even when nothing matches, so getting no row means a failure, not
    // zero.
    if (query->step() != Statement::StepResult::Row) return std::nullopt;
    return query->columnInt(0);
}

std::optional<std::int64_t> RecyclingStore::insert(const Batch& b) {
    auto insert = db_.cached(
        "INSERT INTO recycling_batches (account_id, planet_id, scrap, metal, crystal, gas, start_at, "
        "ready_at, "
        "drop_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, b.accountId).bind(2, b.planetId).bind(3, b.scrap).bind(4, b.metal).bind(5, b.crystal);
    if (!insert->bind(6, b.gas).bind(7, b.startAt).bind(8, b.readyAt).bind(9, b.dropAt).run())
        return std::nullopt;
    // SQLite keeps this value per connection, so no other insert may run on it before this line.
    return sqlite3_last_insert_rowid(db_.handle());
}

bool RecyclingStore::remove(std::int64_t batchId) {
    auto remove = db_.cached("DELETE FROM recycling_batches WHERE id = ?");
    return remove && remove->bind(1, batchId).run();
}

// The exact complement of the reads' `drop_at > now`: a batch with drop_at 100 is live at 99, and
// hidden and deletable at 100. The subquery carries the limit because SQLite takes LIMIT on a
// DELETE itself only when built with that option.
std::optional<int> RecyclingStore::dropAllExpired(std::int64_t now, int limit) {
    auto remove = db_.cached(
        "DELETE FROM recycling_batches WHERE id IN (SELECT id FROM recycling_batches WHERE drop_at <= ? "
        "LIMIT ?)");
    if (!remove || !remove->bind(1, now).bind(2, limit).run()) return std::nullopt;
    return sqlite3_changes(db_.handle());
}

}  // namespace kvs
