/*
 * Fights the battles of arriving fleets, against a planet or a renegade base, and books what
 * follows from them. Both entry points turn ships, and for a planet its defences, into sides of
 * strengthened units, let Battle decide, and then write losses, debris, points and a report. The
 * sides are keyed by a letter and an id, and the same keys lead from the surviving units back to
 * the stored ones. sendHome comes last, as it deletes the fleet or stores its survivors and cargo
 * for the way back. A false result means a store call failed, possibly with part of the battle
 * already written.
 */
#include "server/rules/FleetBattle.h"

#include <algorithm>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/Battle.h"
#include "server/rules/BattleReporting.h"
#include "server/rules/Catalogue.h"
#include "server/rules/FleetArrivals.h"
#include "server/rules/FleetEffects.h"
#include "server/rules/FleetFlight.h"
#include "server/rules/GalaxyObjects.h"
#include "server/rules/PlanetStatus.h"
#include "server/rules/RepairBatches.h"
#include "server/stores/AccountStore.h"
#include "server/stores/EconomyStore.h"
#include "server/stores/GalaxyStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/RepairStore.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

namespace {

// The id of the one ship kind renegades fight with; the key "s3" in atRenegades is built from the
// same number and has to change with it.
constexpr int rogueFighter = 3;
constexpr int bomber = 8;
constexpr int bank = 23;

// Sciences that strengthen units in battle.
enum Science { shipsDefense = 7, forceAttack = 18, promptDefense = 19, criticalDamage = 20, lightArmor = 21 };

// The research and upgrade levels of a side's owner; none for renegades.
struct Levels {
    // Sciences are keyed by science id and upgrades by ship id. A missing entry counts as level 0.
    std::map<int, int> sciences, upgrades;

