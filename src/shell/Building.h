#pragma once

#include <string>

#include "platform/JsonValue.h"

// One building of the current planet, from one building object of the buildings reply.
struct Building {
    int Id = 0;
    std::string RaceId;
    std::string Name;
    bool CanUpgrade = false;
    // Read only when the building cannot be upgraded; kept, not shown.
    std::string CantUpgradeReason;
    bool CanBeDemolished = false;
    int PicStage = 0;
    int Level = 0;
    bool InProgress = false;
    std::string PicUrl;
    // The server process that builds it; empty when none.
    std::string QueueId;

    Building() = default;
    // Reads the keys in their fixed order; a missing key or a value of the wrong kind throws
    // kv::JsonReadError.
    explicit Building(const kv::JsonValue& object);

    void SetQueueId(std::string id) { QueueId = std::move(id); }

    // The thumbnail: "images/buildings/race<R>/thumb_<stage><id>" for the planet buildings (stage 1
    // up to 10, 2 up to 18, 3 up to 23), "images/buildings/galaxyzone/thumb_<id>" above.
    static std::string picturePath(int id, const std::string& raceId);
};
