// The store's, recycling's and repair's rules without a database: prices, the protection's limits,
// the order of a batch's checks, yields and times, who may attack whom and the report message.
#include <gtest/gtest.h>

#include <string>

#include "server/rules/AttackShield.h"
#include "server/rules/BattleReporting.h"
#include "server/rules/PremiumGoods.h"
#include "server/rules/Recycling.h"
#include "server/rules/RepairBatches.h"

namespace {

using kvs::PremiumGoods;
using Refusal = PremiumGoods::ProtectionRefusal;

constexpr std::int64_t hour = 3600;
// 2026-03-15 12:00:00 UTC, mid-month.
constexpr std::int64_t midMarch = 1773576000;

TEST(PremiumRulesTest, ProtectionIsFreeFirstThenFiftyMoreUpToThreeHundred)
{
    struct Case {
        std::int64_t taken;
        std::int64_t price;
    };
    // Each protection taken before adds 50, up to 300: five give 5 × 50 = 250, six give exactly
    // 300, and 40 stay there.
    for (const auto& [taken, price] :
         {Case{0, 0}, Case{1, 50}, Case{2, 100}, Case{5, 250}, Case{6, 300}, Case{40, 300}})
        EXPECT_EQ(PremiumGoods::protectionPrice(taken), price) << taken;
}

TEST(PremiumRulesTest, ProtectionOnceAMonthAndTwoDaysAfterTheLastEnded)
{
    // Month numbers must run on by one: noon on 15 March plus 17 days is noon on 1 April, so march
    // + 1.
    const std::int64_t march = PremiumGoods::month(midMarch);
    EXPECT_EQ(PremiumGoods::month(midMarch + 17 * 24 * hour), march + 1) << "the first of April";
    struct Case {
        const char* what;
        std::int64_t vacationUntil, protectionUntil, count, month;
        Refusal refusal;
    };
    // Some rows hold two reasons at once to fix their order: vacation answers before a running
    // protection, and a running protection before the month's use. The wait ends exactly 48 hours
    // after the last protection, so 24 hours are too soon and 48 pass.
    const Case cases[] = {
        {"never taken", 0, 0, 0, 0, Refusal::none},
        {"in vacation", midMarch + hour, 0, 0, 0, Refusal::inVacation},
        {"vacation first, then protection", midMarch + hour, midMarch + hour, 1, march, Refusal::inVacation},
        {"protected now", 0, midMarch + 1, 1, march, Refusal::protectedNow},
        {"taken this month, ended", 0, midMarch - 10 * 24 * hour, 1, march, Refusal::usedThisMonth},
        {"last month, ended a day ago", 0, midMarch - 24 * hour, 1, march - 1, Refusal::tooSoon},
        {"last month, ended two days ago", 0, midMarch - 48 * hour, 1, march - 1, Refusal::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PremiumGoods::protectionRefusal(midMarch, c.vacationUntil, c.protectionUntil, c.count, c.month),
                  c.refusal)
            << c.what;
}

TEST(PremiumRulesTest, ABatchIsCheckedInTheRuleBooksOrder)
{
    using kvs::Recycling;
    struct Case {
        Recycling::Order order;
        int plant;
        double scrap;
        std::int64_t running;
        std::string refusal;
    };
    // Where a row breaks two rules the earlier check must answer: a missing plant wins over nine
    // running batches. Shares of 150, 0 and -50 add up to 100, so only the range check catches
    // them. A batch may start beside four others but not beside five.
    const Case cases[] = {
        {{100, 50, 30, 20}, 1, 500, 0, ""},
        {{100, 50, 30, 20}, 0, 500, 9, "You need a Recycling Plant."},
        {{100, 150, 0, -50}, 1, 500, 0, "Each percentage must be 0 to 100."},
        {{100, 50, 30, 30}, 1, 500, 0, "Percentages must add up to 100."},
        {{0, 50, 30, 20}, 1, 500, 0, "Recycle at least 1 scrap."},
        {{501, 50, 30, 20}, 1, 500.5, 0, "Not enough scrap."},
        {{500, 100, 0, 0}, 1, 500.5, 4, ""},
        {{500, 100, 0, 0}, 1, 500, 5, "Too many batches on this planet."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Recycling::refusal(c.order, c.plant, c.scrap, c.running), c.refusal)
            << c.order.scrap << " scrap " << c.order.metal << "/" << c.order.crystal << "/" << c.order.gas;
}

TEST(PremiumRulesTest, YieldAndTimeOfABatch)
{
    using kvs::Recycling;
    // A fifth of the scrap is lost: 1000 × 50% × 0.8 = 400 metal.
    auto yield = Recycling::yieldOf({1000, 50, 30, 20});
    EXPECT_EQ(yield.metal, 400);
    EXPECT_EQ(yield.crystal, 240);
    EXPECT_EQ(yield.gas, 160);
    auto rounded = Recycling::yieldOf({333, 33, 33, 34});  // 87.912, 87.912, 90.576
    // Yields are cut down to whole numbers, not rounded: 90.576 gas gives 90.
    EXPECT_EQ(rounded.metal, 87);
    EXPECT_EQ(rounded.gas, 90);
    // The times fit 36 seconds a scrap divided by the plant's level: 1000 × 36 / 2 = 18000
    // seconds. One scrap at level 3 would take 12 seconds, which the minimum lifts to 60.
    EXPECT_EQ(Recycling::seconds(1000, 2), 5 * hour);
    EXPECT_EQ(Recycling::seconds(100, 7), 515) << "514.3 rounded up to a second";
    EXPECT_EQ(Recycling::seconds(1, 3), 60) << "a minute at least";
}

TEST(PremiumRulesTest, NobodyAttacksOrIsAttackedUnderProtectionNorAttacksAPlayerOnVacation)
{
    using kvs::AttackShield;
    const std::int64_t now = midMarch;
    struct Case {
        AttackShield::Modes attacker, defender;
        std::string refusal;
    };
    // In each pair the first time ends protection and the second ends vacation; a mode holds only
    // while its end lies after now.
    const Case cases[] = {
        {{0, 0}, {0, 0}, ""},
        {{now + 1, 0}, {0, 0}, "You are currently in protection mode"},
        {{0, 0}, {0, now + 1}, "This player is in vacation mode."},
        {{0, 0}, {now + 1, 0}, "This player is protected from attacks."},
        {{now, 0}, {now, now}, ""},  // both modes ended this second
    };
    for (const auto& c : cases) EXPECT_EQ(AttackShield::refusal(c.attacker, c.defender, now), c.refusal);
}

TEST(PremiumRulesTest, AReportMessageLinksItsReportFirst)
{
    using kvs::BattleReporting;
    // Both battleaxe and Rebattle hold a lower-case batt before the link. They must come out with
    // a capital, because a reader finds the report's id by searching for the first batt.
    std::string full = BattleReporting::fullText("battleaxe against Rebattle at 1:2:3. ", "0a1b");
    EXPECT_EQ(full, "Battleaxe against ReBattle at 1:2:3. <a href=\"/battleReport.php?id=0a1b\">Report</a>");
    EXPECT_EQ(full.find("batt"), full.find("battleReport.php")) << "no other lower-case batt before the link's";
}

TEST(PremiumRulesTest, RepairCostsOneCreditAndOnePerTwentyThousand)
{
    using kvs::RepairBatches;
    // One credit plus one for each full 20000 of count × 4000: five units make 20000 and cost 2,
    // six make 24000 and still cost 2.
    EXPECT_EQ(RepairBatches::price(1, 4000), 1);
    EXPECT_EQ(RepairBatches::price(5, 4000), 2);
    EXPECT_EQ(RepairBatches::price(6, 4000), 2);
    EXPECT_EQ(RepairBatches::price(10, 4000), 3);
    EXPECT_EQ(RepairBatches::unitName("ship", 3), "Rogue Fighter");
    EXPECT_EQ(RepairBatches::unitName("defence", 1), "Ballistic Turret");
    EXPECT_EQ(RepairBatches::unitName("ship", 99), "");
}

}  // namespace
