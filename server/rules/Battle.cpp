#include "server/rules/Battle.h"

#include <algorithm>

namespace kvs {

namespace {

struct Fire {
    std::int64_t onShips = 0;
    std::int64_t onDefences = 0;
};

Fire fireOf(const Battle::Side& side) {
    Fire fire;
    for (const auto& [key, unit] : side) {
        fire.onShips += unit.count * unit.attack;
        fire.onDefences += unit.count * (unit.attackOnDefences > 0 ? unit.attackOnDefences : unit.attack);
    }
    return fire;
}

struct Losses {
    std::int64_t cost = 0;
    std::int64_t debris = 0;
};

void lose(Battle::Unit& unit, std::int64_t lost, Losses& losses) {
    unit.count -= lost;
    losses.cost += lost * unit.cost;
    losses.debris += lost * unit.debris;
}

// The shields take the fire first (as defences: bombers deal them double); what they do not hold
// goes on, in proportion, to the rest of the side.
Fire wearShields(Battle::Side& side, Fire fire, Losses& losses) {
    std::int64_t absorbed = 0;
    for (auto& [key, unit] : side) {
        if (!unit.shield || unit.count <= 0) continue;
        std::int64_t points = unit.count * unit.hull - unit.worn;
        std::int64_t taken = std::clamp(fire.onDefences - absorbed, std::int64_t{0}, points);
        unit.worn += taken;
        absorbed += taken;
        if (taken == points) lose(unit, unit.count, losses);
    }
    if (absorbed == 0 || fire.onDefences <= 0) return fire;
    long double left = static_cast<long double>(fire.onDefences - absorbed) / fire.onDefences;
    return {static_cast<std::int64_t>(fire.onShips * left), fire.onDefences - absorbed};
}

// Spreads the fire over the side by each kind's share of its hull: losses of a kind are the damage
// it takes ÷ its hull, rounded down.
Losses take(Battle::Side& side, Fire fire) {
    Losses losses;
    fire = wearShields(side, fire, losses);
    std::int64_t hull = 0;
    for (const auto& [key, unit] : side)
        if (!unit.shield) hull += unit.count * unit.hull;
    if (hull <= 0) return losses;
    for (auto& [key, unit] : side) {
        if (unit.shield || unit.count <= 0 || unit.hull <= 0) continue;
        long double share = static_cast<long double>(unit.count * unit.hull) / hull;
        auto received = static_cast<std::int64_t>(share * (unit.defence ? fire.onDefences : fire.onShips));
        lose(unit, std::min(unit.count, received / unit.hull), losses);
    }
    return losses;
}

}  // namespace

std::int64_t Battle::count(const Side& side) {
    std::int64_t n = 0;
    for (const auto& [key, unit] : side) n += unit.count;
    return n;
}

Battle::Outcome Battle::fight(Side attacker, Side defender, int rounds) {
    Outcome outcome;
    std::int64_t lostDebris = 0;
    for (int round = 1; round <= std::max(1, rounds); ++round) {
        if (count(attacker) == 0 || count(defender) == 0) break;
        outcome.rounds = round;
        // Both sides fire at once: the fire of a round is that of the units alive when it begins.
        Fire attackerFire = fireOf(attacker);
        Fire defenderFire = fireOf(defender);
        Losses defenderLosses = take(defender, attackerFire);
        Losses attackerLosses = take(attacker, defenderFire);
        outcome.defenderDestroyed += defenderLosses.cost;
        outcome.attackerDestroyed += attackerLosses.cost;
        lostDebris += defenderLosses.debris + attackerLosses.debris;
    }
    // Both sides gone at once is nobody's victory.
    bool attackerLeft = count(attacker) > 0, defenderLeft = count(defender) > 0;
    outcome.winner = attackerLeft == defenderLeft ? "draw" : attackerLeft ? "attacker" : "defender";
    outcome.debris = lostDebris * 3 / 10;
    outcome.attacker = std::move(attacker);
    outcome.defender = std::move(defender);
    return outcome;
}

}  // namespace kvs
