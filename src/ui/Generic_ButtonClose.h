#pragma once

#include "platform/Behaviour.h"

// On a window: beeps when the window is shown; closeWindow() beeps and hides it. The button below
// the window that the parameter `button` names calls it.
class Generic_ButtonClose : public kv::Behaviour {
public:
    void onCreate() override;
    void onShow() override;

    void closeWindow();
};
