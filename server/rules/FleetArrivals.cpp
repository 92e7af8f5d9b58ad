/*
 * Carries due fleet events into the world: settle takes the earliest one, brings the world up to
 * its moment and hands the fleet to arrive, to the end of its stay or to comeHome. arrive picks a
 * handler by mission, and the handlers here either remove the fleet row or give it a new state, so
 * that a later pass finds its next event. They share nothing but the database behind db_ and work
 * at the event's own time, not at now. False means a database failure; nothing written before it
 * is undone here.
 */
#include "server/rules/FleetArrivals.h"

#include <algorithm>
#include <string>

#include "server/rules/Catalogue.h"
#include "server/rules/FleetBattle.h"
#include "server/rules/FleetEffects.h"
#include "server/rules/FleetFlight.h"
#include "server/rules/FleetOrder.h"
#include "server/rules/GalaxyObjects.h"
#include "server/rules/PlanetStatus.h"
#include "server/rules/ProcessEngine.h"
#include "server/rules/RaidSchedule.h"
#include "server/stores/GalaxyStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

namespace {

using Effects = FleetEffects;

std::string cargoText(std::int64_t metal, std::int64_t crystal, std::int64_t gas) {
    return std::to_string(metal) + " metal, " + std::to_string(crystal) + " crystal and " +
           std::to_string(gas) + " gas";
}

}  // namespace

// True means that no fleet event up to now is left; false that a read or write failed, possibly
// after earlier events were written. An applied event must move its fleet on: a row left due at
// the same moment would be picked again without end.
bool FleetArrivals::settle(std::string_view universeKey, int world, std::int64_t now) {
    FleetStore fleets(db_);
    GalaxyObjects objects(db_);
    // One event at a time, earliest first: an event changes what a later one finds (a planet
    // founded, a field harvested, loot taken). Before it is applied, the queues deliver what they
    // finish by then (ships trained in time defend) and the galaxy's objects move, regrow and leave
    // up to its moment.
    for (;;) {
        // Asked afresh on each pass, as one fleet can have several events within one call: sent at
        // 0, arriving at 600 and home at 1200, it is met twice when now is 2000. The outer
        // optional is empty on failure, the inner one when nothing is due.
        auto next = fleets.nextDue(universeKey, world, now);
        if (!next) return false;
        if (!*next) return true;
        const FleetStore::Fleet& fleet = **next;
        // A holding fleet leaves one outward flight before returnAt. Departed at 0, arrived at 600
        // and due home at 4800, it leaves at 4800 - (600 - 0) = 4200.
        std::int64_t at = fleet.state == "outbound"  ? fleet.arriveAt
                          : fleet.state == "holding" ? fleet.returnAt - (fleet.arriveAt - fleet.departAt)
                                                     : fleet.returnAt;
        auto processesDue = ProcessEngine::due(db_, universeKey, world, at);
        if (!processesDue || (*processesDue && !ProcessEngine::settleWorld(db_, universeKey, world, at)))
            return false;
        auto objectsDue = objects.due(universeKey, world, at);
        auto ships = fleets.ships(fleet.id);
        if (!objectsDue || !ships) return false;
        if (*objectsDue && !objects.settle(universeKey, world, at)) return false;
        // Any state other than outbound and holding counts as the way home, here as in the choice
        // of at above; a new state needs a branch in both places.
        bool done = fleet.state == "outbound"  ? arrive(universeKey, world, fleet, *ships)
                    : fleet.state == "holding" ? Effects(db_).turnHome(fleet, at)
                                               : comeHome(fleet, *ships);
        if (!done) return false;
    }
}

