// What an answered order, cancel, boost or demolition does to the records of its item.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/ItemRecordChanges.h"
#include "shell/C_ActionType.h"
#include "shell/PlayerManager.h"

namespace {

// The records' state as "in progress/can order/process/level" ("-" for what the kind has not).
template <typename Record>
std::string state(const Record& r)
{
    // A member that the record type lacks adds nothing, decided at compile time. Without
    // InProgress the text keeps its starting word "idle", and without Level it ends after the
    // queue id, so a ship with queue "old" that can be built reads "idle/can/old".
    std::string out = "idle";
    if constexpr (requires { r.InProgress; }) out = r.InProgress ? "run" : "idle";
    if constexpr (requires { r.CanUpgrade; }) out += r.CanUpgrade ? "/can" : "/cannot";
    if constexpr (requires { r.CanConstruct; }) out += r.CanConstruct ? "/can" : "/cannot";
    out += "/" + r.QueueId;
    if constexpr (requires { r.Level; }) out += "/" + std::to_string(r.Level);
    return out;
}

// A complete set of the five lists, built fresh by each construction. In every list index 0 is
// item 4 and index 1 is item 5, which is what of() relies on.
struct Records {
    PlayerManager player;
    Records()
    {
        // Item 4 in every list, running process "old" at level 3; item 5 untouched.
        auto add = [](auto& list, auto record) {
            using Record = typename decltype(record)::element_type;
            // Each id gets its own copy of the prototype. If both entries pointed at one object, a
            // change to item 4 would show in item 5 too, and the check on the other item could not
            // tell them apart.
            for (int id : {4, 5}) {
                auto r = std::make_shared<Record>(*record);
                r->Id = id;
                list.push_back(r);
            }
        };
        auto b = std::make_shared<Building>();
        b->InProgress = true, b->QueueId = "old", b->Level = 3;
        add(player.buildings, b);
        auto s = std::make_shared<Science>();
        s->InProgress = true, s->QueueId = "old", s->Level = 3;
        add(player.sciences, s);
        auto u = std::make_shared<Upgrade>();
        u->InProgress = true, u->QueueId = "old", u->Level = 3;
        add(player.upgrades, u);
        auto sh = std::make_shared<Ship>();
        sh->QueueId = "old";
        add(player.ships, sh);
        auto d = std::make_shared<Defence>();
        d->InProgress = true, d->QueueId = "old";
        add(player.defences, d);
    }
    // A name that matches none of the first four lists is read as the defences, so a mistyped list
    // does not fail here by itself.
    std::string of(std::string_view list, std::size_t at = 0) const
    {
        if (list == C_ActionType::BUILDINGS) return state(*player.buildings[at]);
        if (list == C_ActionType::SCIENCES) return state(*player.sciences[at]);
        if (list == C_ActionType::UPGRADES) return state(*player.upgrades[at]);
        if (list == C_ActionType::SHIPS) return state(*player.ships[at]);
        return state(*player.defences[at]);
    }
};

// Every case starts from the same running state at level 3 and applies one change to its own
// Records, so no answer sees the result of another. The item's full text is then compared.
TEST(ItemRecordChangesTest, EachAnswerLeavesTheItemAsTheListWouldShowIt)
{
    struct Case {
        const char* list;
        std::string ordered, cancelled, boosted;
    };
    // Only a cancelled building loses a level, from 3 to 2, while sciences and upgrades stay at 3.
    // Boosting keeps the queue id "old", whereas cancelling empties it.
    const std::vector<Case> cases = {
        {C_ActionType::BUILDINGS, "run/cannot/p9/4", "idle/can//2", "idle/can/old/3"},
        {C_ActionType::SCIENCES, "run/cannot/p9/4", "idle/can//3", "run/cannot/old/3"},
        {C_ActionType::UPGRADES, "run/cannot/p9/4", "idle/can//3", "idle/cannot/old/3"},
        {C_ActionType::SHIPS, "idle/cannot/p9", "idle/can/", "idle/cannot/old"},
        {C_ActionType::DEFENCES, "run/cannot/p9", "idle/can/", "run/cannot/old"},
    };
    for (const Case& c : cases) {
        Records ordered, cancelled, boosted;
        EXPECT_EQ(ItemRecordChanges::ordered(ordered.player, c.list, 4, "p9", 4), 1) << c.list;
        ItemRecordChanges::cancelled(cancelled.player, c.list, 4);
        ItemRecordChanges::boosted(boosted.player, c.list, 4);
        EXPECT_EQ(ordered.of(c.list), c.ordered) << c.list;
        EXPECT_EQ(cancelled.of(c.list), c.cancelled) << c.list;
        EXPECT_EQ(boosted.of(c.list), c.boosted) << c.list;
        // Item 5 is compared with a newly built Records, so the check needs no expected text of
        // its own.
        EXPECT_EQ(ordered.of(c.list, 1), Records().of(c.list, 1)) << c.list << ": another item";
    }
}

// Goes from level 1 to 0 and then demolishes once more.
TEST(ItemRecordChangesTest, DemolitionStopsAtLevelZero)
{
    Records r;
    r.player.buildings[0]->Level = 1;
    ItemRecordChanges::demolished(r.player, 4);
    EXPECT_EQ(r.player.buildings[0]->Level, 0);
    EXPECT_FALSE(r.player.buildings[0]->CanBeDemolished);
    // The second call meets level 0 already and must leave it there, not take it to -1.
    ItemRecordChanges::demolished(r.player, 4);
    EXPECT_EQ(r.player.buildings[0]->Level, 0);
}

}  // namespace
