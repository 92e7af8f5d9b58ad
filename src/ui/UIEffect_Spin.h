#pragma once

#include "platform/Behaviour.h"

// Turns its element clockwise, 200 degrees per second, about the axis facing the viewer.
class UIEffect_Spin : public kv::Behaviour {
public:
    static constexpr double kDegreesPerSecond = -200;

    void update(double dt) override;
};
