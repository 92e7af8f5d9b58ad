#include "server/rules/FleetArrivals.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/Battle.h"
#include "server/rules/BattleReporting.h"
#include "server/rules/Catalogue.h"
#include "server/rules/FleetFlight.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/PlanetStatus.h"
#include "server/rules/RepairBatches.h"
#include "server/stores/AccountStore.h"
#include "server/stores/GalaxyStore.h"
#include "server/stores/MessageStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/RepairStore.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

namespace {

constexpr int espionageScience = 5;
constexpr int rogueFighter = 3;
constexpr std::int64_t scrapFieldSeconds = 48 * 3600;
constexpr std::int64_t renegadeReturnSeconds = 24 * 3600;

std::string coords(const FleetStore::Position& p) {
    return std::to_string(p.galaxy) + ":" + std::to_string(p.system) + ":" + std::to_string(p.position);
}

Battle::Side shipSide(const std::vector<FleetStore::Ships>& ships) {
    Battle::Side side;
    for (const auto& entry : ships) {
        const Catalogue::Ship* ship = Catalogue::ship(entry.shipId);
        if (!ship || entry.count <= 0) continue;
        side["s" + std::to_string(entry.shipId)] = {entry.count, ship->attack, ship->hull,
                                                    ship->cost.metal + ship->cost.crystal + ship->cost.gas,
                                                    ship->cost.metal + ship->cost.crystal};
    }
    return side;
}

std::vector<FleetStore::Ships> survivingShips(const Battle::Side& side) {
    std::vector<FleetStore::Ships> ships;
    for (const auto& [key, unit] : side)
        if (key[0] == 's' && unit.count > 0) ships.push_back({std::stoi(key.substr(1)), unit.count});
    return ships;
}

// What the report page shows of both sides before and after the fight.
nlohmann::ordered_json battleDetails(const std::string& mission, const Battle::Side& attacker,
                                     const Battle::Side& defender, const Battle::Outcome& outcome) {
    nlohmann::ordered_json details;
    details["mission"] = mission;
    details["attacker_ships"] = Battle::count(attacker);
    details["attacker_survivors"] = Battle::count(outcome.attacker);
    details["defender_units"] = Battle::count(defender);
    details["defender_survivors"] = Battle::count(outcome.defender);
    return details;
}

}  // namespace

std::optional<bool> FleetArrivals::due(std::string_view universeKey, int world, std::int64_t now) {
    return FleetStore(db_).anyDue(universeKey, world, now);
}

bool FleetArrivals::settle(std::string_view universeKey, int world, std::int64_t now) {
    FleetStore fleets(db_);
    // One event at a time, earliest first: an event may make another fleet's event due earlier
    // (a recall) or change what a later fleet finds.
    for (int guard = 0; guard < 100000; ++guard) {
        auto due = fleets.due(universeKey, world, now);
        if (!due) return false;
        if (due->empty()) return true;
        const FleetStore::Fleet& fleet = due->front();
        auto ships = fleets.ships(fleet.id);
        if (!ships) return false;
        bool done = true;
        if (fleet.state == "outbound")
            done = arrive(universeKey, world, fleet, std::move(*ships));
        else if (fleet.state == "holding")
            done = turnHome(fleet, fleet.returnAt);
        else
            done = comeHome(fleet, *ships);
        if (!done) return false;
    }
    return true;
}

bool FleetArrivals::changeStock(std::int64_t planetId, double metal, double crystal, double gas, double scrap,
                                std::int64_t at) {
    PlanetStore planets(db_);
    auto owner = planets.ownerOf(planetId);
    if (!owner) return false;
    if (*owner == 0) return true;
    auto all = planets.ofAccount(*owner);
    auto ecology = ScienceStore(db_).level(*owner, Catalogue::ecology);
    if (!all || !ecology) return false;
    for (const auto& planet : *all) {
        if (planet.id != planetId) continue;
        PlanetStock stock = PlanetStatus(planet, *ecology, std::max(at, planet.settledAt)).stock();
        stock.metal = std::max(0.0, stock.metal + metal);
        stock.crystal = std::max(0.0, stock.crystal + crystal);
        stock.gas = std::max(0.0, stock.gas + gas);
        return planets.setStock(planetId, stock, std::max(0.0, planet.scrap + scrap),
                                std::max(at, planet.settledAt));
    }
    return true;
}

