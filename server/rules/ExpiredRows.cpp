#include "server/rules/ExpiredRows.h"

#include "server/rules/SessionLife.h"
#include "server/rules/SweepSchedule.h"
#include "server/stores/RecyclingStore.h"
#include "server/stores/RepairStore.h"
#include "server/stores/SessionStore.h"

namespace kvs {

bool ExpiredRows::sweepIfDue(SweepSchedule& schedule, const SessionLife& sessions, std::int64_t now) {
    if (!schedule.claim(now)) return true;
    return SessionStore(db_).removeUnusedSince(sessions.cutoff(now)) &&
           RecyclingStore(db_).dropAllExpired(now) && RepairStore(db_).removeAllExpired(now);
}

}  // namespace kvs