// Unloads the fleet at its home planet and deletes its row. The cargo goes first: changeStock
// brings production up to returnAt, and the ships are added after that.
bool FleetArrivals::comeHome(const FleetStore::Fleet& fleet, const std::vector<FleetStore::Ships>& ships) {
    PlanetStore planets(db_);
    Effects effects(db_);
    // A fleet with planet id 0 has no home to unload at: it skips stock, ships and message, and
    // just its row goes.
    if (fleet.planetId != 0) {
        if (!effects.changeStock(fleet.planetId, static_cast<double>(fleet.metal),
                                 static_cast<double>(fleet.crystal), static_cast<double>(fleet.gas),
                                 static_cast<double>(fleet.scrap), fleet.returnAt))
            return false;
        for (const auto& entry : ships)
            if (!planets.changeShips(fleet.planetId, entry.shipId, entry.count)) return false;
        std::string back = "Your " + fleet.mission + " fleet is back from " + Effects::coords(fleet.to);
        bool empty = fleet.metal == 0 && fleet.crystal == 0 && fleet.gas == 0 && fleet.scrap == 0;
        std::string full = empty ? back + "."
                                 : back + " with " + std::to_string(fleet.metal) + " metal, " +
                                       std::to_string(fleet.crystal) + " crystal, " +
                                       std::to_string(fleet.gas) + " gas and " + std::to_string(fleet.scrap) +
                                       " scrap.";
        if (!effects.note(fleet.accountId, fleetFolder, "Fleet back home", back + ".", full, fleet.returnAt))
            return false;
    }
    return FleetStore(db_).remove(fleet.id);
}

// Returns what the mission's handler returns. Battles, deliveries, colonies and harvests settle
// the fleet's further way themselves, while spy leaves the turn home to this method.
bool FleetArrivals::arrive(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                           const std::vector<FleetStore::Ships>& ships) {
    const std::string& m = fleet.mission;
    FleetBattle battle(db_);
    if (m == "attack" || m == "pirate") return battle.atPlanet(universeKey, world, fleet, ships);
    if (m == "renegadesAttack") return battle.atRenegades(universeKey, world, fleet, ships);
    if (m == "espionage" || m == "renegadesEspionage")
        return spy(universeKey, world, fleet) && Effects(db_).turnHome(fleet, fleet.arriveAt);
    if (m == "colonise") return colonise(universeKey, world, fleet, ships);
    if (m == "astroploatation" || m == "recycle") return harvest(universeKey, world, fleet, ships);
    // Sun support stays at the sun until one flight before it is due home.
    if (m == "sunSupport")
        return FleetStore(db_).setState(fleet.id, "holding", fleet.arriveAt, fleet.returnAt);
    if (m == "transport" || m == "station") return deliver(universeKey, world, fleet, ships);
    // A space trip only flies out and back.
    return FleetStore(db_).setState(fleet.id, "returning", fleet.arriveAt, fleet.returnAt);
}

// Unloads the cargo at the target and then decides about the ships: a station fleet at a planet of
// its sender stays and loses its row, any other flies home empty.
bool FleetArrivals::deliver(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                            const std::vector<FleetStore::Ships>& ships) {
    PlanetStore planets(db_);
    Effects effects(db_);
    const std::string& m = fleet.mission;
    auto target = planets.at(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position);
    if (!target) return false;
    // The planet may be gone by now. The fleet then keeps its cargo, which comeHome puts back into
    // the home stock.
    if (!*target) return effects.turnHome(fleet, fleet.arriveAt);
    std::int64_t planetId = (*target)->planetId;
    if (!effects.changeStock(planetId, static_cast<double>(fleet.metal), static_cast<double>(fleet.crystal),
                             static_cast<double>(fleet.gas), static_cast<double>(fleet.scrap),
                             fleet.arriveAt))
        return false;
    std::string at = Effects::coords(fleet.to);
    std::string cargo = cargoText(fleet.metal, fleet.crystal, fleet.gas);
    if (!effects.note((*target)->accountId, fleetFolder, "Fleet arrived",
                      "A " + m + " fleet arrived at " + at + ".",
                      "A " + m + " fleet arrived at " + at + " with " + cargo + ".", fleet.arriveAt))
        return false;
    if ((*target)->accountId != fleet.accountId &&
        !effects.note(fleet.accountId, fleetFolder, "Cargo delivered",
                      "Your " + m + " fleet delivered its cargo at " + at + ".",
                      "Your " + m + " fleet delivered " + cargo + " at " + at + ".", fleet.arriveAt))
        return false;
    // Stationed ships join the planet, which must still be the sender's.
    if (m == "station" && (*target)->accountId == fleet.accountId) {
        for (const auto& entry : ships)
            if (!planets.changeShips(planetId, entry.shipId, entry.count)) return false;
        return FleetStore(db_).remove(fleet.id);
    }
    // The cargo is zeroed before the turn, or comeHome would book at home what the target has
    // already received. turnHome works out a new return time, which a station fleet needs:
    // FleetOrder sends it off with returnAt 0.
    return FleetStore(db_).setCargo(fleet.id, 0, 0, 0, 0) && effects.turnHome(fleet, fleet.arriveAt);
}