bool FleetArrivals::note(std::int64_t accountId, int folder, const std::string& subject,
                         const std::string& text, const std::string& full, std::int64_t at) {
    if (accountId == 0) return true;
    return MessageStore(db_).add(accountId, {folder, subject, text, full}, at);
}

bool FleetArrivals::turnHome(const FleetStore::Fleet& fleet, std::int64_t at) {
    std::int64_t oneWay = std::max<std::int64_t>(1, fleet.arriveAt - fleet.departAt);
    return FleetStore(db_).setState(fleet.id, "returning", fleet.arriveAt, at + oneWay);
}

bool FleetArrivals::comeHome(const FleetStore::Fleet& fleet, const std::vector<FleetStore::Ships>& ships) {
    PlanetStore planets(db_);
    FleetStore fleets(db_);
    if (fleet.planetId != 0) {
        if (!changeStock(fleet.planetId, static_cast<double>(fleet.metal), static_cast<double>(fleet.crystal),
                         static_cast<double>(fleet.gas), static_cast<double>(fleet.scrap), fleet.returnAt))
            return false;
        for (const auto& entry : ships)
            if (!planets.changeShips(fleet.planetId, entry.shipId, entry.count)) return false;
        if (!note(fleet.accountId, fleetFolder, "Fleet back home",
                  "Your " + fleet.mission + " fleet is back from " + coords(fleet.to) + ".",
                  "Your " + fleet.mission + " fleet is back from " + coords(fleet.to) + " with " +
                      std::to_string(fleet.metal) + " metal, " + std::to_string(fleet.crystal) +
                      " crystal, " + std::to_string(fleet.gas) + " gas and " + std::to_string(fleet.scrap) +
                      " scrap.",
                  fleet.returnAt))
            return false;
    }
    return fleets.remove(fleet.id);
}

bool FleetArrivals::arrive(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                           std::vector<FleetStore::Ships> ships) {
    FleetStore fleets(db_);
    PlanetStore planets(db_);
    const std::string& m = fleet.mission;
    if (m == "attack" || m == "pirate") return fight(universeKey, world, fleet, std::move(ships));
    if (m == "renegadesAttack") return fightRenegades(universeKey, world, fleet, std::move(ships));
    if (m == "espionage" || m == "renegadesEspionage") {
        if (!spy(universeKey, world, fleet)) return false;
        return turnHome(fleet, fleet.arriveAt);
    }
    if (m == "colonise") return colonise(universeKey, world, fleet, ships);
    if (m == "astroploatation" || m == "recycle") return harvest(universeKey, world, fleet, ships);
    if (m == "sunSupport")
        return fleets.setState(fleet.id, "holding", fleet.arriveAt, fleet.arriveAt + sunSupportSeconds);
    if (m == "transport" || m == "station") {
        auto target = planets.at(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position);
        if (!target) return false;
        if (!*target) return turnHome(fleet, fleet.arriveAt);
        if (!changeStock((*target)->planetId, static_cast<double>(fleet.metal),
                         static_cast<double>(fleet.crystal), static_cast<double>(fleet.gas), 0,
                         fleet.arriveAt))
            return false;
        if (!note((*target)->accountId, fleetFolder, "Fleet arrived",
                  "A " + m + " fleet arrived at " + coords(fleet.to) + ".",
                  "A " + m + " fleet arrived at " + coords(fleet.to) + " with " +
                      std::to_string(fleet.metal) + " metal, " + std::to_string(fleet.crystal) +
                      " crystal and " + std::to_string(fleet.gas) + " gas.",
                  fleet.arriveAt))
            return false;
        if (m == "station" && (*target)->accountId == fleet.accountId) {
            for (const auto& entry : ships)
                if (!planets.changeShips((*target)->planetId, entry.shipId, entry.count)) return false;
            return fleets.remove(fleet.id);
        }
        if (!fleets.setCargo(fleet.id, 0, 0, 0, 0)) return false;
        return turnHome(fleet, fleet.arriveAt);
    }
    // A space trip only flies out and back.
    return fleets.setState(fleet.id, "returning", fleet.arriveAt, fleet.returnAt);
}

