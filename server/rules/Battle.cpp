#include "server/rules/Battle.h"

#include <algorithm>

namespace kvs {

namespace {

std::int64_t totalHull(const Battle::Side& side) {
    std::int64_t hull = 0;
    for (const auto& [key, unit] : side) hull += unit.count * unit.hull;
    return hull;
}

std::int64_t totalAttack(const Battle::Side& side) {
    std::int64_t attack = 0;
    for (const auto& [key, unit] : side) attack += unit.count * unit.attack;
    return attack;
}

// Spreads `damage` over the side by each kind's share of its hull; returns the cost and debris lost.
std::pair<std::int64_t, std::int64_t> take(Battle::Side& side, std::int64_t damage) {
    std::int64_t hull = totalHull(side);
    std::int64_t cost = 0, debris = 0;
    if (hull <= 0 || damage <= 0) return {0, 0};
    for (auto& [key, unit] : side) {
        if (unit.count <= 0 || unit.hull <= 0) continue;
        long double share = static_cast<long double>(unit.count * unit.hull) / hull;
        auto received = static_cast<std::int64_t>(share * damage);
        std::int64_t lost = std::min(unit.count, received / unit.hull);
        unit.count -= lost;
        cost += lost * unit.cost;
        debris += lost * unit.debris;
    }
    return {cost, debris};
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
        std::int64_t attackerFire = totalAttack(attacker);
        std::int64_t defenderFire = totalAttack(defender);
        auto [defenderCost, defenderDebris] = take(defender, attackerFire);
        auto [attackerCost, attackerDebris] = take(attacker, defenderFire);
        outcome.defenderDestroyed += defenderCost;
        outcome.attackerDestroyed += attackerCost;
        lostDebris += defenderDebris + attackerDebris;
    }
    if (count(defender) == 0)
        outcome.winner = "attacker";
    else if (count(attacker) == 0)
        outcome.winner = "defender";
    else
        outcome.winner = "draw";
    outcome.debris = lostDebris * 3 / 10;
    outcome.attacker = std::move(attacker);
    outcome.defender = std::move(defender);
    return outcome;
}

}  // namespace kvs
