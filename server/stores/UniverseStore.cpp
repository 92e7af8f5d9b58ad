/*
 * Records universes and their worlds with statements that can be repeated: saving a known universe
 * updates it, and adding a known world leaves its row alone.
 */
#include "server/stores/UniverseStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

std::optional<bool> UniverseStore::empty() {
    auto query = db_.cached("SELECT 1 FROM universes LIMIT 1");
    if (!query) return std::nullopt;
    auto any = query->hasRow();
    if (!any) return std::nullopt;
    return !*any;
}

bool UniverseStore::save(std::string_view key, std::string_view name, int position) {
    // `excluded` is the row that failed to insert, so a conflict on the key overwrites name and
    // position with the new values.
    auto upsert = db_.cached(
        "INSERT INTO universes (key, name, position) VALUES (?, ?, ?) "
        "ON CONFLICT (key) DO UPDATE SET name = excluded.name, position = excluded.position");
    return upsert && upsert->bind(1, key).bind(2, name).bind(3, position).run();
}

std::optional<bool> UniverseStore::addWorld(std::string_view universeKey, int world) {
    auto insert = db_.cached("INSERT OR IGNORE INTO worlds (universe_key, world) VALUES (?, ?)");
    if (!insert || !insert->bind(1, universeKey).bind(2, world).run()) return std::nullopt;
    // An ignored duplicate counts as zero changed rows, which is how a known world is told from a
    // new one.
    return sqlite3_changes(db_.handle()) > 0;
}

}  // namespace kvs