bool FleetArrivals::spy(std::string_view universeKey, int world, const FleetStore::Fleet& fleet) {
    std::string text;
    if (fleet.mission == "renegadesEspionage") {
        auto base = GalaxyStore(db_).objectAt(universeKey, world, fleet.to.galaxy, fleet.to.system,
                                              fleet.to.position, "renegade");
        if (!base) return false;
        text = *base ? "Renegade base at " + coords(fleet.to) + ": " + std::to_string((*base)->strength) +
                           " Rogue Fighters."
                     : "No renegade base was found at " + coords(fleet.to) + ".";
    } else {
        auto target =
            PlanetStore(db_).at(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position);
        if (!target) return false;
        if (!*target) {
            text = "No planet was found at " + coords(fleet.to) + ".";
        } else {
            auto all = PlanetStore(db_).ofAccount((*target)->accountId);
            auto ecology = ScienceStore(db_).level((*target)->accountId, Catalogue::ecology);
            auto espionage = ScienceStore(db_).level(fleet.accountId, espionageScience);
            if (!all || !ecology || !espionage) return false;
            for (const auto& planet : *all) {
                if (planet.id != (*target)->planetId) continue;
                PlanetStock stock =
                    PlanetStatus(planet, *ecology, std::max(fleet.arriveAt, planet.settledAt)).stock();
                text = "Planet " + planet.name + " at " + coords(fleet.to) + ": " +
                       std::to_string(static_cast<std::int64_t>(stock.metal)) + " metal, " +
                       std::to_string(static_cast<std::int64_t>(stock.crystal)) + " crystal, " +
                       std::to_string(static_cast<std::int64_t>(stock.gas)) + " gas.";
                if (*espionage >= 2) {
                    text += " Ships:";
                    for (const auto& [id, n] : planet.shipsAtHome)
                        if (const auto* ship = Catalogue::ship(id))
                            text += " " + std::string(ship->name) + " " + std::to_string(n);
                    text += ". Defences:";
                    for (const auto& [id, n] : planet.defences)
                        if (const auto* defence = Catalogue::defence(id))
                            text += " " + std::string(defence->name) + " " + std::to_string(n);
                    text += ".";
                }
            }
        }
    }
    return note(fleet.accountId, fleetFolder, "Espionage report " + coords(fleet.to), text, text,
                fleet.arriveAt);
}

bool FleetArrivals::colonise(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                             const std::vector<FleetStore::Ships>& ships) {
    PlanetStore planets(db_);
    auto taken =
        planets.positionTaken(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position);
    if (!taken) return false;
    if (*taken) {
        if (!note(fleet.accountId, fleetFolder, "Colonisation failed",
                  "The position " + coords(fleet.to) + " was taken when the colony ship arrived.",
                  "The position " + coords(fleet.to) + " was taken when the colony ship arrived.",
                  fleet.arriveAt))
            return false;
        return turnHome(fleet, fleet.arriveAt);
    }
    PlanetStore::NewPlanet planet;
    planet.accountId = fleet.accountId;
    planet.universeKey = universeKey;
    planet.world = world;
    planet.galaxy = fleet.to.galaxy;
    planet.system = fleet.to.system;
    planet.position = fleet.to.position;
    planet.name = "Colony";
    planet.picture = 1 + static_cast<int>(fleet.id % 20);
    planet.stock = {500, 500, 0, 100};
    planet.nextRaidAt = fleet.arriveAt + 3 * 3600;
    auto id = planets.insert(planet, fleet.arriveAt);
    if (!id) return false;
    // The colony ship is used up; any other ship stays at the new colony.
    for (const auto& entry : ships) {
        std::int64_t n = entry.shipId == 10 ? entry.count - 1 : entry.count;
        if (n > 0 && !planets.changeShips(*id, entry.shipId, n)) return false;
    }
    if (!note(fleet.accountId, fleetFolder, "New colony", "A colony was founded at " + coords(fleet.to) + ".",
              "A colony was founded at " + coords(fleet.to) + ".", fleet.arriveAt))
        return false;
    return FleetStore(db_).remove(fleet.id);
}

