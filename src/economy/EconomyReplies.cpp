/*
 * Turns economy replies into plain values for the action view and its rows. queueListed tells
 * whether a queue reply can be used, queueItemKey supplies the member name, and queueEntries or
 * processOf then reads the processes. The functions keep no state.
 */
#include "economy/EconomyReplies.h"

#include <spdlog/spdlog.h>

#include "shell/C_ActionType.h"
#include "shell/ItemField.h"

std::vector<kv::JsonValue> EconomyReplies::items(const kv::JsonValue& list, std::size_t most)
{
    std::vector<kv::JsonValue> items;
    if (list.isArray()) {
        items = list.elements();
    } else if (list.isObject()) {
        for (auto& [key, value] : list.members()) items.push_back(value);
    } else {
        throw kv::JsonReadError("the list reply holds no list");
    }
    // The cut comes before the object check, so a malformed item past the limit doesn't reject the
    // reply.
    if (items.size() > most) {
        spdlog::warn("A list reply of {} items; the first {} are shown", items.size(), most);
        items.resize(most);
    }
    for (const auto& item : items)
        if (!item.isObject()) throw kv::JsonReadError("a list item that is no object");
    return items;
}

const char* EconomyReplies::queueItemKey(std::string_view list)
{
    return list == C_ActionType::BUILDINGS  ? "building_id"
           : list == C_ActionType::SCIENCES ? "science_id"
           : list == C_ActionType::DEFENCES ? "defence_id"
                                            : "ship_id";
}

bool EconomyReplies::queueListed(const kv::JsonValue& reply)
{
    // Each test guards the next: asBool runs only on a boolean, so 1 or "true" counts as no
    // success.
    return reply.has("success") && reply["success"].isBool() && reply["success"].asBool() && reply.has("processes");
}

std::vector<EconomyReplies::QueueEntry> EconomyReplies::queueEntries(const kv::JsonValue& reply, const char* itemKey,
                                                                     std::size_t most)
{
    std::vector<QueueEntry> entries;
    for (const kv::JsonValue& entry : reply["processes"].elements()) {
        if (entries.size() >= most) break;
        QueueEntry e{ItemField::integer(entry[itemKey]), ItemField::text(entry["id"]), std::nullopt};
        if (entry.has("planet_id")) e.planetId = ItemField::text(entry["planet_id"]);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string EconomyReplies::processOf(const kv::JsonValue& reply, const char* itemKey, int item)
{
    if (!reply.has("processes")) return "";
    // Unlike queueEntries, this skips entries that lack either key.
    for (const kv::JsonValue& entry : reply["processes"].elements())
        if (entry.has(itemKey) && entry.has("id") && ItemField::integer(entry[itemKey]) == item)
            return ItemField::text(entry["id"]);
    return "";
}

std::optional<int> EconomyReplies::commanderShipNumber(const std::string& key)
{
    int n = 0;
    for (char c : key) {
        // The bound is tested before the multiplication, so n can't overflow: "10009" still
        // passes, while "10010" stops at its last digit because n is already 1001.
        if (c < '0' || c > '9' || n > 1000) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (key.empty() || n < 1) return std::nullopt;
    return n;
}
