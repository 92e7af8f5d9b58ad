/*
 * Writes the consequences of fleet events to the stores: planet stocks, messages, the flight back
 * and scrap fields. The writing methods return false when a store call fails. Having nothing to
 * do, as with an ownerless planet, account 0 or no scrap, counts as success, so callers need no
 * test of their own for it.
 */
#include "server/rules/FleetEffects.h"

#include <algorithm>

#include "server/rules/Catalogue.h"
#include "server/rules/PlanetStatus.h"
#include "server/stores/GalaxyStore.h"
#include "server/stores/MessageStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

std::string FleetEffects::coords(const FleetStore::Position& p) {
    return std::to_string(p.galaxy) + ":" + std::to_string(p.system) + ":" + std::to_string(p.position);
}

bool FleetEffects::changeStock(std::int64_t planetId, double metal, double crystal, double gas, double scrap,
                               std::int64_t at) {
    PlanetStore planets(db_);
    auto found = planets.producing(planetId);
    if (!found) return false;
    // A planet that is not found or has no owner takes no change, which is not a failure.
    if (!*found || (*found)->accountId == 0) return true;
    const PlanetStore::Planet& planet = (*found)->planet;
    auto ecology = ScienceStore(db_).level((*found)->accountId, Catalogue::ecology);
    if (!ecology) return false;
    // Production is worked out from settledAt on, so a moment before it is moved up to it; the
    // same moment is stored with the new stocks.
    std::int64_t when = std::max(at, planet.settledAt);
    PlanetStock stock = PlanetStatus(planet, *ecology, when).stock();
    // Taking too much ends at 0 without an error: 300 metal and -500 leave 0. Whoever must not
    // overdraw checks first, as FleetOrder::check does.
    stock.metal = std::max(0.0, stock.metal + metal);
    stock.crystal = std::max(0.0, stock.crystal + crystal);
    stock.gas = std::max(0.0, stock.gas + gas);
    return planets.setStock(planetId, stock, std::max(0.0, planet.scrap + scrap), when);
}

bool FleetEffects::note(std::int64_t accountId, int folder, const std::string& subject,
                        const std::string& text, const std::string& full, std::int64_t at) {
    if (accountId == 0) return true;
    return MessageStore(db_).add(accountId, {folder, subject, text, full}, at);
}

bool FleetEffects::turnHome(const FleetStore::Fleet& fleet, std::int64_t at) {
    // Departed at 1000 and due at 1600, a fleet turned at 1700 is home at 2300.
    std::int64_t oneWay = std::max<std::int64_t>(1, fleet.arriveAt - fleet.departAt);
    return FleetStore(db_).setState(fleet.id, "returning", fleet.arriveAt, at + oneWay);
}

bool FleetEffects::addDebris(std::string_view universeKey, int world, const FleetStore::Position& at,
                             std::int64_t scrap, std::int64_t now) {
    if (scrap <= 0) return true;
    GalaxyStore galaxy(db_);
    auto field = galaxy.objectAt(universeKey, world, at.galaxy, at.system, at.position, "scrap");
    if (!field) return false;
    GalaxyStore::Object o;
    if (*field) {
        o = **field;
        o.scrap += scrap;
    } else {
        o.galaxy = at.galaxy;
        o.system = at.system;
        o.position = at.position;
        o.type = "scrap";
        o.scrap = scrap;
    }
    o.lastChange = now;
    o.nextChange = now + scrapFieldSeconds;
    // GalaxyObjects::settle removes a field once this has passed, so new debris also prolongs the
    // scrap already there.
    o.leavingAt = now + scrapFieldSeconds;
    return *field ? galaxy.update(o) : galaxy.insert(universeKey, world, o);
}

}  // namespace kvs