bool FleetArrivals::harvest(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                            const std::vector<FleetStore::Ships>& ships) {
    GalaxyStore galaxy(db_);
    bool asteroid = fleet.mission == "astroploatation";
    auto object = galaxy.objectAt(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position,
                                  asteroid ? "asteroid" : "scrap");
    if (!object) return false;
    if (!*object && !asteroid) {
        object = galaxy.objectAt(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position,
                                 "renegade");
        if (!object) return false;
    }
    std::int64_t space = FleetFlight::cargo(ships) - fleet.metal - fleet.crystal - fleet.gas - fleet.scrap;
    std::int64_t gas = 0, scrap = 0;
    if (*object) {
        GalaxyStore::Object o = **object;
        gas = asteroid ? std::clamp(o.gas, std::int64_t{0}, std::max<std::int64_t>(0, space)) : 0;
        scrap = std::clamp(o.scrap, std::int64_t{0}, std::max<std::int64_t>(0, space - gas));
        o.gas -= gas;
        o.scrap -= scrap;
        o.lastChange = fleet.arriveAt;
        bool emptyField = o.type == "scrap" && o.scrap <= 0;
        if (!(emptyField ? galaxy.remove(o.id) : galaxy.update(o))) return false;
    }
    if (!FleetStore(db_).setCargo(fleet.id, fleet.metal, fleet.crystal, fleet.gas + gas, fleet.scrap + scrap))
        return false;
    return turnHome(fleet, fleet.arriveAt);
}

bool FleetArrivals::addDebris(std::string_view universeKey, int world, const FleetStore::Position& at,
                              std::int64_t scrap, std::int64_t now) {
    if (scrap <= 0) return true;
    GalaxyStore galaxy(db_);
    auto field = galaxy.objectAt(universeKey, world, at.galaxy, at.system, at.position, "scrap");
    if (!field) return false;
    if (*field) {
        GalaxyStore::Object o = **field;
        o.scrap += scrap;
        o.lastChange = now;
        o.leavingAt = now + scrapFieldSeconds;
        return galaxy.update(o);
    }
    GalaxyStore::Object o;
    o.galaxy = at.galaxy;
    o.system = at.system;
    o.position = at.position;
    o.type = "scrap";
    o.scrap = scrap;
    o.lastChange = now;
    o.nextChange = now + scrapFieldSeconds;
    o.leavingAt = now + scrapFieldSeconds;
    return galaxy.insert(universeKey, world, o);
}