    static int of(const std::map<int, int>& levels, int id) {
        auto found = levels.find(id);
        return found == levels.end() ? 0 : found->second;
    }
    // The bonuses are added, not multiplied: force attack 5 and critical damage 2 give 1 + 0.15 +
    // 0.04 = 1.19.
    double attack() const {
        return 1 + 0.03 * of(sciences, forceAttack) + 0.02 * of(sciences, criticalDamage);
    }
    // Light Armor for ships 1-5, Medium Armor for 6-8, Heavy Armor for 9-13.
    int armor(int shipId) const { return of(sciences, lightArmor + (shipId <= 5 ? 0 : shipId <= 8 ? 1 : 2)); }
};

// Fractions are cut off, not rounded: 50 times 1.19 is 59.5 and becomes 59.
std::int64_t scaled(std::int64_t value, double factor) {
    return static_cast<std::int64_t>(static_cast<double>(value) * factor);
}

// Builds the battle values of one ship kind. Without levels, as for renegades, the plain catalogue
// values stay.
Battle::Unit shipUnit(const Catalogue::Ship& ship, std::int64_t count, const Levels* levels) {
    // The first sum is the cost with gas, the second the cost without it.
    Battle::Unit unit{count, ship.attack, ship.hull, ship.cost.metal + ship.cost.crystal + ship.cost.gas,
                      ship.cost.metal + ship.cost.crystal};
    if (levels) {
        int upgrade = Levels::of(levels->upgrades, ship.id);
        unit.attack = scaled(ship.attack, levels->attack() + 0.05 * upgrade);
        // Here too the bonuses add up before they are applied: ships defense 4, armor 3 and
        // upgrade 2 give 1 + 0.20 + 0.09 + 0.10 = 1.39, which turns a hull of 150 into 208.
        unit.hull = scaled(ship.hull, 1 + 0.05 * Levels::of(levels->sciences, shipsDefense) +
                                          0.03 * levels->armor(ship.id) + 0.05 * upgrade);
    }
    // This must follow the scaling above, so that the doubled value against defences includes the
    // owner's bonuses.
    if (ship.id == bomber) unit.attackOnDefences = 2 * unit.attack;
    return unit;
}

// Research raises only the attack of a defence; its hull stays at the catalogue value.
Battle::Unit defenceUnit(const Catalogue::Defence& defence, std::int64_t count, const Levels& levels) {
    Battle::Unit unit{count, defence.attack, defence.hull,
                      defence.cost.metal + defence.cost.crystal + defence.cost.gas,
                      defence.cost.metal + defence.cost.crystal};
    unit.attack = scaled(defence.attack, levels.attack() + 0.03 * Levels::of(levels.sciences, promptDefense));
    unit.defence = true;
    // A defence that cannot shoot counts as a shield. atPlanet depends on this mark, because a
    // lost shield is removed in another way and leaves no repair batch.
    unit.shield = defence.attack == 0;
    return unit;
}

// Empty means that a read failed. An account without research gives empty maps instead and fights
// with level 0 throughout.
std::optional<Levels> levelsOf(Database& db, std::int64_t accountId) {
    EconomyStore economy(db);
    auto researched = economy.sciences(accountId);
    auto upgrades = economy.upgrades(accountId);
    if (!researched || !upgrades) return std::nullopt;
    return Levels{std::move(*researched), std::move(*upgrades)};
}

// Skips unknown ships and empty entries, so the side holds only units that can fight.
Battle::Side shipSide(const std::vector<FleetStore::Ships>& ships, const Levels* levels) {
    Battle::Side side;
    for (const auto& entry : ships)
        if (const Catalogue::Ship* ship = Catalogue::ship(entry.shipId); ship && entry.count > 0)
            side["s" + std::to_string(entry.shipId)] = shipUnit(*ship, entry.count, levels);
    return side;
}

// Reverses shipSide: the key "s12" with a count above zero becomes ship 12 again, while keys of
// defences are passed over.
std::vector<FleetStore::Ships> survivingShips(const Battle::Side& side) {
    std::vector<FleetStore::Ships> ships;
    for (const auto& [key, unit] : side)
        if (key[0] == 's' && unit.count > 0) ships.push_back({std::stoi(key.substr(1)), unit.count});
    return ships;
}

// What the report keeps of a battle: the mission, both sides before and after, and the debris.
nlohmann::ordered_json detailsOf(const FleetStore::Fleet& fleet, const Battle::Side& attacker,
                                 const Battle::Side& defender, const Battle::Outcome& outcome) {
    nlohmann::ordered_json details;
    details["mission"] = fleet.mission;
    details["attacker_ships"] = Battle::count(attacker);
    details["attacker_survivors"] = Battle::count(outcome.attacker);
    details["defender_units"] = Battle::count(defender);
    details["defender_survivors"] = Battle::count(outcome.defender);
    details["debris"] = outcome.debris;
    return details;
}

// Any result other than the two sides, such as a draw, reads as "nobody".
std::string winnerName(const Battle::Outcome& outcome, const std::string& attacker,
                       const std::string& defender) {
    if (outcome.winner == "attacker") return attacker;
    if (outcome.winner == "defender") return defender;
    return "nobody";
}

// The survivors go home with what they carry and what they took; none left, the fleet is gone.
bool sendHome(Database& db, const FleetStore::Fleet& fleet, const Battle::Outcome& outcome,
              std::int64_t metal, std::int64_t crystal, std::int64_t gas) {
    FleetStore fleets(db);
    std::vector<FleetStore::Ships> survivors = survivingShips(outcome.attacker);
    if (survivors.empty()) return fleets.remove(fleet.id);
    // Ships and cargo are stored before the fleet turns home, since its return books what the
    // record then holds. The loot is added to what was on board; scrap is never looted and stays
    // as it was.
    return fleets.setShips(fleet.id, survivors) &&
           fleets.setCargo(fleet.id, fleet.metal + metal, fleet.crystal + crystal, fleet.gas + gas,
                           fleet.scrap) &&
           FleetEffects(db).turnHome(fleet, fleet.arriveAt);
}

}  // namespace

// Each bank level protects 5 % of the stock, up to half of it from level 10 on, and half of the
// rest can be taken. A stock of 1000 with bank level 4 leaves 800 unprotected and so 400 to loot.
// A negative stock counts as 0.
std::int64_t FleetBattle::lootable(double stock, int bankLevel) {
    double safe = std::min(0.5, 0.05 * std::max(0, bankLevel));
    return static_cast<std::int64_t>(std::max(0.0, stock) * (1 - safe) / 2);
}

