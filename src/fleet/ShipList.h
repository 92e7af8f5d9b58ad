#pragma once

#include <cstddef>
#include <string>

#include "api/NetworkManager.h"
#include "platform/JsonValue.h"

// The ship list of a planet as the mission chooser and the wizard keep it: both ask for it every
// 10 seconds while shown and both rewrite PlayerManager::ships and GameManager::cargoSpace (the
// last reply wins).
class ShipList {
public:
    // "Shipyard_Ships_Fetch" for the planet, then "Shipyard_CommanderShips_Fetch".
    static void fetch(const std::string& planetId, CallbackEventHandler onShips, CallbackEventHandler onCommanderShips);
    // Replaces the player's ships by the reply's first member, one ship per member sorted by id
    // (reply order among equal ids), and sets the cargo capacity. Returns the number of kinds.
    static std::size_t take(const kv::JsonValue& response);
    // While the action view shows the ships list and the player has no commander ship slots yet:
    // one empty slot per commander ship of the reply.
    static void takeCommanderShips(const kv::JsonValue& response);
    // Whether the player's ships hold ships of kind `id` at home.
    static bool hasAvailable(int id);
    // cargo x available summed over the kinds, in 64 bits, held at the largest value instead of
    // overflowing; a cargo text that is no whole number counts as 0.
    static long long capacity();
    // `count` ships of a kind with `cargo` each, added to `total` without overflowing.
    static long long addCargo(long long total, long long cargo, long long count);
};
