/*
 * Walks one fixed table of event kinds, either to ask whether something has come due or to carry
 * it out. due() goes through the table until a step answers yes or fails, and settle() runs the
 * table from top to bottom. The steps share no state here beyond the database and the scope, which
 * holds the same now for each of them, so all are settled up to one moment.
 */
#include "server/rules/Settlement.h"

#include "server/rules/DailyCapsules.h"
#include "server/rules/FleetArrivals.h"
#include "server/rules/GalaxyObjects.h"
#include "server/rules/ProcessEngine.h"
#include "server/rules/RaidSchedule.h"
#include "server/stores/RecyclingStore.h"
#include "server/stores/RepairStore.h"

namespace kvs {

namespace {

// One kind of event in two halves that must agree on what counts as due. They are plain function
// pointers, so the lambdas in the table cannot capture anything and get the database and scope as
// arguments.
struct Step {
    std::optional<bool> (*due)(Database&, const Settlement::Scope&);
    bool (*settle)(Database&, const Settlement::Scope&);
};

// Both loops follow the order of this table, so moving an entry changes which events take effect
// first.
constexpr Step steps[] = {
    // Fleets first: before each fleet event the queues (a process before a fleet at the same second)
    // and the galaxy's objects are brought up to its moment; then the queues up to now.
    {[](Database& db, const Settlement::Scope& s) {
         return FleetArrivals(db).due(s.universeKey, s.world, s.now);
     },
     [](Database& db, const Settlement::Scope& s) {
         return FleetArrivals(db).settle(s.universeKey, s.world, s.now);
     }},
    {[](Database& db, const Settlement::Scope& s) {
         return ProcessEngine::due(db, s.universeKey, s.world, s.now);
     },
     [](Database& db, const Settlement::Scope& s) {
         return ProcessEngine::settleWorld(db, s.universeKey, s.world, s.now);
     }},
    {[](Database& db, const Settlement::Scope& s) {
         return RaidSchedule(db).due(s.universeKey, s.world, s.now);
     },
     [](Database& db, const Settlement::Scope& s) {
         return RaidSchedule(db).settle(s.universeKey, s.world, s.now);
     }},
    {[](Database& db, const Settlement::Scope& s) {
         return GalaxyObjects(db).due(s.universeKey, s.world, s.now);
     },
     [](Database& db, const Settlement::Scope& s) {
         return GalaxyObjects(db).settle(s.universeKey, s.world, s.now);
     }},
    // Recycling batches left uncollected a day after they were ready, and repair batches past their
    // 72 hours, are gone.
    {[](Database& db, const Settlement::Scope& s) {
         return RecyclingStore(db).anyExpired(s.universeKey, s.world, s.now);
     },
     [](Database& db, const Settlement::Scope& s) {
         return RecyclingStore(db).dropExpired(s.universeKey, s.world, s.now);
     }},
    {[](Database& db, const Settlement::Scope& s) {
         return RepairStore(db).anyExpired(s.universeKey, s.world, s.now);
     },
     [](Database& db, const Settlement::Scope& s) {
         return RepairStore(db).removeExpired(s.universeKey, s.world, s.now);
     }},
    {[](Database& db, const Settlement::Scope& s) { return DailyCapsules(db).due(s.accountId, s.now); },
     [](Database& db, const Settlement::Scope& s) { return DailyCapsules(db).grant(s.accountId, s.now); }},
};

}  // namespace

std::optional<bool> Settlement::due(const Scope& scope) {
    for (const Step& step : steps) {
        auto due = step.due(db_, scope);
        // A failure ends the search, since treating it as nothing due would let the request run on
        // an unsettled world.
        if (!due) return std::nullopt;
        // One yes is enough, because settle() runs the whole table anyway; later steps are then
        // not asked.
        if (*due) return true;
    }
    return false;
}

bool Settlement::settle(const Scope& scope) {
    for (const Step& step : steps) {
        // Steps run without asking their due half again, so each settle half must cope with having
        // nothing to do. A failure stops here with the earlier steps' writes already made, which
        // is why the caller has to roll back.
        if (!step.settle(db_, scope)) return false;
    }
    return true;
}

}  // namespace kvs
