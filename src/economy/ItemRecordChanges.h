#pragma once

#include <string>
#include <string_view>

class PlayerManager;

// What an answered order, cancel, boost or demolition does to the player's records of one item
// (every record of the list with that id) until the list is fetched again. No view in it.
class ItemRecordChanges {
public:
    // The item runs as process `processId`, towards `level` where the list has levels. The number
    // of records changed.
    static int ordered(PlayerManager& player, std::string_view list, int id, const std::string& processId, int level);
    // Its process is gone: it can be ordered again; a building is back on the level below.
    static void cancelled(PlayerManager& player, std::string_view list, int id);
    // Its process finished at once.
    static void boosted(PlayerManager& player, std::string_view list, int id);
    // A building one level lower.
    static void demolished(PlayerManager& player, int buildingId);
};
