// The commander ship record from its two replies, and the states the rows read.
#include <string>

#include <gtest/gtest.h>

#include "platform/JsonValue.h"
#include "shell/CommanderShip.h"

namespace {

// A text that does not parse marks the test as failed and yields a default value, so the empty
// result is never dereferenced.
kv::JsonValue json(const std::string& text)
{
    auto parsed = kv::JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : kv::JsonValue();
}

// One entry of the ship list. "is_available" is derived, not passed: a ship that is built and dead
// gets false. The id goes out as text, though the record holds it as a number.
std::string ship(int id, bool built, bool dead, bool queued)
{
    auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
    return R"({"id":")" + std::to_string(id) + R"(","name":"Viper","is_built":)" + b(built) + R"(,"is_available":)" +
           b(built && !dead) + R"(,"is_dead":)" + b(dead) + R"(,"in_queue":)" + b(queued) +
           R"(,"can_be_started":true,"build":{"time":14400,"credits":40,"gas":20000,"metal":80000,"crystal":40000},)"
           R"("repair":{"time":7200,"credits":20,"gas":10000,"metal":40000,"crystal":20000}})";
}

// Numbers come both as text and bare here, "7200" beside 10, and the three resources sit one level
// deeper than time and credits.
const char* kUpgrade = R"({"can_be_started":true,"in_progress":true,"upgrade_cost":{"time":"7200","credits":10,)"
                       R"("resources":{"metal":"40000","crystal":"20000","gas":"8000"}},"level":1})";

TEST(CommanderShipTest, ReadsBothRepliesAndKeepsEachOnesPartWhenTheOtherRefreshes)
{
    CommanderShip record(json(ship(7, false, false, false)), "http://img.example");
    EXPECT_EQ(record.Id, 7);
    EXPECT_EQ(record.Name, "Viper");
    EXPECT_EQ(record.BuildTime, "14400");
    EXPECT_EQ(record.BuildCredits, "40");
    EXPECT_EQ(record.BuildMetal, "80000");
    EXPECT_EQ(record.BuildCrystal, "40000");
    EXPECT_EQ(record.BuildGas, "20000");
    EXPECT_EQ(record.RepairTime, "7200");
    EXPECT_EQ(record.RepairCredits, "20");
    EXPECT_EQ(record.PicUrl, "http://img.example/game_dev/img/v2.0/img/commanderShips/thumbs/commanderShip_7.png");
    // Until an upgrade reply arrives the upgrade fields keep their defaults, since the list entry
    // carries none of them.
    EXPECT_FALSE(record.UpgInProgress);
    EXPECT_EQ(record.UpgTime, "");

    record.SetUpgInfo(json(kUpgrade));
    EXPECT_TRUE(record.CanStartUpg);
    EXPECT_TRUE(record.UpgInProgress);
    EXPECT_EQ(record.UpgTime, "7200");
    EXPECT_EQ(record.UpgCredits, "10");
    EXPECT_EQ(record.UpgMetal, "40000");
    EXPECT_EQ(record.UpgCrystal, "20000");
    EXPECT_EQ(record.UpgGas, "8000");

    // A new list object: the upgrade state stays until the next upgrade reply.
    record.SetComShipInfo(json(ship(7, true, false, false)), "http://img.example");
    EXPECT_TRUE(record.IsBuilt);
    EXPECT_TRUE(record.UpgInProgress);
    EXPECT_EQ(record.UpgMetal, "40000");
}

TEST(CommanderShipTest, StatesByBuiltDeadAndQueued)
{
    struct Case {
        bool built, dead, queued;
        bool train, repair, ready, cancel;
    };
    // The columns follow the fields of Case: three inputs, then four expected answers. Being
    // queued outranks the rest: built, dead and queued allows only cancelling, while the same ship
    // out of the queue allows only repair.
    const Case cases[] = {
        {false, false, false, true, false, false, false}, {false, false, true, false, false, false, true},
        {true, false, false, false, false, true, false},  {true, true, false, false, true, false, false},
        {true, true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        CommanderShip record(json(ship(3, c.built, c.dead, c.queued)), "");
        SCOPED_TRACE(testing::Message() << c.built << c.dead << c.queued);
        EXPECT_EQ(record.canBeTrained(), c.train);
        EXPECT_EQ(record.canBeRepaired(), c.repair);
        EXPECT_EQ(record.isReady(), c.ready);
        EXPECT_EQ(record.hasSomethingToCancel(), c.cancel);
        EXPECT_TRUE(record.canBeUpgraded());
    }
}

TEST(CommanderShipTest, ABooleanSentAsTextStopsTheReadingWhereItIs)
{
    std::string text = ship(2, false, false, false);
    // 15 is the length of the replaced text, "is_dead" with its quotes, the colon and false. A
    // different count would leave broken JSON.
    text.replace(text.find(R"("is_dead":false)"), 15, R"("is_dead":"no")");
    CommanderShip record;
    EXPECT_THROW(record.SetComShipInfo(json(text), ""), kv::JsonReadError);
    // Fields are filled in place as they are read, with no rollback, so whoever catches the error
    // holds a partly filled record.
    EXPECT_EQ(record.Id, 2) << "what was read before the failure stays";
    EXPECT_EQ(record.Name, "Viper");
}

}  // namespace
