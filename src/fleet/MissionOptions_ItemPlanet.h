#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Text;
}

// One row of the target screen's result list: a player planet, a galaxy object or an own planet,
// with the target a tap picks. The screen names it Target_<galaxy>-<system>-<position>.
class MissionOptions_ItemPlanet : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Text* playerName = nullptr;
    kv::Text* planetScore = nullptr;
    kv::Text* planetCoords = nullptr;
    std::string c1, c2, c3;

    void setCoords(const std::string& s1, const std::string& s2, const std::string& s3);
    // Picks the row's target and moves the wizard on to the ships.
    void chooseCoords();
};
