#pragma once

#include "platform/Behaviour.h"

// On a text element: when it starts, sets the font size from the screen height (a twentieth of
// it, whole, times 30) and logs 1.5.
class Testing : public kv::Behaviour {
public:
    void onStart() override;

    static int fontSizeFor(float screenHeight);
};
