#include "server/rules/ExpiredRows.h"

#include <optional>

#include "server/rules/SessionLife.h"
#include "server/rules/SweepSchedule.h"
#include "server/stores/SessionStore.h"

namespace kvs {

bool ExpiredRows::sweepIfDue(SweepSchedule& schedule, const SessionLife& sessions, std::int64_t now) {
    if (!schedule.claim(now)) return true;
    // Lapsed recycling and repair batches are the settlement's: their expiry is one of the events
    // every request asks about, so they go with the next request, of whatever world.
    std::optional<int> removed[] = {
        SessionStore(db_).removeUnusedSince(sessions.cutoff(now), rowsPerSweep),
    };
    bool backlog = false;
    for (const auto& count : removed) {
        if (!count) return false;
        backlog = backlog || *count >= rowsPerSweep;
    }
    if (backlog) schedule.dueAgain();
    return true;
}

}  // namespace kvs
