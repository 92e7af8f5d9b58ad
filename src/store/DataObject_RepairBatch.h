#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"

struct Planet;
namespace kv {
class Text;
}

// One row of the repair panel: the planet, the number and kind of units of one batch and its
// price; its button asks for the repair.
class DataObject_RepairBatch : public kv::Behaviour {
public:
    void onCreate() override;

    std::string batchID;
    kv::Text* batchInfo = nullptr;
    std::string unitName;
    std::string unitNum;
    std::string cost;
    std::string planetID;
    std::string planetName;

    // Takes the batch record's fields; the planet's name is that of the player's planet with the
    // record's "planet_id" (the last one when several match, empty when none does). A key missing
    // or a count or price that is no whole number throws kv::JsonReadError.
    void fill(const kv::JsonValue& record, const std::vector<Planet>& planets);
    void Repair();
    void updateInfo();
};
