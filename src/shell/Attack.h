#pragma once

#include <string>

#include "platform/JsonValue.h"

// One attack coming in on one of the player's planets, from one entry of the incoming attacks
// reply. It keeps only the target; the views read the entry's times themselves.
class Attack {
public:
    Attack() = default;
    // A missing "de_pl_id" throws kv::JsonReadError (the callback that builds the list stops).
    explicit Attack(const kv::JsonValue& entry);

    const std::string& dePlanetId() const { return m_dePlanetId; }
    void setDePlanetId(std::string id) { m_dePlanetId = std::move(id); }

private:
    std::string m_dePlanetId;
};
