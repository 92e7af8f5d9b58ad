/*
 * Reads one account's queue entries of one kind from `processes`. An account with none gets an
 * empty vector; nullopt is kept for a failure.
 */
#include "server/stores/ProcessStore.h"

#include "server/db/Database.h"

namespace kvs {

std::optional<std::vector<ProcessStore::Process>> ProcessStore::queue(std::int64_t accountId,
                                                                      std::string_view kind,
                                                                      std::int64_t planetId) {
    // The planet id is bound twice: 0 makes the first test true for every row, while 7 leaves only
    // rows of planet 7. Entries with equal start times follow their id.
    auto query = db_.cached(
        "SELECT id, item_id, planet_id, level, count, start_at, end_at FROM processes "
        "WHERE account_id = ? AND kind = ? AND (? = 0 OR planet_id = ?) ORDER BY start_at, id");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, kind).bind(3, planetId).bind(4, planetId);
    std::vector<Process> processes;
    bool read = query->forEachRow([&](const Statement& row) {
        processes.push_back({row.columnInt(0), row.columnInt(1), row.columnInt(2), row.columnInt(3),
                             row.columnInt(4), row.columnInt(5), row.columnInt(6)});
    });
    if (!read) return std::nullopt;
    return processes;
}

}  // namespace kvs
