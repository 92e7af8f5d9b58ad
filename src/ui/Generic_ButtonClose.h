#pragma once

#include "platform/Behaviour.h"

// On a window: beeps when the window is shown; closeWindow() beeps and hides it. A button below
// the window named "closeWindow" (or the one the parameter `closeWindow` names) calls it.
class Generic_ButtonClose : public kv::Behaviour {
public:
    void onCreate() override;
    void onShow() override;

    void closeWindow();
};
