#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonValue.h"

// What the action view and its rows read of the economy's replies besides the records themselves
// (Building, Science, Upgrade, Ship, Defence, CommanderShip): the item objects of a list reply, the
// entries of a "Process_Queue" or commander ship queue reply, the numbers of the commander ship
// lists. No view in it; a reply that cannot be read throws kv::JsonReadError, which stops the
// callback.
class EconomyReplies {
public:
    // The item objects of a list reply: the member values of an object, or the elements of an
    // array, at most `most` of them (the rest logged and left out). Anything else, or an item that
    // is no object, throws.
    static std::vector<kv::JsonValue> items(const kv::JsonValue& list, std::size_t most);

    // One queue entry that names an item: its process id and where it runs, when it says.
    struct QueueEntry {
        int item = 0;
        std::string processId;
        std::optional<std::string> planetId;
    };
    // The key that names the item in the queue entries of list `list` (C_ActionType):
    // "building_id", "science_id", "defence_id", else "ship_id" (ships and their upgrades).
    static const char* queueItemKey(std::string_view list);
    // Whether a "Process_Queue" reply says "success": the boolean true, and carries "processes".
    static bool queueListed(const kv::JsonValue& reply);
    // The first `most` entries of "processes", each with its `itemKey` and "id"; an entry without
    // them, or with an item that is no whole number, throws, so that the reply changes nothing.
    static std::vector<QueueEntry> queueEntries(const kv::JsonValue& reply, const char* itemKey, std::size_t most);
    // The process id of the first entry of "processes" that has an "id" and names `item` by
    // `itemKey`; empty when none does or the reply lists no processes.
    static std::string processOf(const kv::JsonValue& reply, const char* itemKey, int item);

    // The commander ship number of a member key of a commander ship list ("1", "2", ...); empty
    // for anything else, 0 and overlong numbers included.
    static std::optional<int> commanderShipNumber(const std::string& key);
};
