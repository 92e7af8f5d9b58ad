/*
 * Keeps the rows of repair_batches: insert() adds one, ofPlanet() and find() return those still
 * live at the caller's `now`, and remove() or removeAllExpired() deletes them. Expiry is judged in
 * each query against `expires_at`, so the reads stay right however late the cleanup runs.
 */
#include "server/stores/RepairStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

namespace {

constexpr const char* columns =
    "id, account_id, planet_id, unit_kind, unit_id, count, credits, created, expires_at FROM repair_batches ";

// The indexes follow `columns`. The unit kind is the one text column, and the unit id is narrowed
// because Batch holds it as an int.
RepairStore::Batch batchOf(const Statement& row) {
    return {row.columnInt(0),
            row.columnInt(1),
            row.columnInt(2),
            row.columnText(3),
            static_cast<int>(row.columnInt(4)),
            row.columnInt(5),
            row.columnInt(6),
            row.columnInt(7),
            row.columnInt(8)};
}

}  // namespace

std::optional<std::vector<RepairStore::Batch>> RepairStore::ofPlanet(std::int64_t accountId,
                                                                     std::int64_t planetId,
                                                                     std::int64_t now) {
    auto query = db_.cached(std::string("SELECT ") + columns +
                            "WHERE account_id = ? AND planet_id = ? AND expires_at > ? ORDER BY id");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, planetId).bind(3, now);
    std::vector<Batch> batches;
    if (!query->forEachRow([&](const Statement& row) { batches.push_back(batchOf(row)); }))
        return std::nullopt;
    return batches;
}

// The account is part of the condition, so another account's batch looks the same as a missing or
// expired one: an empty inner optional.
std::optional<std::optional<RepairStore::Batch>> RepairStore::find(std::int64_t accountId,
                                                                   std::int64_t batchId, std::int64_t now) {
    auto query =
        db_.cached(std::string("SELECT ") + columns + "WHERE id = ? AND account_id = ? AND expires_at > ?");
    if (!query) return std::nullopt;
    query->bind(1, batchId).bind(2, accountId).bind(3, now);
    std::optional<Batch> found;
    if (!query->forEachRow([&](const Statement& row) { found = batchOf(row); })) return std::nullopt;
    return found;
}

// The id in `b` is ignored; the returned one is the rowid of the new row.
std::optional<std::int64_t> RepairStore::insert(const Batch& b) {
    auto insert = db_.cached(
        "INSERT INTO repair_batches (account_id, planet_id, unit_kind, unit_id, count, credits, created, "
        "expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, b.accountId).bind(2, b.planetId).bind(3, b.unitKind).bind(4, b.unitId).bind(5, b.count);
    if (!insert->bind(6, b.credits).bind(7, b.created).bind(8, b.expiresAt).run()) return std::nullopt;
    return sqlite3_last_insert_rowid(db_.handle());
}

// Matches by id alone, with no look at owner or expiry; a caller that cares has to ask find()
// first.
bool RepairStore::remove(std::int64_t batchId) {
    auto remove = db_.cached("DELETE FROM repair_batches WHERE id = ?");
    return remove && remove->bind(1, batchId).run();
}

// Takes batches with `expires_at` equal to `now` too, which the reads already hide. No order is
// given, so which expired ones go first is left to SQLite.
std::optional<int> RepairStore::removeAllExpired(std::int64_t now, int limit) {
    auto remove = db_.cached(
        "DELETE FROM repair_batches WHERE id IN (SELECT id FROM repair_batches WHERE expires_at <= ? LIMIT "
        "?)");
    if (!remove || !remove->bind(1, now).bind(2, limit).run()) return std::nullopt;
    // Counts the rows of the DELETE just run, so it must be read before another change on this
    // connection. A result equal to `limit` means more expired batches may remain.
    return sqlite3_changes(db_.handle());
}

}  // namespace kvs
