#include "server/stores/BattleReportStore.h"

#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

std::optional<std::int64_t> BattleReportStore::add(const Report& r, std::int64_t now) {
    auto insert = db_.cached(
        "INSERT INTO battle_reports (universe_key, world, created, galaxy, system, position, attacker, "
        "defender, "
        "winner, rounds, details) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, r.universeKey).bind(2, r.world).bind(3, now).bind(4, r.galaxy).bind(5, r.system);
    insert->bind(6, r.position).bind(7, r.attacker).bind(8, r.defender).bind(9, r.winner).bind(10, r.rounds);
    if (!insert->bind(11, r.details).run()) return std::nullopt;
    return sqlite3_last_insert_rowid(db_.handle());
}

}  // namespace kvs
