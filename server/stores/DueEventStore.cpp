/*
 * Builds one SELECT of seven EXISTS tests joined by OR and hands back its single 0 or 1. The
 * due-time expressions come from DueTimes, which the fleet and process stores use in their own
 * queries too, so this check and those fetches judge by the same time.
 */
#include "server/stores/DueEventStore.h"

#include <string>

#include "server/db/Database.h"
#include "server/db/DueTimes.h"

namespace kvs {

std::optional<bool> DueEventStore::anyDue(std::string_view universeKey, int world,
                                          std::string_view raidMission, std::int64_t now) {
    // Every branch is the start of an index range: fleets_due_at, processes_due_at, fleets_due (the
    // raids), planets_raid_due, galaxy_objects_due_at, recycling_drops, repair_expiries.
    static const std::string sql =
        std::string(
            "SELECT EXISTS (SELECT 1 FROM fleets WHERE universe_key = ?1 AND world = ?2 AND account_id IS "
            "NOT NULL AND ") +
        DueTimes::fleet +
        " <= ?3) OR EXISTS (SELECT 1 FROM processes WHERE universe_key = ?1 AND world = ?2 AND " +
        DueTimes::process +
        " <= ?3) OR EXISTS (SELECT 1 FROM fleets WHERE universe_key = ?1 AND world = ?2 AND state = "
        "'outbound' AND "
        "arrive_at <= ?3 AND mission = ?4) OR EXISTS (SELECT 1 FROM planets WHERE universe_key = ?1 AND "
        "world = ?2 "
        "AND next_raid_at <= ?3) OR EXISTS (SELECT 1 FROM galaxy_objects WHERE universe_key = ?1 AND world = "
        "?2 AND " +
        DueTimes::galaxyObject +
        " <= ?3) OR EXISTS (SELECT 1 FROM recycling_batches WHERE drop_at <= ?3) OR EXISTS (SELECT 1 FROM "
        "repair_batches WHERE expires_at <= ?3)";
    auto query = db_.cached(sql);
    if (!query) return std::nullopt;
    // The numbered parameters let each value be bound once though several tests use it.
    query->bind(1, universeKey).bind(2, world).bind(3, now).bind(4, raidMission);
    bool due = false;
    // A SELECT of EXISTS yields exactly one row, so the callback sets the answer once and a false
    // here means failure, not "nothing due".
    if (!query->forEachRow([&](const Statement& row) { due = row.columnInt(0) != 0; })) return std::nullopt;
    return due;
}

}  // namespace kvs
