// The economy records built from one object of their fetch replies.
#include <string>

#include <gtest/gtest.h>

#include "platform/JsonValue.h"
#include "shell/Building.h"
#include "shell/Defence.h"
#include "shell/Science.h"
#include "shell/Ship.h"
#include "shell/Upgrade.h"

namespace {

// Parsing is checked here so that a typo in a test's JSON shows up with its text, instead of as a
// puzzling failure in a record.
kv::JsonValue json(const std::string& text)
{
    auto parsed = kv::JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : kv::JsonValue();
}

// The caller's members are spliced in before the closing brace, so `rest` must be comma-separated
// members with no comma at its end.
std::string building(int id, const std::string& race, const std::string& rest)
{
    return R"({"building_id":)" + std::to_string(id) + R"(,"race_id":")" + race + R"(","name":"Works",)" + rest + "}";
}

// Numbers may come bare or as text: "picture_stage" is read from "1" and from 3. "in_progress" is
// stricter, with a JSON boolean or the text "0" read and the text "1" refused.
TEST(EconomyRecordsTest, ABuildingReadsItsKeysAndTheReasonOnlyWhenItCannotBeUpgraded)
{
    Building held(json(building(5, "1",
                                R"("can_be_upgraded":false,"cant_upgrade_reason":"Queue is full",)"
                                R"("can_be_demolished":true,"picture_stage":"1","level":"3","in_progress":"0")")));
    EXPECT_EQ(held.Id, 5);
    EXPECT_EQ(held.RaceId, "1");
    EXPECT_EQ(held.Name, "Works");
    EXPECT_FALSE(held.CanUpgrade);
    EXPECT_EQ(held.CantUpgradeReason, "Queue is full");
    EXPECT_TRUE(held.CanBeDemolished);
    EXPECT_EQ(held.PicStage, 1);
    EXPECT_EQ(held.Level, 3);
    EXPECT_FALSE(held.InProgress);
    // The file number is a group digit followed by the id, so 15 means group 1, building 5.
    EXPECT_EQ(held.PicUrl, "images/buildings/race1/thumb_15");
    // The reply has no queue id, so the field stays empty after reading.
    EXPECT_EQ(held.QueueId, "");

    // Upgradable: the reason is not read, so its absence is no failure.
    Building free(json(building(
        19, "3",
        R"("can_be_upgraded":true,"can_be_demolished":false,"picture_stage":3,"level":0,"in_progress":true)")));
    EXPECT_TRUE(free.CanUpgrade);
    EXPECT_EQ(free.CantUpgradeReason, "");
    EXPECT_TRUE(free.InProgress);

    // "in_progress" "1" is no JSON boolean and not "0": the building cannot be read.
    EXPECT_THROW(Building(json(building(2, "1",
                                        R"("can_be_upgraded":true,"can_be_demolished":false,)"
                                        R"("picture_stage":1,"level":1,"in_progress":"1")"))),
                 kv::JsonReadError);
}

// Building paths change with the id, so the cases sit on both sides of each change: 10 and 11, 18
// and 19, 23 and 24. From 1 to 10 the digit before the id is 1, from 11 it is 2 and from 19 it is
// 3, which turns 11 into 211. Ids 24 and 25 have no digit and no race folder. The science path has
// no race either, while ships and defences take theirs from an argument.
TEST(EconomyRecordsTest, PicturePathsByKindIdAndRace)
{
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {Building::picturePath(1, "2"), "images/buildings/race2/thumb_11"},
        {Building::picturePath(10, "2"), "images/buildings/race2/thumb_110"},
        {Building::picturePath(11, "2"), "images/buildings/race2/thumb_211"},
        {Building::picturePath(14, "2"), "images/buildings/race2/thumb_214"},
        {Building::picturePath(18, "1"), "images/buildings/race1/thumb_218"},
        {Building::picturePath(19, "3"), "images/buildings/race3/thumb_319"},
        {Building::picturePath(23, "3"), "images/buildings/race3/thumb_323"},
        {Building::picturePath(24, "3"), "images/buildings/galaxyzone/thumb_24"},
        {Building::picturePath(25, "1"), "images/buildings/galaxyzone/thumb_25"},
        {Ship::picturePath(12, "2"), "images/Ships/race2/thumbs/ship_12"},
        {Science(json(R"({"id":"9","name":"Jet","level":1,"maxLevel":1,"isInQueue":0,"canUpgrade":0})")).PicUrl,
         "images/science/9"},
        {Defence(json(R"({"id":6,"name":"S","available":1,"can_be_constructed":1,"time_formatted":"00:01:00",)"
                      R"("metal":1,"crystal":1,"gas":0,"pop":0})"),
                 "3")
             .PicUrl,
         "images/defence/race3/thumbs/defence_6"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// The comparison of level with maximum decides whether costs are read; "canUpgrade" has no say in
// it.
TEST(EconomyRecordsTest, AScienceReadsItsCostsOnlyBelowTheMaximumLevel)
{
    // The text stops right after the "isInQueue" key, so each case must begin with that value.
    const std::string head = R"({"id":4,"name":"Astronomy","level":"10","isInQueue":)";
    const std::string costs = R"(,"metal":"400","crystal":800,"gas":"400","energy":"40","time":"3600"})";
    // Level 10 of 10: the costs are in the reply, yet the fields stay empty. The text "0" counts
    // as false.
    Science top(json(head + R"(true,"canUpgrade":"0","maxLevel":"10")" + costs));
    EXPECT_TRUE(top.InProgress);
    EXPECT_FALSE(top.CanUpgrade);
    EXPECT_EQ(top.metal, "");
    EXPECT_EQ(top.time, "");

    // Level 10 of 12, so the costs are read. A bare 800 and a quoted "400" both end up as text.
    Science below(json(head + R"("1","canUpgrade":1,"maxLevel":"12")" + costs));
    EXPECT_TRUE(below.InProgress);
    EXPECT_TRUE(below.CanUpgrade);
    EXPECT_EQ(below.metal, "400");
    EXPECT_EQ(below.crystal, "800");
    EXPECT_EQ(below.gas, "400");
    EXPECT_EQ(below.energy, "40");
    EXPECT_EQ(below.time, "3600");

    // At the maximum again, this time with no cost keys at all, and the reading still succeeds.
    Science idle(json(head + R"(0,"canUpgrade":true,"maxLevel":10})"));
    EXPECT_FALSE(idle.InProgress) << "0 is not in progress";
    EXPECT_EQ(idle.Level, 10);
}

TEST(EconomyRecordsTest, AnUpgradeSkipsItsRequirementsOnlyForAJsonFalse)
{
    // Ends after the "can_start" key, because the test varies only the form of that value.
    const std::string head = R"({"ship_id":12,"name":"Spy Probe","current_level":2,"in_progress":"0","can_start":)";
    const std::string req = R"(,"requirements":{"metal":3000,"crystal":"1500","gas":600,"upgrade_points":"30"}})";
    // The requirements are sent but skipped, so the cost fields stay empty.
    Upgrade refused(json(head + "false" + req), "2");
    EXPECT_FALSE(refused.CanUpgrade);
    EXPECT_EQ(refused.metal, "");
    EXPECT_EQ(refused.upgradePoints, "");
    EXPECT_EQ(refused.PicUrl, "images/Ships/race2/thumbs/ship_12");

    // Both forms of zero give the same CanUpgrade as false does, but the requirements are still
    // read. Deciding by CanUpgrade instead of the JSON type would lose these costs.
    for (const char* notYet : {"\"0\"", "0"}) {
        Upgrade waiting(json(head + notYet + req), "2");
        EXPECT_FALSE(waiting.CanUpgrade) << notYet;
        EXPECT_EQ(waiting.metal, "3000") << notYet;
        EXPECT_EQ(waiting.crystal, "1500") << notYet;
        EXPECT_EQ(waiting.gas, "600") << notYet;
        EXPECT_EQ(waiting.upgradePoints, "30") << notYet;
    }
    Upgrade open(json(head + "true" + req), "1");
    EXPECT_TRUE(open.CanUpgrade);
    EXPECT_EQ(open.Level, 2);
    // No time is sent among the requirements, so this field stays empty even for an upgrade that
    // can start.
    EXPECT_EQ(open.timeToBuild, "");
}

// A null count reads as 0 instead of failing, while a count sent as text, such as "5", is
// converted to a number.
TEST(EconomyRecordsTest, ShipsAndDefencesCountANullAsNone)
{
    const std::string ship =
        R"({"id":"3","name":"Rogue Fighter","available":null,"cargo":"50","can_be_constructed":"1",)"
        R"("time_formatted":"00:02:40","metal":"3000","crystal":"1000","gas":"0","pop":"1"})";
    Ship fighter(json(ship), "1");
    EXPECT_EQ(fighter.Id, 3);
    EXPECT_EQ(fighter.Available, 0);
    EXPECT_EQ(fighter.cargo, "50");
    EXPECT_TRUE(fighter.CanConstruct);
    EXPECT_EQ(fighter.timeToBuild, "00:02:40");
    EXPECT_EQ(fighter.metal, "3000");
    EXPECT_EQ(fighter.crystal, "1000");
    EXPECT_EQ(fighter.gas, "0");
    EXPECT_EQ(fighter.pop, "1");
    // The race folder comes from the constructor's second argument, as the reply names no race.
    EXPECT_EQ(fighter.PicUrl, "images/Ships/race1/thumbs/ship_3");

    const std::string turret = R"({"id":1,"name":"Ballistic Turret","available":"5","can_be_constructed":0,)"
                               R"("time_formatted":"00:00:48","metal":"2000","crystal":"0","gas":"0","pop":"1"})";
    Defence defence(json(turret), "1");
    EXPECT_EQ(defence.Available, 5);
    EXPECT_FALSE(defence.CanConstruct);
    EXPECT_FALSE(defence.InProgress) << "never read from the reply";
    EXPECT_FALSE(defence.isShield());

    // Only "available" may be null.
    std::string nullName = ship;
    // 15 is the length of the name including both quotes, so the whole string gives way to null
    // and the JSON stays valid.
    nullName.replace(nullName.find("\"Rogue Fighter\""), 15, "null");
    EXPECT_THROW(Ship(json(nullName), "1"), kv::JsonReadError);
}

}  // namespace
