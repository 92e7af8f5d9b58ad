#include "server/seed/DemoEconomy.h"

#include "server/rules/ItemRules.h"
#include "server/rules/ProcessEngine.h"
#include "server/stores/EconomyStore.h"

namespace kvs {

bool DemoEconomy::build(Database& db, std::int64_t accountId, std::string_view universeKey, int world,
                        std::int64_t now) {
    EconomyStore store(db);
    ProcessEngine engine(db);
    if (!engine.load(accountId, universeKey, world)) return false;
    ProcessEngine::Planet* home = engine.firstPlanet();
    if (!home) return false;
    // A Starport level 1 counts in the points like everything else the estate has.
    std::int64_t starport = ItemRules::sum(ItemRules::buildingCost(ItemRules::starport, 0));
    if (!store.setBuilding(home->id, ItemRules::starport, 1) ||
        !store.adjust(accountId, 0, upgradePoints, starport) ||
        !store.setPremiumUntil(accountId, now + premiumSeconds))
        return false;
    if (!engine.load(accountId, universeKey, world)) return false;
    auto underWay = engine.orderBuilding(engine.firstPlanet()->id, buildingUnderWay, now);
    return underWay.kind == ProcessEngine::Result::ok && engine.flush();
}

}  // namespace kvs
