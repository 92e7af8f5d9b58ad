/*
 * Writes battle reports to the database and reads one back by its public id. The id that add
 * returns is the key find needs, together with the universe and world the report was stored under.
 * Both methods answer nullopt when a step fails.
 */
#include "server/stores/BattleReportStore.h"

#include "server/core/RandomHex.h"
#include "server/db/Database.h"

namespace kvs {

std::optional<std::string> BattleReportStore::add(const Report& r, std::int64_t now) {
    // One byte gives two hex digits, so 32 / 2 = 16 bytes are asked for. The id is drawn before
    // the insert, so a failure here leaves no row behind.
    auto publicId = randomHex(publicIdLength / 2);
    if (!publicId) return std::nullopt;
    auto insert = db_.cached(
        "INSERT INTO battle_reports (universe_key, world, created, galaxy, system, position, attacker, "
        "defender, winner, rounds, details, public_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, r.universeKey).bind(2, r.world).bind(3, now).bind(4, r.galaxy).bind(5, r.system);
    insert->bind(6, r.position).bind(7, r.attacker).bind(8, r.defender).bind(9, r.winner).bind(10, r.rounds);
    if (!insert->bind(11, r.details).bind(12, *publicId).run()) return std::nullopt;
    return publicId;
}

std::optional<std::optional<BattleReportStore::Stored>> BattleReportStore::find(std::string_view publicId,
                                                                                std::string_view universeKey,
                                                                                int world) {
    auto query = db_.cached(
        "SELECT public_id, created, galaxy, system, position, attacker, defender, winner, rounds, details "
        "FROM battle_reports WHERE public_id = ? AND universe_key = ? AND world = ?");
    if (!query) return std::nullopt;
    query->bind(1, publicId).bind(2, universeKey).bind(3, world);
    std::optional<Stored> found;
    bool read = query->forEachRow([&](const Statement& row) {
        found = Stored{row.columnText(0),
                       row.columnInt(1),
                       static_cast<int>(row.columnInt(2)),
                       static_cast<int>(row.columnInt(3)),
                       static_cast<int>(row.columnInt(4)),
                       row.columnText(5),
                       row.columnText(6),
                       row.columnText(7),
                       static_cast<int>(row.columnInt(8)),
                       row.columnText(9)};
    });
    if (!read) return std::nullopt;
    // An id that matched no row leaves found empty. Returning it fills the outer optional with
    // that empty inner one, which keeps it apart from the failure above.
    return found;
}

}  // namespace kvs
