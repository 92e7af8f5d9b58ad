#pragma once

#include "platform/Behaviour.h"

namespace kv {
class InputField;
}

// The wizard's time screen: how many hours and minutes a space trip lasts.
class MissionOptions_SpaceTrip : public kv::Behaviour {
public:
    void onCreate() override;

    kv::InputField* hours = nullptr;
    kv::InputField* minutes = nullptr;

    // Both texts whole numbers: stored as the flight time, on to the ships; else nothing.
    void sendOnMission();
    void closeWindow();
};
