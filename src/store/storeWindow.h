#pragma once

#include "platform/Behaviour.h"

// The store window's sounds: one for opening, one for closing.
class storeWindow : public kv::Behaviour {
public:
    void onShow() override;
    void onHide() override;
};
