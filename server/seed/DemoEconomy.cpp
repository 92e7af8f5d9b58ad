/*
 * Builds the demo homeworld up in two ways: levels, stocks, points and premium time are written
 * straight through the store, while the last upgrade is ordered through the process engine. The
 * engine is loaded once to read the homeworld and again after the store's writes, so that the
 * order is made against the raised levels and stocks. A failing step returns false and leaves the
 * undoing to the caller's transaction.
 */
#include "server/seed/DemoEconomy.h"

#include <algorithm>

#include "server/rules/ItemRules.h"
#include "server/rules/ProcessEngine.h"
#include "server/stores/EconomyStore.h"

namespace kvs {

namespace {

struct Raise {
    int building;
    int level;
};

// A Starport for the upgrades, and stores large enough for a shipyard's orders.
constexpr Raise raises[] = {
    {ItemRules::starport, 1}, {Catalogue::metalStorage, 5}, {Catalogue::mineralStorage, 3}};
constexpr double stockMetal = 80000, stockCrystal = 30000, stockGas = 8000;

}  // namespace

bool DemoEconomy::build(Database& db, std::int64_t accountId, std::string_view universeKey, int world,
                        std::int64_t now) {
    EconomyStore store(db);
    ProcessEngine engine(db);
    if (!engine.load(accountId, universeKey, world)) return false;
    ProcessEngine::Planet* home = engine.firstPlanet();
    if (!home) return false;
    // The buildings count in the points like everything else the estate has.
    std::int64_t worth = 0;
    for (const Raise& raise : raises) {
        int from = home->levels.count(raise.building) ? home->levels.at(raise.building) : 0;
        // Adds the cost at each level being left: metal storage standing at 1 and raised to 5 adds
        // those for 1, 2, 3 and 4.
        for (int level = from; level < raise.level; ++level)
            worth += ItemRules::sum(ItemRules::buildingCost(raise.building, level));
        if (!store.setBuilding(home->id, raise.building, std::max(from, raise.level))) return false;
    }
    PlanetStock stock = home->stock;
    stock.metal = std::max(stock.metal, stockMetal);
    stock.crystal = std::max(stock.crystal, stockCrystal);
    stock.gas = std::max(stock.gas, stockGas);
    if (!store.setStock(home->id, stock, home->settledAt) ||
        !store.adjust(accountId, 0, upgradePoints, worth) ||
        !store.setPremiumUntil(accountId, now + premiumSeconds))
        return false;
    if (!engine.load(accountId, universeKey, world)) return false;
    // Asks for the planet again, because `home` came from the first load.
    auto underWay = engine.orderBuilding(engine.firstPlanet()->id, buildingUnderWay, now);
    return underWay.kind == ProcessEngine::Result::ok && engine.flush();
}

}  // namespace kvs