// Writes the espionage report to the sender and neither moves the fleet nor tells the target's
// owner. An empty position still gives a report that says so.
bool FleetArrivals::spy(std::string_view universeKey, int world, const FleetStore::Fleet& fleet) {
    std::string at = Effects::coords(fleet.to);
    std::string text;
    if (fleet.mission == "renegadesEspionage") {
        auto base = GalaxyStore(db_).objectAt(universeKey, world, fleet.to.galaxy, fleet.to.system,
                                              fleet.to.position, "renegade");
        if (!base) return false;
        text = *base
                   ? "Renegade base at " + at + ": " + std::to_string((*base)->strength) + " Rogue Fighters."
                   : "No renegade base was found at " + at + ".";
    } else {
        PlanetStore planets(db_);
        auto target = planets.at(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position);
        if (!target) return false;
        text = "No planet was found at " + at + ".";
        if (*target) {
            // The report needs the whole planet, so the owner's planets are read and searched for
            // its id. Ecology is the owner's level, espionage the sender's.
            auto all = planets.ofAccount((*target)->accountId);
            auto ecology = ScienceStore(db_).level((*target)->accountId, Catalogue::ecology);
            auto espionage = ScienceStore(db_).level(fleet.accountId, espionageScience);
            if (!all || !ecology || !espionage) return false;
            for (const auto& planet : *all) {
                if (planet.id != (*target)->planetId) continue;
                // The stock is worked out for the arrival, without writing it back. The later of
                // the two times is taken, so that a planet settled at 1000 is not worked out for
                // an arrival at 900.
                PlanetStock stock =
                    PlanetStatus(planet, *ecology, std::max(fleet.arriveAt, planet.settledAt)).stock();
                text = "Planet " + planet.name + " at " + at + ": " +
                       std::to_string(static_cast<std::int64_t>(stock.metal)) + " metal, " +
                       std::to_string(static_cast<std::int64_t>(stock.crystal)) + " crystal, " +
                       std::to_string(static_cast<std::int64_t>(stock.gas)) + " gas.";
                if (*espionage < 2) continue;
                text += " Ships:";
                for (const auto& [id, n] : planet.shipsAtHome)
                    if (const auto* ship = Catalogue::ship(id))
                        text += " " + std::string(ship->name) + " " + std::to_string(n);
                text += ". Defences:";
                for (const auto& [id, n] : planet.defences)
                    if (const auto* defence = Catalogue::defence(id); defence && n > 0)
                        text += " " + std::string(defence->name) + " " + std::to_string(n);
                text += ".";
            }
        }
    }
    return Effects(db_).note(fleet.accountId, fleetFolder, "Espionage report " + at, text, text,
                             fleet.arriveAt);
}