// Files the report for both sides and turns the result into success or failure. The winner passed
// here is the word from the outcome, "attacker" or "defender", while the summary carries the
// player's name.
bool FleetBattle::report(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                         std::int64_t defenderId, const std::string& subject, const std::string& summary,
                         const std::string& attacker, const std::string& defender, const std::string& winner,
                         int rounds, const std::string& details) {
    // A renegade base (or the sender's own planet) gets no message of its own.
    std::int64_t sides[] = {fleet.accountId, defenderId == fleet.accountId ? 0 : defenderId};
    return BattleReporting(db_)
        .file({universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position, attacker, defender,
               winner, rounds, details},
              subject, summary + " ", sides, fleet.arriveAt)
        .has_value();
}

// Fights at a planet and settles everything that follows: the planet's losses and repair batches,
// loot, debris, points, the report and the way home. The planet is read once before the fight, and
// its stock, bank level and units are taken from that copy.
bool FleetBattle::atPlanet(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                           const std::vector<FleetStore::Ships>& ships) {
    PlanetStore planets(db_);
    AccountStore accounts(db_);
    FleetEffects effects(db_);
    auto target = planets.at(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position);
    if (!target) return false;
    // Without a planet there is no battle and no report; the fleet only turns round.
    if (!*target) return effects.turnHome(fleet, fleet.arriveAt);
    std::int64_t defenderId = (*target)->accountId, planetId = (*target)->planetId;
    auto all = planets.ofAccount(defenderId);
    auto ecology = ScienceStore(db_).level(defenderId, Catalogue::ecology);
    auto attackerLevels = levelsOf(db_, fleet.accountId);
    auto defenderLevels = levelsOf(db_, defenderId);
    if (!all || !ecology || !attackerLevels || !defenderLevels) return false;
    auto planet = std::find_if(all->begin(), all->end(), [&](const auto& p) { return p.id == planetId; });
    if (planet == all->end()) return effects.turnHome(fleet, fleet.arriveAt);

    // The letters keep ship 3 ("s3") and defence 3 ("d3") apart in the same side.
    Battle::Side defender;
    for (const auto& [id, n] : planet->shipsAtHome)
        if (const auto* ship = Catalogue::ship(id); ship && n > 0)
            defender["s" + std::to_string(id)] = shipUnit(*ship, n, &*defenderLevels);
    // Piracy meets only the ships; an attack meets the defences too.
    if (fleet.mission == "attack")
        for (const auto& [id, n] : planet->defences)
            if (const auto* defence = Catalogue::defence(id); defence && n > 0)
                defender["d" + std::to_string(id)] = defenceUnit(*defence, n, *defenderLevels);
    Battle::Side attacker = shipSide(ships, &*attackerLevels);
    // The rounds ordered for the fleet are forced into 1 to 12, so an order of 0 fights one round
    // and one of 20 fights twelve.
    Battle::Outcome outcome = Battle::fight(attacker, defender, std::clamp(fleet.battleRounds, 1, 12));

    // The planet's losses; 30 % of what it lost (shields aside) waits in repair batches.
    RepairBatches repairs(db_);
    for (const auto& [key, before] : defender) {
        // Losses are the difference between before and after: 40 units of which 25 survive make 15
        // lost. Kinds without losses cause no write.
        std::int64_t lost = before.count - outcome.defender[key].count;
        if (lost <= 0) continue;
        int id = std::stoi(key.substr(1));
        bool ship = key[0] == 's';
        // Shields are destroyed by their id alone, without a count; ships and other defences are
        // lowered by the number lost. The full loss goes to the repair batches, which work out the
        // share themselves.
        bool stored = before.shield ? planets.destroyShield(planetId, id)
                      : ship        ? planets.changeShips(planetId, id, -lost)
                                    : planets.changeDefences(planetId, id, -lost);
        if (!stored || (!before.shield && !repairs.fromLosses(defenderId, planetId,
                                                              ship ? RepairStore::ship : RepairStore::defence,
                                                              id, lost, fleet.arriveAt)))
            return false;
    }

    std::int64_t lootMetal = 0, lootCrystal = 0, lootGas = 0;
    // Only a winning attacker loots; after a defeat or a draw the three amounts stay 0.
    if (outcome.winner == "attacker") {
        PlanetStock stock =
            PlanetStatus(*planet, *ecology, std::max(fleet.arriveAt, planet->settledAt)).stock();
        auto bankLevel = planet->levels.find(bank);
        int safe = bankLevel == planet->levels.end() ? 0 : bankLevel->second;
        // Only the surviving ships offer space, and what they brought along takes part of it: a
        // hold of 500 with 100 on board leaves 400.
        std::int64_t space =
            std::max<std::int64_t>(0, FleetFlight::cargo(survivingShips(outcome.attacker)) - fleet.metal -
                                          fleet.crystal - fleet.gas - fleet.scrap);
        // Metal first, then crystal, then gas.
        auto take = [&space, safe](double amount) {
            // The space is shared between the calls, so their order decides what is left behind.
            // With space for 500 and lootable amounts of 400 metal and 300 crystal, 400 metal and
            // 100 crystal are taken and no gas.
            std::int64_t taken = std::min(lootable(amount, safe), space);
            space -= taken;
            return taken;
        };
        lootMetal = take(stock.metal);
        lootCrystal = take(stock.crystal);
        lootGas = take(stock.gas);
        // The same amounts that go into the fleet's cargo later leave the planet here.
        if (!effects.changeStock(planetId, -static_cast<double>(lootMetal), -static_cast<double>(lootCrystal),
                                 -static_cast<double>(lootGas), 0, fleet.arriveAt))
            return false;
    }
    if (!effects.addDebris(universeKey, world, fleet.to, outcome.debris, fleet.arriveAt)) return false;

    bool otherPlayer = defenderId != fleet.accountId;
    // Each side is credited with what the other lost, in whole thousands, so 2999 destroyed counts
    // as 2, and its own losses are booked against it in full. A won battle is counted only between
    // different accounts, so attacking one's own planet does not add a win.
    if (!accounts.addWinnings(fleet.accountId, outcome.defenderDestroyed / 1000,
                              otherPlayer && outcome.winner == "attacker" ? 1 : 0, 0) ||
        !accounts.addWinnings(defenderId, outcome.attackerDestroyed / 1000,
                              otherPlayer && outcome.winner == "defender" ? 1 : 0, 0) ||
        !EconomyStore(db_).adjust(fleet.accountId, 0, 0, -outcome.attackerDestroyed) ||
        !EconomyStore(db_).adjust(defenderId, 0, 0, -outcome.defenderDestroyed))
        return false;

    auto attackerName = accounts.name(fleet.accountId);
    auto defenderName = accounts.name(defenderId);
    if (!attackerName || !defenderName) return false;
    nlohmann::ordered_json details = detailsOf(fleet, attacker, defender, outcome);
    // Loot exists only in planet battles and is therefore added outside detailsOf. It is stored as
    // a list in the order metal, crystal, gas.
    details["loot"] = {lootMetal, lootCrystal, lootGas};
    std::string winner = winnerName(outcome, *attackerName, *defenderName);
    std::string summary = *attackerName + " against " + *defenderName + " at " +
                          FleetEffects::coords(fleet.to) + ": " + std::to_string(outcome.rounds) +
                          " rounds, won by " + winner + ". Loot " + std::to_string(lootMetal) + " metal, " +
                          std::to_string(lootCrystal) + " crystal, " + std::to_string(lootGas) +
                          " gas; debris " + std::to_string(outcome.debris) + " scrap.";
    if (!report(universeKey, world, fleet, defenderId, "Combat at " + FleetEffects::coords(fleet.to), summary,
                *attackerName, *defenderName, outcome.winner, outcome.rounds, details.dump()))
        return false;
    return sendHome(db_, fleet, outcome, lootMetal, lootCrystal, lootGas);
}

