#pragma once

#include <string>

#include "platform/JsonValue.h"

// One defence kind of the current planet, from one defence object of the defences reply. 6 and 7
// are the two planetary shields.
struct Defence {
    static constexpr int kTurretShield = 6;
    static constexpr int kPlanetShield = 7;

    int Id = 0;
    std::string Name;
    int Available = 0;
    bool CanConstruct = false;
    std::string PicUrl;
    std::string QueueId;
    // Not read from the reply: the defence row sets it from the defence queue.
    bool InProgress = false;
    std::string timeToBuild;
    std::string metal, crystal, gas, pop;

    Defence() = default;
    // `raceId` chooses the picture set. A missing key or a value of the wrong kind throws
    // kv::JsonReadError.
    Defence(const kv::JsonValue& object, const std::string& raceId);

    void SetQueueId(std::string id) { QueueId = std::move(id); }
    bool isShield() const { return Id == kTurretShield || Id == kPlanetShield; }
};
