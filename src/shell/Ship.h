#pragma once

#include <string>

#include "platform/JsonValue.h"

// One ship kind of the current planet's shipyard, from one ship object of the ships reply. The
// fleet screens read the counts and the cargo.
struct Ship {
    int Id = 0;
    std::string Name;
    // Ships of this kind on the planet; a null count is 0.
    int Available = 0;
    // Cargo capacity of one ship, a decimal whole number as the server sends it.
    std::string cargo;
    bool CanConstruct = false;
    std::string PicUrl;
    std::string QueueId;
    // Build time of one ship, formatted by the server.
    std::string timeToBuild;
    // The cost of one ship and the population it takes.
    std::string metal, crystal, gas, pop;

    Ship() = default;
    // `raceId` chooses the picture set. A missing key or a value of the wrong kind throws
    // kv::JsonReadError.
    Ship(const kv::JsonValue& object, const std::string& raceId);

    void SetQueueId(std::string id) { QueueId = std::move(id); }

    // "images/Ships/race<R>/thumbs/ship_<id>", also the picture of the ship kind's upgrade.
    static std::string picturePath(int id, const std::string& raceId);
};
