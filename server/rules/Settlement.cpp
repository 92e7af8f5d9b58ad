#include "server/rules/Settlement.h"

#include "server/rules/DailyCapsules.h"
#include "server/rules/ExpiredRows.h"
#include "server/rules/FleetArrivals.h"
#include "server/rules/GalaxyObjects.h"
#include "server/rules/ProcessEngine.h"
#include "server/rules/RaidSchedule.h"
#include "server/stores/DueEventStore.h"
#include "server/stores/RecyclingStore.h"
#include "server/stores/RepairStore.h"

namespace kvs {

namespace {

using Step = bool (*)(Database&, const Settlement::Scope&);

constexpr Step steps[] = {
    // Fleets first: before each fleet event the queues (a process before a fleet at the same second)
    // and the galaxy's objects are brought up to its moment; then the queues up to now.
    [](Database& db, const Settlement::Scope& s) {
        return FleetArrivals(db).settle(s.universeKey, s.world, s.now);
    },
    [](Database& db, const Settlement::Scope& s) {
        return ProcessEngine::settleWorld(db, s.universeKey, s.world, s.now);
    },
    [](Database& db, const Settlement::Scope& s) {
        return RaidSchedule(db).settle(s.universeKey, s.world, s.now);
    },
    [](Database& db, const Settlement::Scope& s) {
        return GalaxyObjects(db).settle(s.universeKey, s.world, s.now);
    },
    // Recycling batches left uncollected a day after they were ready, and repair batches past their
    // 72 hours, are gone: no question finds them any more, so their rows go whichever world they are
    // of, a bounded number at a time (what is left is still due for the next request).
    [](Database& db, const Settlement::Scope& s) {
        return RecyclingStore(db).dropAllExpired(s.now, ExpiredRows::rowsPerSweep).has_value();
    },
    [](Database& db, const Settlement::Scope& s) {
        return RepairStore(db).removeAllExpired(s.now, ExpiredRows::rowsPerSweep).has_value();
    },
    [](Database& db, const Settlement::Scope& s) { return DailyCapsules(db).grant(s.accountId, s.now); },
};

}  // namespace

std::optional<bool> Settlement::due(const Scope& scope) {
    // One statement of index probes for the world's events, one for the caller's daily grant.
    auto world = DueEventStore(db_).anyDue(scope.universeKey, scope.world, RaidSchedule::mission, scope.now);
    if (!world || *world) return world;
    return DailyCapsules(db_).due(scope.accountId, scope.now);
}

bool Settlement::settle(const Scope& scope) {
    for (Step step : steps) {
        if (!step(db_, scope)) return false;
    }
    return true;
}

}  // namespace kvs
