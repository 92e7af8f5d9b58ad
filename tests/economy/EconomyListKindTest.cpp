// The table of the action view's lists: how a list reply becomes records and how a queue reply
// gives them their processes, list by list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/EconomyListKind.h"
#include "shell/C_ActionType.h"
#include "shell/PlayerManager.h"

namespace {

using Entry = EconomyListKind::QueueEntry;

// Item objects of ids `ids`, with the keys every list's records read.
std::vector<kv::JsonValue> items(const std::vector<int>& ids)
{
    std::vector<kv::JsonValue> out;
    for (int id : ids) {
        nlohmann::json item = {
            {"id", id},
            {"building_id", id},
            {"ship_id", id},
            {"name", "Item"},
            {"level", 1},
            {"current_level", 1},
            {"available", 1},
            {"in_progress", "0"},
            {"can_be_upgraded", true},
            {"can_be_constructed", 1},
            {"can_be_demolished", true},
            {"can_start", true},
            {"isInQueue", false},
            {"canUpgrade", true},
            {"maxLevel", 10},
            {"cant_upgrade_reason", ""},
            {"race_id", "1"},
            {"picture_stage", 1},
            {"cargo", "1"},
            {"metal", "1"},
            {"crystal", "1"},
            {"gas", "1"},
            {"energy", "1"},
            {"pop", "1"},
            {"time", "1"},
            {"time_formatted", "00:00:01"},
            {"upgrade_points", "1"},
            {"requirements", {{"metal", "1"}, {"crystal", "1"}, {"gas", "1"}, {"upgrade_points", "1"}}}};
        out.push_back(*kv::JsonValue::parse(item.dump()));
    }
    return out;
}

// The process each record of the list holds, in the list's order.
std::vector<std::string> processes(const PlayerManager& player, const std::string& list)
{
    std::vector<std::string> ids;
    auto collect = [&](const auto& records) {
        for (const auto& r : records) ids.push_back(r->QueueId);
    };
    if (list == C_ActionType::BUILDINGS) collect(player.buildings);
    if (list == C_ActionType::SCIENCES) collect(player.sciences);
    if (list == C_ActionType::UPGRADES) collect(player.upgrades);
    if (list == C_ActionType::SHIPS) collect(player.ships);
    if (list == C_ActionType::DEFENCES) collect(player.defences);
    return ids;
}

TEST(EconomyListKindTest, EveryListIsFoundByItsNameAndNothingElseIs)
{
    for (const char* name : {C_ActionType::BUILDINGS, C_ActionType::SCIENCES, C_ActionType::UPGRADES,
                             C_ActionType::SHIPS, C_ActionType::DEFENCES}) {
        const EconomyListKind* kind = EconomyListKind::find(name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_STREQ(kind->processType, C_ActionType::processType(name)) << name;
        EXPECT_TRUE(kind->fetch && kind->cancel && kind->records.replace && kind->records.matchQueue) << name;
    }
    EXPECT_EQ(EconomyListKind::find(C_ActionType::COMMANDER_SHIPS), nullptr);
    EXPECT_EQ(EconomyListKind::find(C_ActionType::FLIGHTS), nullptr);
    EXPECT_EQ(EconomyListKind::all().size(), 5u);
}

TEST(EconomyListKindTest, ARepliedListBecomesSortedRecordsWithoutTheUnlistedBuilding)
{
    struct Case {
        const char* list;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        {C_ActionType::BUILDINGS, {1, 3, 17, 19}},    {C_ActionType::SCIENCES, {1, 3, 17, 18, 19}},
        {C_ActionType::UPGRADES, {1, 3, 17, 18, 19}}, {C_ActionType::SHIPS, {1, 3, 17, 18, 19}},
        {C_ActionType::DEFENCES, {1, 3, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        PlayerManager player;
        EXPECT_EQ(EconomyListKind::find(c.list)->records.replace(player, items({19, 3, 18, 1, 17})), c.ids) << c.list;
    }
}

TEST(EconomyListKindTest, QueueEntriesOfAnotherPlanetCountOnlyForTheAccountsLists)
{
    // Record 1 had process "old"; the queue names 1 on planet 42 (shown), 1 again on planet 40 and
    // 3 with no planet. The last match wins; lists built on a planet pass over planet 40's entry and
    // forget processes the queue no longer names.
    const std::vector<Entry> entries = {{1, "p42", "42"}, {1, "p40", "40"}, {3, "any", std::nullopt}};
    struct Case {
        const char* list;
        std::vector<std::string> expected;  // records 1, 3, 5
    };
    const std::vector<Case> cases = {
        {C_ActionType::BUILDINGS, {"p42", "any", "old5"}}, {C_ActionType::SCIENCES, {"p40", "any", "old5"}},
        {C_ActionType::UPGRADES, {"p40", "any", "old5"}},  {C_ActionType::SHIPS, {"p42", "any", ""}},
        {C_ActionType::DEFENCES, {"p42", "any", ""}},
    };
    for (const Case& c : cases) {
        const EconomyListKind& kind = *EconomyListKind::find(c.list);
        PlayerManager player;
        kind.records.replace(player, items({1, 3, 5}));
        kind.records.matchQueue(player, {{5, "old5", std::nullopt}}, "42", kind.queueOnPlanet, kind.queueReplaces);
        kind.records.matchQueue(player, entries, "42", kind.queueOnPlanet, kind.queueReplaces);
        EXPECT_EQ(processes(player, c.list), c.expected) << c.list;
    }
}

}  // namespace
