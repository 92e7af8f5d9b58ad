#pragma once

#include <string>

#include "platform/JsonValue.h"

// One ship upgrade of the player (fetched and ordered with the first planet), from one upgrade
// object of the upgrades reply. Its id is the ship kind it improves.
struct Upgrade {
    int Id = 0;
    std::string Name;
    int Level = 0;
    bool InProgress = false;
    bool CanUpgrade = false;
    std::string PicUrl;
    std::string QueueId;
    // The cost of the next level; read unless "can_start" is a JSON false.
    std::string metal, crystal, gas;
    std::string upgradePoints;
    // The server sends no time for upgrades: always empty.
    std::string timeToBuild;

    Upgrade() = default;
    // `raceId` chooses the picture set. A missing key or a value of the wrong kind throws
    // kv::JsonReadError.
    Upgrade(const kv::JsonValue& object, const std::string& raceId);

    void SetQueueId(std::string id) { QueueId = std::move(id); }
};
