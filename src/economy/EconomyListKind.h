#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/NetworkManager.h"
#include "economy/EconomyReplies.h"
#include "platform/JsonValue.h"

class PlayerManager;

// The five lists of the action view as data: what each is called, which server queue its items
// run in, how it is fetched, ordered and cancelled, where its records live and which gates it
// has. The action view and its rows read this table instead of each holding a ladder per list.
struct EconomyListKind {
    using Fetch = void (NetworkManager::*)(const std::string& token, const std::string& gameId,
                                           const std::string& server, const std::string& planetId,
                                           CallbackEventHandler callback);
    using Cancel = void (NetworkManager::*)(const std::string& token, const std::string& gameId,
                                            const std::string& server, const std::string& processId,
                                            CallbackEventHandler callback);
    // An order sent straight from the row; lists without one open the quantity chooser.
    using Order = void (*)(NetworkManager& network, const std::string& token, int itemId, const std::string& planetId,
                           int count, CallbackEventHandler callback);

    using QueueEntry = EconomyReplies::QueueEntry;
    // The list's records in PlayerManager.
    struct Records {
        // Replaces them with one record per item object (sorted by id, those never listed left
        // out); the ids of the new records.
        std::vector<int> (*replace)(PlayerManager& player, const std::vector<kv::JsonValue>& items);
        // Gives each record the process of its last matching entry.
        void (*matchQueue)(PlayerManager& player, const std::vector<QueueEntry>& entries, const std::string& planetId,
                           bool onPlanet, bool replaces);
    };

    const char* name;         // the C_ActionType list name, also the group of its rows
    const char* title;        // the view's title while the list shows
    const char* processType;  // the server queue ("process_type")
    Fetch fetch;
    Order order;
    Cancel cancel;
    Records records;
    // Gates.
    // Fetched and ordered on the player's first planet (the account's lists), not the current one.
    bool onFirstPlanet = false;
    // The upgrade screen: GameManager.isInUpgradeScreen holds while it shows.
    bool upgradeScreen = false;
    // The items sit in the reply's first member, not in the reply itself.
    bool itemsInFirstMember = false;
    // A list request is not sent again while one is on its way.
    bool oneRequestAtATime = false;
    // Queue entries of another planet are not this list's.
    bool queueOnPlanet = false;
    // A queue reply replaces the processes the records had (the items are built in batches).
    bool queueReplaces = false;

    static std::span<const EconomyListKind> all();
    // The kind named `name`; null for a name that is no list (commander ships, flights).
    static const EconomyListKind* find(std::string_view name);
};
