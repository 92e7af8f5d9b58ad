/*
 * Turns the losses of one unit kind into a stored repair batch. fromLosses() looks up the unit's
 * cost in the catalogue, takes the repairable share, prices it and inserts one batch that carries
 * its own expiry time. Kinds are told apart by the texts in RepairStore, and an id is looked up
 * only within its kind.
 */
#include "server/rules/RepairBatches.h"

#include <spdlog/spdlog.h>

#include "server/rules/Catalogue.h"
#include "server/stores/RepairStore.h"

namespace kvs {

namespace {

// The metal + crystal + gas of one unit; 0 for an unknown one.
std::int64_t unitCost(std::string_view unitKind, int unitId) {
    const Catalogue::Cost* cost = nullptr;
    if (unitKind == RepairStore::ship) {
        if (const auto* ship = Catalogue::ship(unitId)) cost = &ship->cost;
    } else if (unitKind == RepairStore::defence) {
        if (const auto* defence = Catalogue::defence(unitId)) cost = &defence->cost;
    }
    // The pointer stays null for an unknown kind as well as an unknown id, and fromLosses() takes
    // the 0 as its error sign.
    return cost ? cost->metal + cost->crystal + cost->gas : 0;
}

}  // namespace

// The total is divided once, not per unit: 3 units of 15,000 cost 1 + 45,000 / 20,000 = 3 credits.
std::int64_t RepairBatches::price(std::int64_t count, std::int64_t cost) { return 1 + count * cost / 20000; }

std::string_view RepairBatches::unitName(std::string_view unitKind, int unitId) {
    if (unitKind == RepairStore::ship)
        if (const auto* ship = Catalogue::ship(unitId)) return ship->name;
    if (unitKind == RepairStore::defence)
        if (const auto* defence = Catalogue::defence(unitId)) return defence->name;
    return {};
}

bool RepairBatches::fromLosses(std::int64_t accountId, std::int64_t planetId, std::string_view unitKind,
                               int unitId, std::int64_t lost, std::int64_t now) {
    std::int64_t cost = unitCost(unitKind, unitId);
    if (cost == 0) {
        spdlog::error("repair: no unit {} {} to repair", unitKind, unitId);
        return false;
    }
    // Multiplying first keeps the fraction until the end: 3 lost give 90 / 100 = 0, 4 lost give 1.
    std::int64_t count = lost * repairedPercent / 100;
    // Too few losses are a success with nothing to store, so the caller does not take them for a
    // failure.
    if (count <= 0) return true;
    RepairStore::Batch batch;
    batch.accountId = accountId;
    batch.planetId = planetId;
    batch.unitKind = std::string(unitKind);
    batch.unitId = unitId;
    batch.count = count;
    batch.credits = price(count, cost);
    batch.created = now;
    batch.expiresAt = now + lastsSeconds;
    return RepairStore(db_).insert(batch).has_value();
}

}  // namespace kvs