bool FleetArrivals::fight(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                          std::vector<FleetStore::Ships> ships) {
    PlanetStore planets(db_);
    FleetStore fleets(db_);
    AccountStore accounts(db_);
    auto target = planets.at(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position);
    if (!target) return false;
    if (!*target) return turnHome(fleet, fleet.arriveAt);
    std::int64_t defenderId = (*target)->accountId, planetId = (*target)->planetId;
    auto all = planets.ofAccount(defenderId);
    auto ecology = ScienceStore(db_).level(defenderId, Catalogue::ecology);
    if (!all || !ecology) return false;
    const PlanetStore::Planet* planet = nullptr;
    for (const auto& p : *all)
        if (p.id == planetId) planet = &p;
    if (!planet) return turnHome(fleet, fleet.arriveAt);
    Battle::Side defender;
    for (const auto& [id, n] : planet->shipsAtHome)
        if (const auto* ship = Catalogue::ship(id))
            defender["s" + std::to_string(id)] = {n, ship->attack, ship->hull,
                                                  ship->cost.metal + ship->cost.crystal + ship->cost.gas,
                                                  ship->cost.metal + ship->cost.crystal};
    // Piracy meets only the ships; an attack meets the defences too.
    if (fleet.mission == "attack")
        for (const auto& [id, n] : planet->defences)
            if (const auto* defence = Catalogue::defence(id); defence && n > 0)
                defender["d" + std::to_string(id)] = {
                    n, defence->attack, defence->hull,
                    defence->cost.metal + defence->cost.crystal + defence->cost.gas,
                    defence->cost.metal + defence->cost.crystal};
    Battle::Side attackerBefore = shipSide(ships);
    Battle::Outcome outcome = Battle::fight(attackerBefore, defender, std::clamp(fleet.battleRounds, 1, 12));
    // The planet's losses, part of which waits in the repair dock.
    RepairBatches repairs(db_);
    for (const auto& [key, before] : defender) {
        std::int64_t lost = before.count - outcome.defender[key].count;
        if (lost <= 0) continue;
        int id = std::stoi(key.substr(1));
        bool ship = key[0] == 's';
        if (!(ship ? planets.changeShips(planetId, id, -lost)
                   : planets.changeDefences(planetId, id, -lost)) ||
            !repairs.fromLosses(defenderId, planetId, ship ? RepairStore::ship : RepairStore::defence, id,
                                lost, fleet.arriveAt))
            return false;
    }
    std::vector<FleetStore::Ships> survivors = survivingShips(outcome.attacker);
    // Loot: up to half of each stock, metal first, into the surviving cargo.
    std::int64_t lootMetal = 0, lootCrystal = 0, lootGas = 0;
    if (outcome.winner == "attacker") {
        PlanetStock stock =
            PlanetStatus(*planet, *ecology, std::max(fleet.arriveAt, planet->settledAt)).stock();
        std::int64_t space = FleetFlight::cargo(survivors);
        auto take = [&space](double stockAmount) {
            std::int64_t amount =
                std::clamp(static_cast<std::int64_t>(stockAmount / 2), std::int64_t{0}, space);
            space -= amount;
            return amount;
        };
        lootMetal = take(stock.metal);
        lootCrystal = take(stock.crystal);
        lootGas = take(stock.gas);
        if (!changeStock(planetId, -static_cast<double>(lootMetal), -static_cast<double>(lootCrystal),
                         -static_cast<double>(lootGas), 0, fleet.arriveAt))
            return false;
    }
    if (!addDebris(universeKey, world, fleet.to, outcome.debris, fleet.arriveAt)) return false;
    bool otherPlayer = defenderId != fleet.accountId;
    if (!accounts.addWinnings(fleet.accountId, outcome.defenderDestroyed / 1000,
                              otherPlayer && outcome.winner == "attacker" ? 1 : 0, 0) ||
        !accounts.addWinnings(defenderId, outcome.attackerDestroyed / 1000,
                              otherPlayer && outcome.winner == "defender" ? 1 : 0, 0))
        return false;
    auto attackerName = accounts.name(fleet.accountId);
    auto defenderName = accounts.name(defenderId);
    if (!attackerName || !defenderName) return false;
    nlohmann::ordered_json details = battleDetails(fleet.mission, attackerBefore, defender, outcome);
    details["loot"] = {lootMetal, lootCrystal, lootGas};
    details["debris"] = outcome.debris;
    std::string winner = outcome.winner == "attacker"   ? *attackerName
                         : outcome.winner == "defender" ? *defenderName
                                                        : "nobody";
    std::string summary = *attackerName + " against " + *defenderName + " at " + coords(fleet.to) + ": " +
                          std::to_string(outcome.rounds) + " rounds, won by " + winner + ". Loot " +
                          std::to_string(lootMetal) + " metal, " + std::to_string(lootCrystal) +
                          " crystal, " + std::to_string(lootGas) + " gas; debris " +
                          std::to_string(outcome.debris) + " scrap. ";
    std::int64_t sides[] = {fleet.accountId, otherPlayer ? defenderId : 0};
    if (!BattleReporting(db_).file(
            {universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position, *attackerName,
             *defenderName, outcome.winner, outcome.rounds, details.dump()},
            "Combat at " + coords(fleet.to), summary, sides, fleet.arriveAt))
        return false;
    if (survivors.empty()) return fleets.remove(fleet.id);
    if (!fleets.setShips(fleet.id, survivors) ||
        !fleets.setCargo(fleet.id, fleet.metal + lootMetal, fleet.crystal + lootCrystal, fleet.gas + lootGas,
                         fleet.scrap))
        return false;
    return turnHome(fleet, fleet.arriveAt);
}

