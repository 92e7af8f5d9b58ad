#pragma once

#include <string>

#include "platform/JsonValue.h"

// One research of the player (sciences are fetched and ordered with the first planet), from one
// science object of the sciences reply.
struct Science {
    int Id = 0;
    std::string Name;
    int Level = 0;
    bool InProgress = false;
    bool CanUpgrade = false;
    std::string PicUrl;
    std::string QueueId;
    // The cost and duration of the next level; empty at the maximum level.
    std::string metal, crystal, gas, energy;
    std::string time;

    Science() = default;
    // A missing key or a value of the wrong kind throws kv::JsonReadError.
    explicit Science(const kv::JsonValue& object);

    void SetQueueId(std::string id) { QueueId = std::move(id); }
};
