#pragma once

#include "platform/Behaviour.h"

namespace kv {
class Slider;
class Text;
}  // namespace kv

// One ship kind on the ships screen: a slider from 0 to the ships at home (one colony ship at
// most) and the number chosen.
class MissionOptions_ItemShip : public kv::Behaviour {
public:
    void onCreate() override;
    void update(double dt) override;

    kv::Slider* slider = nullptr;
    kv::Text* shipName = nullptr;
    kv::Text* shipAmount = nullptr;
    int maxSlider = 0;
    int shipID = 0;

    void setShipAmount(int x);
    int howManyShips() const;

private:
    int m_shown = -1;
};
