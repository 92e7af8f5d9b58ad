#pragma once

#include "platform/Behaviour.h"

namespace kv {
class Dropdown;
}

// The wizard's speed screen: the flight speed (option i is 100 - 10 i percent) and the paid speed
// motivation; its send button starts the mission.
class MissionOptions_ExtraOptions : public kv::Behaviour {
public:
    void onCreate() override;
    void onShow() override;

    kv::Dropdown* setSpeedDrop = nullptr;
    kv::Dropdown* setSpeedMotivationDrop = nullptr;

    void setSpeed();
    void setSpeedMotivation();
};
