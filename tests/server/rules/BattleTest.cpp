/*
 * Runs small, hand-calculated battles through Battle::fight and compares the winner, the rounds
 * fought and the survivors with figures that can be checked on paper. The helpers build units and
 * read back counts, so that each battle is one table row in the first test. The second test
 * repeats one mixed battle to show that nothing random enters it, then recalculates losses and
 * debris from the counts that are missing. Both rely on fight leaving its input sides as they
 * were, since the originals are used again afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/rules/Battle.h"

namespace {

using kvs::Battle;

Battle::Unit ship(std::int64_t count, std::int64_t attack, std::int64_t hull, std::int64_t cost = 1000)
{
    // One figure fills both of the last two fields, so a test sets a single price for a unit.
    return {count, attack, hull, cost, cost};
}

Battle::Unit defence(std::int64_t count, std::int64_t attack, std::int64_t hull, bool shield = false)
{
    Battle::Unit unit{count, attack, hull, 2000, 2000};
    unit.defence = true;
    unit.shield = shield;
    return unit;
}

// The general attack stays at 1000, and only attackOnDefences is doubled, so the two targets can
// be told apart in one battle.
Battle::Unit bomberUnit(std::int64_t count)
{
    Battle::Unit unit = ship(count, 1000, 7500);
    unit.attackOnDefences = 2000;
    return unit;
}

// A kind that is absent and a kind with a count of zero both read as 0, so the tests do not depend
// on whether a destroyed kind stays in the side.
std::int64_t left(const Battle::Side& side, const std::string& key)
{
    auto found = side.find(key);
    return found == side.end() ? 0 : found->second.count;
}

TEST(BattleTest, OutcomesOfSmallBattles)
{
    struct Case {
        const char* what;
        Battle::Side attacker, defender;
        int rounds;
        std::string winner;
        int roundsFought;
        std::vector<std::int64_t> survivors;  // attacker's "a", defender's "d" and "e"
    };
    // Losses are the fire divided by the hull, rounded down, with both sides firing from the
    // counts at the start of the round. In the case of two rounds, 4000 and 3000 of fire leave 7
    // against 20; then 2800 and 2000 leave 5 against 13. In the case of shared fire, each kind
    // gets 150 of the 300, which kills one hull of 100 but not one of 200. Damage to a shield does
    // last: 2500 a round uses up its 5000 in two rounds, and the third kills the turret.
    const std::vector<Case> cases = {
        {"nobody to fight", {{"a", ship(3, 50, 400)}}, {}, 12, "attacker", 0, {3, 0, 0}},
        {"fire below a hull kills nothing, and damage does not carry over",
         {{"a", ship(1, 399, 400)}},
         {{"d", ship(1, 399, 400)}},
         12,
         "draw",
         12,
         {1, 1, 0}},
        {"both fire at once: each loses its one unit",
         {{"a", ship(1, 400, 400)}},
         {{"d", ship(1, 400, 400)}},
         12,
         "draw",
         1,
         {0, 0, 0}},
        {"the defender wins when the attacker is gone",
         {{"a", ship(2, 10, 400)}},
         {{"d", ship(1, 800, 5000)}},
         12,
         "defender",
         1,
         {0, 1, 0}},
        {"the battle stops after its rounds",
         {{"a", ship(10, 400, 1000)}},
         {{"d", ship(30, 100, 400)}},
         2,
         "draw",
         2,
         {5, 13, 0}},
        {"the fire is spread by each kind's share of the hull",
         {{"a", ship(1, 300, 10000)}},
         {{"d", ship(2, 0, 100)}, {"e", ship(1, 0, 200)}},
         1,
         "draw",
         1,
         {1, 1, 1}},
        {"a shield takes the fire until its points are gone, then the turret behind it",
         {{"a", ship(50, 50, 400)}},
         {{"d", defence(1, 80, 2000)}, {"e", defence(1, 0, 5000, true)}},
         12,
         "attacker",
         3,
         {50, 0, 0}},
        {"bombers deal double to defences",
         {{"a", bomberUnit(2)}},
         {{"d", defence(1, 0, 1500)}, {"e", ship(1, 0, 1500)}},
         1,
         "draw",
         1,
         {2, 0, 1}},
    };
    for (const auto& test : cases) {
        Battle::Outcome outcome = Battle::fight(test.attacker, test.defender, test.rounds);
        EXPECT_EQ(outcome.winner, test.winner) << test.what;
        EXPECT_EQ(outcome.rounds, test.roundsFought) << test.what;
        EXPECT_EQ((std::vector<std::int64_t>{left(outcome.attacker, "a"), left(outcome.defender, "d"),
                                             left(outcome.defender, "e")}),
                  test.survivors)
            << test.what;
    }
}

TEST(BattleTest, TheSameForcesAlwaysGiveTheSameOutcome)
{
    Battle::Side attacker = {{"s3", ship(37, 53, 412, 4000)}, {"s8", bomberUnit(3)}, {"s1", ship(11, 5, 400, 4000)}};
    Battle::Side defender = {
        {"s4", ship(9, 157, 1050, 10000)}, {"d1", defence(14, 82, 2000)}, {"d6", defence(1, 0, 20000, true)}};
    Battle::Outcome first = Battle::fight(attacker, defender, 12);
    for (int again = 0; again < 3; ++again) {
        Battle::Outcome outcome = Battle::fight(attacker, defender, 12);
        EXPECT_EQ(outcome.winner, first.winner);
        EXPECT_EQ(outcome.rounds, first.rounds);
        EXPECT_EQ(outcome.attackerDestroyed, first.attackerDestroyed);
        EXPECT_EQ(outcome.defenderDestroyed, first.defenderDestroyed);
        EXPECT_EQ(outcome.debris, first.debris);
        for (const auto& [key, unit] : first.attacker) EXPECT_EQ(left(outcome.attacker, key), unit.count) << key;
        for (const auto& [key, unit] : first.defender) EXPECT_EQ(left(outcome.defender, key), unit.count) << key;
    }
    // What was destroyed is what is missing, and 30 % of its metal and crystal is left as debris.
    std::int64_t lostCost = 0, lostDebris = 0;
    // The losses are taken from the input counts, not from the outcome's own totals, so the two
    // ways of counting check each other.
    for (const auto& [key, unit] : attacker) {
        lostCost += (unit.count - left(first.attacker, key)) * unit.cost;
        lostDebris += (unit.count - left(first.attacker, key)) * unit.debris;
    }
    EXPECT_EQ(first.attackerDestroyed, lostCost);
    for (const auto& [key, unit] : defender) lostDebris += (unit.count - left(first.defender, key)) * unit.debris;
    // Multiplying before dividing rounds down once, on the total of both sides; rounding for each
    // kind could give a smaller sum.
    EXPECT_EQ(first.debris, lostDebris * 3 / 10);
    // Without this, a battle that destroyed nothing would pass the sums above as zero against
    // zero.
    EXPECT_GT(first.debris, 0);
}

}  // namespace