// Fights the base with the strength it has on arrival. A win gives upgrade points and drives the
// base away; otherwise it stays with its survivors. There is no loot here, only debris.
bool FleetBattle::atRenegades(std::string_view universeKey, int world, const FleetStore::Fleet& fleet,
                              const std::vector<FleetStore::Ships>& ships) {
    GalaxyStore galaxy(db_);
    AccountStore accounts(db_);
    FleetEffects effects(db_);
    auto base =
        galaxy.objectAt(universeKey, world, fleet.to.galaxy, fleet.to.system, fleet.to.position, "renegade");
    auto levels = levelsOf(db_, fleet.accountId);
    auto attackerName = accounts.name(fleet.accountId);
    if (!base || !levels || !attackerName) return false;
    // The base may be gone by the time the fleet arrives; the sender is then told so, and the
    // fleet returns without a fight.
    if (!*base) {
        std::string text = "No renegade base was found at " + FleetEffects::coords(fleet.to) + ".";
        return effects.note(fleet.accountId, FleetArrivals::fleetFolder,
                            "Renegades at " + FleetEffects::coords(fleet.to), text, text, fleet.arriveAt) &&
               effects.turnHome(fleet, fleet.arriveAt);
    }
    // The changes are collected in this copy and written once after the battle.
    GalaxyStore::Object o = **base;
    Battle::Side renegades;
    // The strength of the base is its number of fighters. The null levels leave them at catalogue
    // values, and the catalogue must contain this ship, as the pointer is used directly.
    renegades["s3"] = shipUnit(*Catalogue::ship(rogueFighter), o.strength, nullptr);
    Battle::Side attacker = shipSide(ships, &*levels);
    // The number of rounds is fixed here and does not come from the fleet's order.
    Battle::Outcome outcome = Battle::fight(attacker, renegades, renegadeRounds);
    bool won = outcome.winner == "attacker";
    // The points come from the strength before the battle, in whole tens: a base of 47 gives 1 + 4
    // = 5. A draw or a defeat gives none.
    std::int64_t upgradePoints = won ? 1 + o.strength / 10 : 0;
    if (!accounts.addWinnings(fleet.accountId, outcome.defenderDestroyed / 1000, 0, upgradePoints) ||
        !EconomyStore(db_).adjust(fleet.accountId, 0, 0, -outcome.attackerDestroyed) ||
        !effects.addDebris(universeKey, world, fleet.to, outcome.debris, fleet.arriveAt))
        return false;
    o.lastChange = fleet.arriveAt;
    if (won) {
        // Beaten, the base leaves for another free position of its galaxy, as strong as it was.
        if (!GalaxyObjects(db_).relocate(universeKey, world, o, 7)) return false;
        // The next move is counted from this arrival, so the time the base had left at the old
        // place no longer matters.
        o.nextChange = fleet.arriveAt + GalaxyObjects::moveSeconds;
        o.leavingAt = o.nextChange;
    } else {
        // An unbeaten base keeps at least one fighter, even when the battle left none on either
        // side.
        o.strength = std::max<std::int64_t>(1, outcome.defender["s3"].count);
    }
    if (!galaxy.update(o)) return false;
    std::string summary = *attackerName + " against the renegades at " + FleetEffects::coords(fleet.to) +
                          ": " + std::to_string(outcome.rounds) + " rounds, won by " +
                          winnerName(outcome, *attackerName, "the renegades") + "; " +
                          std::to_string(upgradePoints) + " upgrade points; debris " +
                          std::to_string(outcome.debris) + " scrap.";
    nlohmann::ordered_json details = detailsOf(fleet, attacker, renegades, outcome);
    details["upgrade_points"] = upgradePoints;
    // The sender's own account is passed as the defender, which report turns into 0, so no second
    // message is written for the base.
    if (!report(universeKey, world, fleet, fleet.accountId, "Renegades at " + FleetEffects::coords(fleet.to),
                summary, *attackerName, "Renegades", outcome.winner, outcome.rounds, details.dump()))
        return false;
    // No loot is added, so the survivors carry home what they came with.
    return sendHome(db_, fleet, outcome, 0, 0, 0);
}

}  // namespace kvs