// Founds the colony, or reports why it cannot and sends the fleet home whole, the colony ship and
// the cargo included.
bool FleetArrivals::colonise(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                             const std::vector<FleetStore::Ships>& ships) {
    PlanetStore planets(db_);
    Effects effects(db_);
    std::string at = Effects::coords(fleet.to);
    // The position and the planet limit are checked again: another fleet may have been first.
    auto free = FleetOrder(db_).positionFree(universeKey, world, fleet.to);
    auto room = FleetOrder(db_).roomForPlanet(fleet.accountId);
    if (!free || !room) return false;
    if (!*free || !*room) {
        std::string why = !*free
                              ? "The position " + at + " was taken when the colony ship arrived."
                              : "The colony ship reached " + at + ", but you own as many planets as you may.";
        return effects.note(fleet.accountId, fleetFolder, "Colonisation failed", why, why, fleet.arriveAt) &&
               effects.turnHome(fleet, fleet.arriveAt);
    }
    PlanetStore::NewPlanet planet;
    planet.accountId = fleet.accountId;
    planet.universeKey = universeKey;
    planet.world = world;
    planet.galaxy = fleet.to.galaxy;
    planet.system = fleet.to.system;
    planet.position = fleet.to.position;
    planet.name = "Colony";
    // Spreads the pictures over 1 to 20 by fleet id: fleet 45 gets 1 + 45 % 20 = 6.
    planet.picture = 1 + static_cast<int>(fleet.id % 20);
    planet.stock = {500, 500, 0, 100};
    planet.nextRaidAt = fleet.arriveAt + RaidSchedule::interval;
    auto id = planets.insert(planet, fleet.arriveAt);
    if (!id) return false;
    // The colony ship is used up; the fleet's other ships and its cargo stay at the new colony.
    for (const auto& entry : ships) {
        // One colony ship gives 0 and adds nothing; three of them would leave two. FleetOrder
        // launches colonise with exactly one ship, so usually nothing is left to add.
        std::int64_t n = entry.shipId == FleetOrder::colonyShip ? entry.count - 1 : entry.count;
        if (n > 0 && !planets.changeShips(*id, entry.shipId, n)) return false;
    }
    if (!effects.changeStock(*id, static_cast<double>(fleet.metal), static_cast<double>(fleet.crystal),
                             static_cast<double>(fleet.gas), static_cast<double>(fleet.scrap),
                             fleet.arriveAt))
        return false;
    std::string text = "A colony was founded at " + at + ".";
    return effects.note(fleet.accountId, fleetFolder, "New colony", text, text, fleet.arriveAt) &&
           FleetStore(db_).remove(fleet.id);
}

// Fills the fleet's free room from the object at the target, writes back what is left and sends
// the fleet home. Where nothing is found it still reports, with 0 gas and 0 scrap.
bool FleetArrivals::harvest(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                            const std::vector<FleetStore::Ships>& ships) {
    GalaxyStore galaxy(db_);
    bool asteroid = fleet.mission == "astroploatation";
    auto object = galaxy.objectAt(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position,
                                  asteroid ? "asteroid" : "scrap");
    if (!object) return false;
    // Recyclers at a renegade base gather the debris it holds.
    if (!*object && !asteroid) {
        object = galaxy.objectAt(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position,
                                 "renegade");
        if (!object) return false;
    }
    // Free room is the capacity less what is already aboard, and at least 0. The floor also keeps
    // the clamps below valid, since std::clamp needs a lower bound that is not above the upper
    // one.
    std::int64_t space = std::max<std::int64_t>(
        0, FleetFlight::cargo(ships) - fleet.metal - fleet.crystal - fleet.gas - fleet.scrap);
    std::int64_t gas = 0, scrap = 0;
    if (*object) {
        GalaxyStore::Object o = **object;
        // Gas is taken from asteroids alone and comes first; scrap gets the room left over. With
        // 1000 free, an asteroid of 700 gas and 500 scrap yields 700 gas and 300 scrap, and keeps
        // 200 scrap.
        gas = asteroid ? std::clamp(o.gas, std::int64_t{0}, space) : 0;
        scrap = std::clamp(o.scrap, std::int64_t{0}, space - gas);
        o.gas -= gas;
        o.scrap -= scrap;
        o.lastChange = fleet.arriveAt;
        // An emptied scrap field is deleted, while an emptied asteroid or renegade base stays as
        // an object.
        bool emptyField = o.type == "scrap" && o.scrap <= 0;
        if (!(emptyField ? galaxy.remove(o.id) : galaxy.update(o))) return false;
    }
    std::string at = Effects::coords(fleet.to);
    std::string text = "Your " + fleet.mission + " fleet took " + std::to_string(gas) + " gas and " +
                       std::to_string(scrap) + " scrap at " + at + ".";
    Effects effects(db_);
    return effects.note(fleet.accountId, fleetFolder, "Harvest at " + at, text, text, fleet.arriveAt) &&
           FleetStore(db_).setCargo(fleet.id, fleet.metal, fleet.crystal, fleet.gas + gas,
                                    fleet.scrap + scrap) &&
           effects.turnHome(fleet, fleet.arriveAt);
}

}  // namespace kvs