bool FleetArrivals::fightRenegades(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                                   std::vector<FleetStore::Ships> ships) {
    GalaxyStore galaxy(db_);
    FleetStore fleets(db_);
    auto base =
        galaxy.objectAt(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position, "renegade");
    if (!base) return false;
    if (!*base) return turnHome(fleet, fleet.arriveAt);
    GalaxyStore::Object o = **base;
    const Catalogue::Ship* rogue = Catalogue::ship(rogueFighter);
    Battle::Side renegades;
    renegades["s3"] = {o.strength, rogue->attack, rogue->hull,
                       rogue->cost.metal + rogue->cost.crystal + rogue->cost.gas,
                       rogue->cost.metal + rogue->cost.crystal};
    Battle::Side attackerBefore = shipSide(ships);
    Battle::Outcome outcome = Battle::fight(attackerBefore, renegades, 6);
    std::int64_t upgradePoints = outcome.winner == "attacker" ? 1 + o.strength / 10 : 0;
    if (!AccountStore(db_).addWinnings(fleet.accountId, outcome.defenderDestroyed / 1000, 0, upgradePoints))
        return false;
    if (!addDebris(universeKey, world, fleet.to, outcome.debris, fleet.arriveAt)) return false;
    o.strength = outcome.defender["s3"].count;
    if (outcome.winner == "attacker") {
        // The base is gone and reappears elsewhere a day later.
        o.strength = std::max<std::int64_t>(1, o.strength) + 5;
        o.system = 1 + (o.system % PlanetFounding::systems);
        o.leavingAt = fleet.arriveAt + renegadeReturnSeconds;
        o.nextChange = o.leavingAt;
    }
    o.lastChange = fleet.arriveAt;
    if (!galaxy.update(o)) return false;
    std::string text = "Renegade base at " + coords(fleet.to) + ": " + std::to_string(outcome.rounds) +
                       " rounds, won by " +
                       (outcome.winner == "attacker" ? std::string("you") : outcome.winner) + "; " +
                       std::to_string(upgradePoints) + " upgrade points.";
    auto attackerName = AccountStore(db_).name(fleet.accountId);
    if (!attackerName) return false;
    nlohmann::ordered_json details = battleDetails(fleet.mission, attackerBefore, renegades, outcome);
    details["upgrade_points"] = upgradePoints;
    std::int64_t sides[] = {fleet.accountId};
    if (!BattleReporting(db_).file(
            {universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position, *attackerName,
             "Renegades", outcome.winner, outcome.rounds, details.dump()},
            "Renegades at " + coords(fleet.to), text + " ", sides, fleet.arriveAt))
        return false;
    std::vector<FleetStore::Ships> survivors = survivingShips(outcome.attacker);
    if (survivors.empty()) return fleets.remove(fleet.id);
    if (!fleets.setShips(fleet.id, survivors)) return false;
    return turnHome(fleet, fleet.arriveAt);
}

}  // namespace kvs
