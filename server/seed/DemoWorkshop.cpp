/*
 * Fills the demo player's recycling plant and repair dock with rows whose times lie in the past,
 * so that they look like work begun before the first login. The planets are read first, then
 * scrap, recycling batches and repair batches are written from the two tables below. Prices,
 * yields and durations come from the rules code, so the seeded rows follow the rules when those
 * change.
 */
#include "server/seed/DemoWorkshop.h"

#include "server/rules/Catalogue.h"
#include "server/rules/Recycling.h"
#include "server/rules/RepairBatches.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/RecyclingStore.h"
#include "server/stores/RepairStore.h"

namespace kvs {

namespace {

constexpr std::int64_t hour = 3600;

struct SeedBatch {
    Recycling::Order order;
    // How long before the seeding it started.
    std::int64_t startedAgo;
};

// With a level 1 plant: 1,000 scrap takes 10 hours (ready 10 hours ago), 600 takes 6 (5 to go).
constexpr SeedBatch batches[] = {{{1000, 50, 30, 20}, 20 * hour}, {{600, 40, 40, 20}, 1 * hour}};

struct SeedRepair {
    std::size_t planet;  // index among the player's planets, oldest first
    const char* kind;
    int unitId;
    std::int64_t count;
};

// The planet numbers are subscripts into the account's planets, and build() checks for at least
// two of them. A row with a higher number needs that check raised too.
constexpr SeedRepair repairs[] = {
    {0, RepairStore::ship, 3, 6},     // Rogue Fighters of the homeworld
    {0, RepairStore::defence, 1, 2},  // Ballistic Turrets of the homeworld
    {1, RepairStore::ship, 1, 1},     // a Cargo Ship that was calling at Forge Reach
};

}  // namespace

bool DemoWorkshop::build(Database& db, std::int64_t accountId, std::int64_t now) {
    PlanetStore planets(db);
    auto owned = planets.ofAccount(accountId);
    if (!owned || owned->size() < 2) return false;
    const PlanetStore::Planet& home = owned->front();
    // Passes the stock and settling time back as they were read, so that only the scrap changes
    // and the stocks raised by DemoEconomy are kept.
    if (!planets.setStock(home.id, home.stock, homeScrap, home.settledAt)) return false;

    RecyclingStore recycling(db);
    for (const SeedBatch& seed : batches) {
        Recycling::Yield yield = Recycling::yieldOf(seed.order);
        RecyclingStore::Batch batch;
        batch.accountId = accountId;
        batch.planetId = home.id;
        batch.scrap = seed.order.scrap;
        batch.metal = yield.metal;
        batch.crystal = yield.crystal;
        batch.gas = yield.gas;
        batch.startAt = now - seed.startedAgo;
        // The 1 is the plant's level and must match the Recycling Plant that the estate builds, or
        // the ready times would not fit the plant the player sees.
        batch.readyAt = batch.startAt + Recycling::seconds(seed.order.scrap, 1);
        batch.dropAt = batch.readyAt + Recycling::waitsSeconds;
        if (!recycling.insert(batch)) return false;
    }

    RepairStore dock(db);
    for (const SeedRepair& seed : repairs) {
        // The kind is a C string, so it is wrapped in a string_view to compare the text and not
        // the addresses. Each unit id must exist in the catalogue for its kind, as the entry found
        // is used directly.
        const Catalogue::Cost& cost = std::string_view(seed.kind) == RepairStore::ship
                                          ? Catalogue::ship(seed.unitId)->cost
                                          : Catalogue::defence(seed.unitId)->cost;
        RepairStore::Batch batch;
        batch.accountId = accountId;
        batch.planetId = (*owned)[seed.planet].id;
        batch.unitKind = seed.kind;
        batch.unitId = seed.unitId;
        batch.count = seed.count;
        // The price starts from the cost of one unit with its three resources added together; the
        // count is passed separately.
        batch.credits = RepairBatches::price(seed.count, cost.metal + cost.crystal + cost.gas);
        batch.created = now - 6 * hour;
        batch.expiresAt = batch.created + RepairBatches::lastsSeconds;
        if (!dock.insert(batch)) return false;
    }
    return true;
}

}  // namespace kvs
